#pragma once
// A guard: a unit that does not walk a path. It walks from its base to its
// post on the base's ring and stands there until the hero comes within its
// detection radius; then it shows an exclamation marker for 2.5 s and
// chases the hero for the rest of its life, running to points close to the
// hero and hitting it (a poison guard throws poison instead) while the hero
// is within its attack range. The hit moment comes from the attack clip
// through the relay on its animated body.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/hash.h"
#include "engine/layers.h"
#include "game/enemies/base_enemy.h"

class HealthManager;

// Relays the attack clip's hit event to the guard.
class AnimationEventHandler : public engine::ComponentOf<AnimationEventHandler>, public engine::AnimationEventReceiver {
public:
    LocalEvent<std::int32_t> Event;  // a copy starts with no listeners
    void RaiseEvent(std::int32_t i) { Event.raise(i); }
    void onAnimationEvent(const engine::AnimationEvent& event) override {
        if (event.functionName == "RaiseEvent") RaiseEvent(event.intParameter);
    }
};

class Guard : public engine::ComponentOf<Guard, BaseEnemy> {
public:
    // Authored.
    float attackRange = 2.0f;
    float detectionRadius = 5.0f;
    std::int32_t _updateInterval = 5;  // physics steps between scans
    engine::LayerSet _targetLayer;
    engine::ObjectHandle exclamationUIPreab;  // the marker (a hidden child)
    engine::Handle<AnimationEventHandler> animationEventHandler;

    // Run time.
    bool isChasing = false;
    bool isAttacking = false;
    bool isMoving = false;
    engine::Handle<HealthManager> playerHM;
    std::int32_t _frameCounter = 0;
    glm::vec3 attackPosition{0.0f};
    glm::vec3 lastAttackPosition{0.0f};
    glm::vec3 lastPosition{0.0f};
    float stopTime = 0.0f;
    bool isExclamationShowed = false;

    static constexpr float updatePositionThreshold = 1.0f;
    static constexpr float stopDuration = 0.2f;
    // Close enough to a post or a chase point to stand on it.
    static constexpr float kArriveDistance = 0.1f;
    static constexpr float kMarkerSeconds = 2.5f;

    static constexpr std::int32_t Idle = engine::animatorHash("Idle");
    static constexpr std::int32_t Walk_Normal = engine::animatorHash("Walk Normal");
    static constexpr std::int32_t Walk_Aggresive = engine::animatorHash("Walk Aggressive");
    static constexpr std::int32_t Light_Attack = engine::animatorHash("Attack Light");
    static constexpr std::int32_t Heavy_Attack = engine::animatorHash("Attack Heavy");

    static void describeFields(engine::ComponentFields<Guard>& f);

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void fixedUpdate() override;
    void update() override;
    // The relay delivers the hit moment; the body's own copy of the event is not used.
    void onAnimationEvent(const engine::AnimationEvent&) override {}

    void SwitchToIdle() override { CrossFade(Idle); }
    void SwitchToWalk() override { CrossFade(Walk_Aggresive); }
    void PlayAttack() override { CrossFade(Heavy_Attack); }
    void GuardSetup(const glm::vec3& guardPoint) override;
    void DealDamage() override;
    void StopChasing();
    // The guard forgets its target at once, then dies as any unit.
    void Death() override;

    bool AttackLoopRunning() const { return guardAttackRoutine.running(); }
    HealthManager* NoticedHero() const;

    // A point at a random angle round `centre`, between the stopping distance
    // and the attack range from it (in whichever order they are authored).
    glm::vec3 ChasePoint(glm::vec3 centre) const;

private:
    void Detect();
    void MoveTowards(glm::vec3 point);
    void PickChasePoint(glm::vec3 heroAt);
    void StartAttackLoop();
    void StopAttack();
    void Response(std::int32_t inss);
    engine::Routine AttackLoop();
    engine::Routine MarkerRoutine();

    engine::RoutineHandle guardAttackRoutine;
    engine::RoutineHandle markerRoutine_;
    std::vector<engine::Collider*> found_;  // the scan's buffer, kept between scans
    bool animMoving_ = false;               // the animator's "isMoving" flag as last set
    std::uint64_t relayToken_ = 0;
    glm::vec3 heroAtLastPick_{0.0f};
};
