#pragma once
// The payload: the armed vehicle the hero escorts along its track. While it
// stands it fires its barrels in turn at the nearest unit that came into its
// range, sends arriving attackers to the places around it from which they
// attack, shows a caution marker while under fire and heals after a quiet
// spell. When a zone is won it drives on to the next stop; when it falls
// it explodes, dissolves and the level is lost until it is revived.
//
// Sound rules kept here, each against a way this used to go wrong:
//  - one health bar for the payload's whole life: revives and drives show
//    the same bar again; the fall takes it out of use, and a late hit (of 0)
//    on a fallen payload shows nothing;
//  - a fallen payload fires no more until it is revived;
//  - a unit is listed as a target once, however often it enters;
//  - the loss is reported once (see LevelLoss): falling while the hero lies
//    dead opens no second lost screen.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/animation/animator.h"
#include "engine/authored_fields.h"
#include "engine/hash.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/physics/collider.h"
#include "engine/routine.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/particle_system.h"
#include "engine/scene_render/waypoint_indicator.h"
#include "engine/scene_render/world_health_bar.h"
#include "engine/spline_track_component.h"
#include "engine/static_handle.h"
#include "engine/tween/tween_handle.h"
#include "game/core/authored/authored_types.h"
#include "game/core/damageable.h"
#include "game/core/data/data_records.h"
#include "game/core/enums.h"
#include "game/core/links/hero_links.h"

class PlayerBase : public engine::ComponentOf<PlayerBase>, public PlayerBaseLink, public IDamageable {
public:
    // Authored.
    engine::AssetRef<PayloadData> payloadData;  // the data's own payload when unset
    std::vector<engine::Handle<engine::MeshRenderer>> renderers;  // every renderer below when empty
    float flashTime = 0.1f;
    std::string explosionPrefab;  // template id
    engine::Handle<engine::WorldHealthBar> healthBar;
    engine::Handle<engine::SplineTrackComponent> splineAnimate;  // on the own object when unset
    engine::Handle<engine::WaypointIndicator> indicator;  // the caution marker
    float cautionHideDelay = 7.0f;
    std::vector<engine::Handle<engine::Collider>> pbColliders;
    engine::Handle<engine::ParticleSystem> smokeParticle;
    engine::ObjectHandle topCompartment;
    engine::ObjectHandle turretTransform;
    engine::Handle<engine::ParticleSystem> laserBeam;
    std::vector<engine::ObjectHandle> guns;
    std::vector<engine::Handle<engine::ParticleSystem>> muzzleFlashes;  // their count is the barrel count
    std::vector<engine::ObjectHandle> shootPoints;
    std::string projectilePrefab;      // template id
    std::string impactParticlePrefab;  // template id
    float projectileSpeed = 30.0f;
    float rotationSpeed = 30.0f;
    std::vector<engine::Handle<engine::Animator>> animators;  // one per barrel
    std::string barrelAnimations = "turret-anims";  // controller given to barrels without one
    Sound shootSound = Sound::Rifle4;
    std::vector<engine::ObjectHandle> enemyMoveReposition;  // the attack positions
    engine::Handle<engine::ParticleSystem> healParticle;
    float healStartWaitTime = 5.0f;
    float healDelay = 1.0f;
    float driveSeconds = 8.0f;

    static constexpr float kDeathFocusSeconds = 3.0f;
    static constexpr float kDissolveSeconds = 1.0f;
    static constexpr float kRecoilFade = 0.05f;
    static constexpr float kIdleFade = 0.1f;
    static constexpr float kRecoilHold = 0.135f;  // real seconds before the barrels settle
    static constexpr float kJumpSeconds = 0.01f;
    static constexpr float kWorldEndDelay = 0.5f;
    static constexpr std::int32_t kRecoil = engine::animatorHash("Recoil");
    static constexpr std::int32_t kIdle = engine::animatorHash("Idle");

    // Run time.
    float currentHealth = 0.0f;
    float healRate = 0.0f;
    std::vector<engine::ObjectHandle> potentialTargets;
    engine::ObjectHandle nearestTarget;
    bool isActive = false;
    float fireRateCounter = 0.0f;
    std::int32_t currentShootPointIdx = 0;
    std::vector<std::shared_ptr<engine::Material>> regularMats;
    // The health bar in use; empty while the payload is down (its bar put away).
    engine::Handle<engine::WorldHealthBar> uiHealthObject;
    engine::RoutineHandle regenCoroutine;
    double currentHealWaitTime = 0.0;
    double cautionStartTime = 0.0;
    bool canHeal = false;
    bool isCautionHidden = true;
    bool isTravelling = false;
    std::int32_t shotsFired = 0;

    static inline engine::StaticHandle<PlayerBase> instance;
    // Raised when the lost screen is shown for the payload's fall.
    static inline engine::Event<> OnLevelFailedAction;
    static inline engine::Event<> OnPlayerBaseRevive;

    static PlayerBase* Instance() { return instance.get(); }
    static void describeFields(engine::ComponentFields<PlayerBase>& f);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

    // IDamageable.
    float CurrentHealth() const override { return currentHealth; }
    float MaxHealth() const override;
    TakeDamageEvent& OnTakeDamage() override { return onTakeDamage_; }
    DeathEvent& OnDeath() override { return onDeath_; }
    bool TakeDamage(float damage) override;
    float Damage() const;

    // PlayerBaseLink.
    void ResetPlayerBase(float trackPosition) override;
    void MoveToSplineValue(float trackPosition) override { MovePlayerBase(trackPosition); }
    void Revive() override;

    void MovePlayerBase(float trackPosition);
    glm::vec3 GetRandomAttackPositionForEnemies() const;
    void OnBossAttacked();
    void StartHealing();
    void UpdateHealWaitTime();
    bool IsDriving() const;
    bool IsDestroyed() const { return destroyed_; }
    // The normalised time of a track position on the payload's track animation.
    static float NormalizedTimeOf(float trackPosition, const engine::SplineTrackAnimation& animation) {
        return animation.duration() > 0.0f ? trackPosition / animation.duration() : 0.0f;
    }

private:
    const PayloadData* Data() const;
    std::size_t BarrelCount() const { return muzzleFlashes.empty() ? guns.size() : muzzleFlashes.size(); }
    void TurnBarrels(float dt);
    void Fire();
    void BarrelsTo(std::int32_t stateHash, float seconds);
    void ChooseNearestTarget();
    void DropTarget();
    void OnEnemyDeath(engine::GameObject& unit);
    void ShowCaution();
    void HideCaution();
    void SetUpHealthBar();
    void ShowHealthBar(bool shown);
    void Flash(bool on);
    void SetDissolve(float amount);
    void Death();
    void OnDeathFocus();
    void ShowLostPopup();
    void RideTo(float trackPosition, float seconds, bool travel);
    void OnArrived();
    void OnReachedWorldEnd();
    engine::Routine HealRoutine();

    TakeDamageEvent onTakeDamage_;
    DeathEvent onDeath_;
    engine::TweenHandle ride_;
    std::shared_ptr<engine::Material> flashMaterial_;
    double flashEndsAt_ = -1.0;   // game clock
    double recoilEndsAt_ = -1.0;  // real clock
    bool destroyed_ = false;
    bool started_ = false;
    mutable const PayloadData* data_ = nullptr;
};
