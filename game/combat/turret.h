#pragma once
// A turret standing on its pad: it lists the enemy units inside its
// detection sphere, turns its gun to the nearest and fires pooled shots at a
// fixed period; each level has its own model, gun and shoot points. The
// seven kinds (turret_kinds.h, inferno_turret.h) change how a shot looks or
// works.
//
// Sound rules kept here:
//  - "active" (landed, not being upgraded) and "suspended" (the fight is
//    stopped: the hero is dead or the level is being lost) are separate; it
//    fires only when active and not suspended. A turret enabled while the
//    fight is stopped reads the stop from the current state, so landing,
//    upgrading and the mortar's delayed shot never fire into a stopped fight;
//  - the shoot point is taken modulo the current level's count at each shot
//    (a level with fewer barrels never reads past its list);
//  - a target that dies, leaves, or goes back to the pool is dropped the
//    frame it stops being live, and a unit returning from the pool is
//    accepted again when it comes into range.
// The per-frame path allocates nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/authored_fields.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/physics/collider.h"
#include "engine/scene_render/particle_system.h"
#include "engine/scene_render/world_text.h"
#include "game/core/authored/authored_types.h"
#include "game/core/data/data_records.h"
#include "game/core/enums.h"
#include "game/services/audio_source.h"
#include "game/world/placed_turret.h"

class Projectile;
class TurretUpgradeController;

// One level's parts of a turret template, level n at index n - 1.
struct TurretDataLevelWise {
    engine::ObjectHandle turretVisual;
    engine::ObjectHandle gun;
    std::vector<engine::Handle<engine::ParticleSystem>> muzzleFlash;
    std::vector<engine::ObjectHandle> shootPoints;
    engine::Handle<engine::Animator> animator;
    engine::ObjectHandle mortarGun;  // mortar only

    static constexpr const char* recordName = "TurretDataLevelWise";
    template <class F> static void describeFields(F& f) {
        f.field("turretVisual", &TurretDataLevelWise::turretVisual)
            .field("gun", &TurretDataLevelWise::gun)
            .field("muzzleFlash", &TurretDataLevelWise::muzzleFlash)
            .field("shootPoints", &TurretDataLevelWise::shootPoints)
            .field("animator", &TurretDataLevelWise::animator)
            .field("mortarGun", &TurretDataLevelWise::mortarGun);
    }
};

// Whether an object is still something to shoot at (the shooters' one check).
bool IsLiveTurretTarget(const engine::GameObject& target);

class Turret : public engine::ComponentOf<Turret>, public PlacedTurret {
public:
    static constexpr float kLandHeight = 15.0f;
    static constexpr float kLandSeconds = 0.25f;
    static constexpr float kLandPunchSeconds = 0.1f;
    static constexpr float kActiveAfterLanding = 0.5f;
    static constexpr float kOldLevelShrink = 0.15f;
    static constexpr float kNewLevelGrow = 0.25f;
    static constexpr float kReopenPadAfter = 0.5f;
    static constexpr float kAttributeWindowSeconds = 10.0f;
    static constexpr float kRecoilBackToIdle = 0.135f;
    static constexpr float kCrossFade = 0.05f;

