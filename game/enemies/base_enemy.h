#pragma once
// An enemy unit: a pooled monster that walks its base's path, stops next to
// its target (the payload, or the hero while there is none), hits it on the
// attack clip's hit moment, flashes when hit and, at 0 health, dies exactly
// once: one death notice, one reward drop, one return to the pool.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/animation/animator.h"
#include "engine/authored_fields.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/scene_render/damage_numbers.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/particle_system.h"
#include "engine/scene_render/render_field_names.h"
#include "engine/scene_render/world_health_bar.h"
#include "game/core/damageable.h"
#include "game/core/authored/authored_types.h"
#include "game/core/data/data_records.h"
#include "game/world/waypoint_follower.h"

class BaseEnemy : public engine::ComponentOf<BaseEnemy>,
                  public IDamageable,
                  public IEnemy,
                  public IAttackPositionTaker,
                  public engine::AnimationEventReceiver {
public:
    // Authored.
    float stoppingDistance = 3.0f;
    engine::AssetRef<EnemyData> _enemyData;
    engine::ObjectHandle healthBar;  // a child carrying a WorldHealthBar, hidden until hit
    engine::ObjectHandle blobShadow;
    engine::ObjectHandle model;  // the body: its renderers flash and dissolve, its animator plays the clips
    std::string controllerName;  // the model's animator controller
    std::string explosionParticle;  // template id, shown 0.75 s into the death
    bool isBossEnemy = false;
    bool shouldThrowPoison = false;
    std::int32_t _poisonBombCount = 0;
    float healthBarHeight = 2.0f;  // bar offset per unit of the object's scale
    engine::Icon icon = engine::Icon::None;
    engine::Handle<engine::DamageNumberSpawner> hitNumber;  // none: no floating numbers
    engine::Handle<engine::ParticleSystem> bloodSplash;     // played where a shot touches
    engine::ObjectHandle innerObject;  // turns to aim a poison throw
    engine::ObjectHandle spawnPoint;   // launch point of a poison throw (the unit when unset)
    std::string poisonObject;          // template id of a poison bomb
    std::string poisonDropObject;      // template id of a small poison drop
    std::int32_t poisonFallDuration = 2;

    // Run time.
    float _currentHealth = 0.0f;
    float _maxHealth = 0.0f;
    bool isDead = false;
    bool shouldMove = true;
    bool isAtAttackPosition = false;
    bool doMoveTowardsTarget = false;
    glm::vec3 targetPos{0.0f};
    std::function<void(bool)> EnemyReachedAttackPosition;
    glm::vec3 guardPosition{0.0f};
    engine::ObjectHandle playerBase;  // the payload this unit attacks; none: the hero
    bool _canThrowPoisonAgain = true;
    static constexpr float flashTime = 0.05f;
    static constexpr float kMoveStep = 0.05f;  // units per frame of the direct move
    static constexpr float kHeroReach = 5.0f;  // a ranged unit turns on a hero this close
    static constexpr int kPoisonDrops = 5;

    // Shared by every unit of the scene.
    static inline engine::Event<BaseEnemy&> OnEnemySpawn;
    static inline engine::Event<BaseEnemy&> OnEnemyDeath;

    static void describeFields(engine::ComponentFields<BaseEnemy>& f);

    // IDamageable / IEnemy
    float CurrentHealth() const override { return _currentHealth; }
    float MaxHealth() const override { return _maxHealth; }
    TakeDamageEvent& OnTakeDamage() override { return onTakeDamage_; }
    DeathEvent& OnDeath() override { return onDeath_; }
    bool TakeDamage(float damage) override;
    EnemyActionArea GetEnemyActionArea() const override;
    // IAttackPositionTaker: melee and ranged units that still stand.
    bool TakesAttackPosition() const override;
    void GoToAttackPosition(const glm::vec3& position) override;

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onAnimationEvent(const engine::AnimationEvent& event) override;

    virtual void SwitchToIdle() {}
    virtual void SwitchToWalk() {}
    virtual void GuardSetup(const glm::vec3&) {}
    // Brings a pooled unit into play, attacking `target` (none: the hero).
    virtual void Setup(engine::GameObject* target);
    virtual void Death() { BeginDeath(true); }
    void DeathWithoutRewards() { BeginDeath(false); }
    virtual void EnemyDeadCallback() {}
    virtual void DropRewards();
    virtual void PlayAttack() {}
    virtual void DealDamage();
    // Everything back as a fresh copy has it (also run by the pool on return).
    virtual void Reset();

    void MoveTowardsTarget(const glm::vec3& pos, std::function<void(bool)> callback);
    void SetAttackPosition(const glm::vec3& position);
    void ResetAttack();
    // Throws poison bombs, then small drops, at where `player` stands now.
    void ShootPoison(engine::GameObject& player);

    bool IsDead() const { return isDead; }
    bool IsDying() const { return dying_; }
    bool IsBossEnemy() const { return isBossEnemy; }
    // The tuning record, as looked up at the last Reset (a look-up by id costs
    // too much for every unit every frame).
    const EnemyData* GetEnemyData() const { return enemyData_ ? enemyData_ : _enemyData.get(); }
    WaypointFollower* GetWaypointFollower() const { return gameObject().getComponent<WaypointFollower>(); }
    engine::Animator* GetAnimator() const;
    bool AttackRunning() const { return attackCoroutine.running(); }
    bool MeleeLoopRunning() const { return meleeLoop_.running(); }

protected:
    // The object attacked: the payload, or the hero while there is none.
    engine::GameObject* AttackTarget() const;
    engine::GameObject* Hero() const;
    void CrossFade(std::int32_t stateHash);
    // Renderer material flips of the hit flash and the white body.
    void ShowMaterial(bool flash);
    void SetDissolve(float amount);
    // Invisible now, visible in 1 s (in-quint); the shadow shows when done.
    void BeginDissolveIn();
    // The hit flash, the dissolve in, the move to the enemies' layer and the
    // death sequence, on timers; every kind's frame calls it first.
    void TickTimers(float dt);
    void DamageHero(float amount) const;
    // Where a poison throw goes: the payload when it is this close, else the hero.
    engine::GameObject* PoisonTarget() const;

    std::vector<engine::Handle<engine::MeshRenderer>> renderers_;
    std::vector<std::shared_ptr<engine::Material>> normalMaterials_;
    std::shared_ptr<engine::Material> flashMaterial_;

private:
    void BeginDeath(bool withRewards);
    void RunDeathSequence();
    void TickFlash(float dt);
    void DamageTint();
    engine::Routine AttackCoroutine();
    engine::Routine MeleeLoop();
    engine::Routine ShootPoisonRoutine(glm::vec3 at);
    void AimAndThrow();
    void VfxFeedback(float damage, glm::vec3 position);
    void FaceTarget();
    void ShowHealthBar(bool shown);
    void UpdateHealthBar();
    void ShowExplosion();

    TakeDamageEvent onTakeDamage_;
    DeathEvent onDeath_;
    engine::RoutineHandle attackCoroutine, meleeLoop_, poisonRoutine_;
    // Set by the first Death call, cleared only by Reset: later calls (the
    // wave manager clearing its list in the same frame, a blast during the
    // dissolve) find the unit already dying and do nothing.
    bool dying_ = false;
    float flashLeft_ = 0.0f;       // seconds of hit flash still to show
    float dissolveInLeft_ = 0.0f;  // seconds of the dissolve in still to go
    float layerTimer_ = 0.0f;      // seconds until the unit joins the enemies' layer
    float deathClock_ = -1.0f;     // seconds into the death sequence; below 0: none
    std::int64_t deathFrame_ = 0;  // the frame of the first Death call
    bool deathWithRewards_ = true;
    bool explosionShown_ = false;
    bool deathSequenceRun_ = false;
    const EnemyData* enemyData_ = nullptr;
    engine::Handle<engine::Animator> animator_;
    float faceSeconds_ = 0.0f;  // the 0.5 s turn towards the target
    glm::vec3 faceAt_{0.0f};
};
