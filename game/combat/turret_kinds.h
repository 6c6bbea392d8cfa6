#pragma once
// The turret kinds that fire projectiles. Each changes how a shot looks
// (the recoil it plays) or what flies: the cannon, air cannon and plasma
// turret fire the base way (a plasma bolt flies straight along its shoot
// point, piercing), the machine gun alternates its barrels and recoil sides,
// the missile turret gives each missile its blast radius, the mortar aims
// its barrel and lobs a shell onto the ground where the target stands.
#include <cstdint>

#include <glm/vec3.hpp>

#include "game/combat/turret.h"

class CannonTurret : public engine::ComponentOf<CannonTurret, Turret> {
public:
    static void describeFields(engine::ComponentFields<CannonTurret>& f) { describeTurretFields(f); }
    void AnimateShooting() override { RecoilAndBack("Recoil"); }
};

class MachineGunTurret : public engine::ComponentOf<MachineGunTurret, Turret> {
public:
    static void describeFields(engine::ComponentFields<MachineGunTurret>& f) { describeTurretFields(f); }
    // Odd barrels kick left, even ones right; no return to idle.
    void AnimateShooting() override;
};

class MissileTurret : public engine::ComponentOf<MissileTurret, Turret> {
public:
    static void describeFields(engine::ComponentFields<MissileTurret>& f) { describeTurretFields(f); }
    void AnimateShooting() override { RecoilAndBack("Recoil"); }

protected:
    // The level's damage, speed and blast radius, given before the target.
    void PrepareShot(Projectile& shot) override;
};

class AirCanonTurret : public engine::ComponentOf<AirCanonTurret, Turret> {
public:
    static void describeFields(engine::ComponentFields<AirCanonTurret>& f) { describeTurretFields(f); }
    void AnimateShooting() override { RecoilAndBack("Recoil"); }
};

class PlasmaTurret : public engine::ComponentOf<PlasmaTurret, Turret> {
public:
    static void describeFields(engine::ComponentFields<PlasmaTurret>& f) { describeTurretFields(f); }
    void AnimateShooting() override { RecoilAndBack("Recoil"); }
};

class MortarTurret : public engine::ComponentOf<MortarTurret, Turret> {
public:
    static constexpr float kAimSeconds = 0.5f;
    static constexpr float kMaxPitch = 30.0f;
    // Authored.
    std::uint32_t targetLayer = 0xFFFFFFFFu;
    // Run time.
    bool canShoot = true;
    glm::vec3 aimPoint{0.0f};  // the ground point aimed at, kept for a target that leaves

    static void describeFields(engine::ComponentFields<MortarTurret>& f);
    void onEnable() override;
    void update() override;
    void Shoot() override;
    void RotateTowardsTarget() override;
    void ShootProjectile() override;
    void AnimateShooting() override { RecoilAndBack("Recoil"); }
};