    // Authored.
    std::vector<TurretDataLevelWise> levelWiseTurretData;
    std::string controllerName;  // the animator controller of each level's animator
    engine::Handle<AudioSource> audioSource;
    Sound shootSound = Sound::Rifle1;
    float volumn = 0.5f;
    float shootAngleThreshold = 0.2f;
    float rotationSpeedTowardsTarget = 20.0f;
    engine::Handle<TurretUpgradeController> turretUpgradeController;
    engine::Handle<engine::SphereCollider> sphereCollider;
    std::vector<engine::Handle<engine::ParticleSystem>> unlockParticles;
    std::vector<engine::Handle<engine::ParticleSystem>> upgradeParticles;
    std::vector<EnemyActionArea> targetableEnemies;
    engine::TemplateRef projectilePrefab;
    std::string impactParticlePrefab;
    float projectileSpeed = 30.0f;
    engine::ObjectHandle arrow;
    engine::ObjectHandle attributeWindowParent;
    engine::ObjectHandle attributeWindow;
    engine::Handle<engine::WorldText> fireRateAttributeText;
    engine::Handle<engine::WorldText> damageAttributeText;
    engine::Handle<engine::WorldText> rangeAttributeText;
    // Run time.
    bool isActive = false;
    bool suspended = false;
    engine::ObjectHandle nearestTarget;
    engine::ObjectHandle vfxHead;
    bool isShooting = false;
    TurretSpawnData turretSpawnData;
    TurretUnlockAreaData turretUnlockAreaData;
    std::vector<engine::Handle<engine::Collider>> potentialTargets;
    std::int32_t currentLevel = 1;
    float fireRateCounter = 0.0f;
    std::int32_t currentShootPointIdx = 0;
    std::int32_t shotsFired = 0;  // for tests and the report

    static void describeFields(engine::ComponentFields<Turret>& f) { describeTurretFields(f); }
    // The fields every kind declares (defined for each kind in turret.cpp).
    template <class T> static void describeTurretFields(engine::ComponentFields<T>& f);
    void visitHandles(engine::HandleVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void update() override;

    // PlacedTurret.
    void SetSpawnData(const TurretSpawnData& data, std::int32_t turretId,
                      const TurretUnlockAreaData& padData) override;
    void OnTurretSpawned() override;
    void RestoreAtLevel(std::int32_t level, std::int32_t paidTowardsNext) override;
    void UpgradeTurret() override;
    bool CanUpgradeFurther() const override { return currentLevel < LevelCount(); }
    std::int32_t CurrentLevel() const override { return currentLevel; }
    TURRET_TYPE Kind() const override { return turretSpawnData.turretType; }

    std::int32_t LevelCount() const;
    const TurretDataLevelWise* CurrentTurretData() const;
    TurretAttribs CurrentStats() const { return turretSpawnData.StatsForLevel(currentLevel); }
    // Seconds between two shots: the level's period over its shoot points.
    float ShotInterval() const;
    bool CanFire() const { return isActive && !suspended; }
    engine::GameObject* GetNearestTarget() const { return nearestTarget.get(); }
    void SetAttributeWindow();
    void StopAction() { suspended = true; }
    void StartAction();

    virtual void Shoot();
    virtual void RotateTowardsTarget();
    virtual void ShootProjectile();
    virtual void FindNearestTarget();
    virtual void AnimateShooting() {}
    virtual void OnActive() { FindNearestTarget(); }

protected:
    virtual void EnemyDeathResponse(engine::GameObject& enemy);
    // A shot about to be given its target (the missile takes its blast radius).
    virtual void PrepareShot(Projectile& /*shot*/) {}
    // Before a level change takes effect (the inferno returns its beams).
    virtual void OnLevelChanging() {}
    // The collider's enemy, when this kind accepts it.
    virtual bool Accepts(const engine::Collider& collider) const;
    // Drops entries that are gone or no longer live.
    void PrunePotentialTargets();
    // The current target, re-chosen when it stopped being live.
    engine::GameObject* LiveTarget();
    // The shoot point of the current index (modulo the level's count), the
    // gun when the level has none.
    engine::GameObject* ShootPoint(std::int32_t index) const;
    std::int32_t ShootPointCount() const;
    void PlayMuzzleFlash(std::int32_t index) const;
    void PlayShotSound() const;
    void CrossFade(const char* state) const;
    void RecoilAndBack(const char* state);
    void ShowLevel(std::int32_t level, bool shown) const;
    // The hero's death and respawn, the payload's failure and revive.
    void FollowFightState();

private:
    void BecomeActive();
    void HideAttributeWindowNow() const;
};
