#pragma once
// The hero's hub: its tuning, the personal force field that protects it in
// toxic air, the safety flag, the pad protocol (standing on a pad starts
// the pad's wait timer, its end starts a payment), the payments that fly
// coins and tokens onto the pad one model at a time, item pick-up, and the
// notices of the hero's death, respawn and token pick-ups.
//
// Sound rules kept here, each against a way the protocol used to go wrong:
//  - a pad's wait callback acts only for its own pad while the hero is on it;
//  - one payment at a time, each re-checking before every flight what is
//    still owed and what is held (nothing is credited past a price of 0);
//  - a payment ends when the hero leaves the pad, when the pad is switched
//    off, and when the hero dies;
//  - showing and hiding the force field cancel each other's tween, so a
//    quick crossing in and out never leaves a field up on safe ground.
#include <cstdint>
#include <string>

#include "engine/authored_fields.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/physics/collider.h"
#include "engine/routine.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/tween/tween_handle.h"
#include "game/core/damageable.h"
#include "game/core/links/hero_links.h"
#include "game/core/authored/authored_types.h"
#include "game/core/data/data_records.h"

class BuildingArea;
class TurretPad;
class HealthManager;
class MovementController;
class PlayerTriggerInteractionController;
class ShootController;

// The HUD's force-field timer.
class ForceFieldTimerLink {
public:
    virtual ~ForceFieldTimerLink() = default;
    virtual void SetForceFieldTimerMaxValue(float seconds) = 0;
    virtual void UpdateForceFieldTimer(float value, bool isPenalty) = 0;
    virtual void HideForceFieldTimer() = 0;
};

class Player : public engine::ComponentOf<Player>, public PlayerLink, public IPlayer {
public:
    // Authored fields (defined with the combat types' registration).
    static void describeFields(engine::ComponentFields<Player>& f);
    static constexpr std::int32_t itemDropCount = 5;
    static constexpr std::int32_t turretUnlockTut = 2;
    static constexpr std::int32_t attackStartTut = 3;
    static constexpr std::int32_t unlockableTurretDuringTut = 5;
    static constexpr float kForceFieldTweenSeconds = 0.35f;
    static constexpr float kFresnelUp = 1.5f;

    // Authored.
    engine::AssetRef<::PlayerDataSO> playerDataSO;
    engine::Handle<ShootController> shootController;
    engine::TemplateRef coinPrefab;
    engine::TemplateRef radiationTokenPrefab;
    engine::Handle<engine::MeshRenderer> forceField;
    engine::Handle<PlayerTriggerInteractionController> playerTriggerInteractionController;
    engine::ObjectHandle playerInnerObject;
    // Run time.
    float forceFieldDuration = 8.0f;
    engine::Handle<engine::Collider> buildingTriggerCollider;
    engine::Handle<BuildingArea> buildingArea;
    engine::Handle<TurretPad> turretPad;  // the turret pad being paid
    engine::RoutineHandle unlockOrUpgradeCoroutine;
    engine::Handle<HealthManager> healthManager;
    engine::Handle<MovementController> movementController;
    bool isSafe = true;
    bool isForceFieldActive = false;
    float currentForceFieldTime = 0.0f;
    engine::TweenHandle showTween;
    engine::TweenHandle hideTween;
    // Counts for the run's report.
    std::int32_t paymentFlights = 0;

    static inline engine::Event<ITEM_TYPE> OnItemCollected;
    static inline engine::Event<> OnPlayerDeadCall;
    static inline engine::Event<> OnPlayerSpawnCall;

    void awake() override;
    void onDestroy() override;
    void start() override;
    void update() override;
    void visitHandles(engine::HandleVisitor& v) override;

    // The tuning: the authored asset, else the data's own hero record.
    const ::PlayerDataSO* PlayerDataSO() const;
    HealthManager* GetHealthManager() const { return healthManager.get(); }
    ShootController* GetShootController() const { return shootController.get(); }
    bool IsForceFieldActive() const { return isForceFieldActive; }
    float CurrentForceFieldTime() const { return currentForceFieldTime; }

    void ResetPlayerInnerObjectToZero();
    void OnPlayerEnteredInteractableTrigger(engine::Collider& other);
    void OnPlayerExitedInteractableTrigger(engine::Collider& other);
    // The attack pad's wait ran out: the waves start, the zone's guards take
    // their posts, its markers show and the camera shows its bases.
    void OnFightStarted();
    // The wait timer of `pad` ran out.
    void OnWaitedForUnlockOrUpgrade(BuildingArea& pad);
    // The wait timer of a turret unlock or upgrade pad ran out.
    void OnWaitedForTurretPad(TurretPad& pad);
    void DropItemCollect(Item& item, std::int32_t collectibleAmount) override;

    void ShowForceField() override;
    void HideForceField();
    void UpdateForceFieldTimer(float value, bool isPenalty);
    void OnPlayerOutOfToxicArea();
    // A hit while the field is up costs 3 seconds of field time instead of health.
    void ApplyForceFieldPenalty();
    void SetSafetyFlag(bool flag) { isSafe = flag; }
    bool GetSafetyFlag() const { return isSafe; }
    void OnPlayerDead();
    void OnPlayerRespawn();
    void StopPlayerFrenzyParticle();
    void StopTakingDamage();
    // The running payment ends (the hero stays where it is).
    void StopPayment();
    bool IsPaying() const { return unlockOrUpgradeCoroutine.running(); }

    // PlayerLink.
    void SetJoystick(engine::GameObject* joystick) override;
    void ResetHealth() override;
    bool IsSafe() const override { return isSafe; }
    void SetSafe(bool safe) override { isSafe = safe; }
    void OnToxicAreaExit() override { OnPlayerOutOfToxicArea(); }
    void HideHealthBar() override;
    void OnRespawned() override;
    void OnPadTurnedOff(engine::GameObject& pad) override;

private:
    engine::Routine UnlockOrUpgradeItemsDrop(engine::Handle<BuildingArea> pad);
    engine::Routine TurretItemsDrop(engine::Handle<TurretPad> pad);
    void EnterTurretPad(engine::Collider& other, TurretPad& pad);
    // A payment model of the item's kind taken from the pool, shown at `from`.
    engine::ObjectHandle LaunchPaymentModel(ITEM_TYPE item, glm::vec3 from);
    engine::Routine DropMoneyBezier(engine::ObjectHandle item, glm::vec3 startPoint, glm::vec3 endPoint);
    bool StandsOn(const engine::Component& pad) const;
    void LeavePad(BuildingArea& pad);
    ForceFieldTimerLink* Timer() const;
};

// The quadratic Bezier point (1 - t)^2 start + 2 (1 - t) t control + t^2 end.
glm::vec3 GetPointOnBezierCurve(glm::vec3 startPoint, glm::vec3 controlPoint, glm::vec3 endPoint, float t);
