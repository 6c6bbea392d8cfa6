#pragma once
// Automatic aiming and firing. The detection sphere lists what comes in
// range; the shooter keeps one target (enemy bases and bosses first, else
// the nearest), turns the aiming transform to it and, once it faces it and
// the fire interval has passed, plays the shot on the animator's layer 1.
// The shot animation's event fires the projectile, so the cadence is the
// animation's: at most 8 shots a second.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/authored_fields.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/physics/collider.h"
#include "game/core/authored/authored_types.h"
#include "game/core/data/data_records.h"

class AnimationController;
class MovementController;

// A weapon model's attachment points.
class Gun : public engine::ComponentOf<Gun> {
public:
    // Authored fields (defined with the combat types' registration).
    static void describeFields(engine::ComponentFields<Gun>& f);
    engine::ObjectHandle muzzlePoint;
    engine::ObjectHandle shellPoint;
    engine::ObjectHandle projectilePoint;
    engine::GameObject* MuzzlePoint() const { return muzzlePoint.get(); }
    engine::GameObject* ShellPoint() const { return shellPoint.get(); }
    engine::GameObject* ProjectilePoint() const { return projectilePoint.get(); }
    void visitHandles(engine::HandleVisitor& v) override { engine::visitAll(v, muzzlePoint, shellPoint, projectilePoint); }
};

class ShootController : public engine::ComponentOf<ShootController> {
public:
    // Authored fields (defined with the combat types' registration).
    static void describeFields(engine::ComponentFields<ShootController>& f);
    static constexpr float kMaxShotsPerSecond = 8.0f;
    static constexpr float kCloseAimDistance = 4.0f;

    // Authored.
    float frenzyFactor = 2.0f;
    engine::Handle<engine::SphereCollider> detectionCollider;
    engine::ObjectHandle detectionRangeSprite;  // a disc drawn on the ground, 1 unit across
    float shootAngleThreshold = 1.0f;
    engine::ObjectHandle vfxHead;
    // Run time.
    const ShooterData* _shooterData = nullptr;
    std::vector<engine::ObjectHandle> targetsInRange;
    engine::ObjectHandle _nearestTarget;
    engine::ObjectHandle _shootPoint;
    bool isFrenzy = false;
    double lastShotTime = 0.0;
    engine::Handle<Gun> currentGun;
    engine::Handle<AnimationController> animationController;
    engine::Handle<MovementController> movementController;
    std::int32_t shotsFired = 0;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void OnFrenzyStatus(bool status);
    void update() override;
    void visitHandles(engine::HandleVisitor& v) override;

    bool IsActive() const { return isActive_; }
    void SetIsActive(bool active) { isActive_ = active; }
    void AssignGun(const ShooterData* shooterData, Gun* gun);
    void Activate();
    void Deactivate() { isActive_ = false; }
    void UpdateRangeSprite();
    void OnEnemyEntered(engine::GameObject& other, bool canSetTargetDirectly);
    void CheckIfEnemiesExitedRange(engine::Collider& other);
    void ResetShootController();
    engine::GameObject* GetNearestTarget() const { return _nearestTarget.get(); }
    const std::vector<engine::ObjectHandle>& TargetsInRangeList() const { return targetsInRange; }
    void ShootProjectile();
    void Shoot();
    float Range() const;
    float FireRate() const;
    bool IsFacingTarget(const engine::GameObject& target) const;
    void UpdateNearestTarget();
    void EnemyDeathResponse(engine::GameObject& enemy);
    void EnemyBase_OnEnemyBaseDestroyed(std::int32_t id);

private:
    void OnTargetAssigned();
    void OnTargetRemoved();
    engine::Animator* HeroAnimator() const;
    void RemoveFromList(const engine::GameObject& gone);
    bool isActive_ = false;
};

// Equips the hero's weapon: the saved weapon, else the first weapon held.
class GunController : public engine::ComponentOf<GunController> {
public:
    // Authored fields (defined with the combat types' registration).
    static void describeFields(engine::ComponentFields<GunController>& f);
    engine::ObjectHandle gunHolder;
    engine::Handle<ShootController> shootController;
    std::vector<engine::AssetRef<ShooterData>> gunModules;
    engine::ObjectHandle currentGun;
    engine::Handle<AnimationController> animationController;
    const ShooterData* equippedGun = nullptr;

    void start() override;
    // Follows the weapon screen's equip while enabled (the world's weapon popup).
    void onEnable() override;
    void onDisable() override;
    void visitHandles(engine::HandleVisitor& v) override { engine::visitAll(v, gunHolder, shootController, currentGun, animationController); }

    void HandleGunEquip(std::int32_t gunId);
    const ShooterData* GetGun(std::int32_t gunId) const;
    void EquipGun(const ShooterData& gunModule);
    Gun* GetCurrentGun() const;
};

// Next to the hero's animator: the shot animation's event fires the shot.
class PlayerAnimEventHandler : public engine::ComponentOf<PlayerAnimEventHandler>, public engine::AnimationEventReceiver {
public:
    // Authored fields (defined with the combat types' registration).
    static void describeFields(engine::ComponentFields<PlayerAnimEventHandler>& f);
    engine::Handle<ShootController> shootController;
    void FireAnimationTrigger(int id);
    void onAnimationEvent(const engine::AnimationEvent& event) override;
    void visitHandles(engine::HandleVisitor& v) override { shootController.accept(v); }
};

// On the detection sphere: feeds the shooter's target list. Its layer meets
// only the enemies' layer, so pads, items and borders never reach it.
class PlayerRangeTriggerInteraction : public engine::ComponentOf<PlayerRangeTriggerInteraction> {
public:
    // Authored fields (defined with the combat types' registration).
    static void describeFields(engine::ComponentFields<PlayerRangeTriggerInteraction>& f);
    static constexpr std::int32_t enemyBaseTutId = 4;
    engine::Handle<ShootController> shootController;
    std::string meetsLayer = "Enemy";

    void awake() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void visitHandles(engine::HandleVisitor& v) override { shootController.accept(v); }
};
