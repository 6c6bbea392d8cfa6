#pragma once
// The hero's health: the damage contract, healing and toxic damage over
// time, the touch of an enemy (damage both ways, knock-back, cooldown),
// death and the reset on respawn.
//
// While dead nothing heals, hurts or knocks the hero back; death stops a
// running knock-back. Stopping every routine (respawn, all waves done)
// also ends a touch cooldown and, for a living hero, the movement lock a
// stopped knock-back would have left behind.
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/routine.h"
#include "game/core/damageable.h"

class AnimationController;
class MovementController;
class Player;
class ShootController;

class HealthManager : public engine::ComponentOf<HealthManager>, public IDamageable {
public:
    // Authored fields (defined with the combat types' registration).
    static void describeFields(engine::ComponentFields<HealthManager>& f);
    // Authored.
    float healInterval = 0.5f;
    engine::ObjectHandle healThObject;  // the health bar shown over the head
    engine::ObjectHandle healParticle;
    float toxicDamageStartTimer = 3.0f;
    float toxicDamage = 7.0f;
    float toxicDamageInterval = 1.5f;
    float knockbackForce = 2.0f;
    std::int32_t damageAppliedToEnemy = 20;
    float cooldownTimeForCollsiion = 2.0f;
    std::uint32_t enemyCollisionLayer = 0;
    std::vector<engine::Handle<engine::Collider>> colliders;
    // Run time.
    engine::RoutineHandle damageCoroutine;
    engine::RoutineHandle regenCoroutine;
    engine::RoutineHandle knockbackCoroutine;
    engine::Handle<AnimationController> animationController;
    engine::Handle<MovementController> movementController;
    engine::Handle<ShootController> shootController;
    engine::Handle<engine::Rigidbody> rb;
    engine::Handle<Player> player;
    bool canDoCollisionDamage = true;
    float healDelay = 1.0f;
    float healAmount = 1.0f;
    float _maxHealth = 100.0f;
    float _currentHealth = 100.0f;
    bool isDead = false;
    // The colliders death switched off, switched on again by the respawn.
    std::vector<engine::Handle<engine::Collider>> switchedOffAtDeath;
    // Counts for the run's report.
    std::int32_t deaths = 0;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void visitHandles(engine::HandleVisitor& v) override;
    void onCollisionEnter(engine::Collider& other) override;

    // IDamageable.
    float CurrentHealth() const override { return _currentHealth; }
    float MaxHealth() const override { return _maxHealth; }
    TakeDamageEvent& OnTakeDamage() override { return onTakeDamage_; }
    DeathEvent& OnDeath() override { return onDeath_; }
    bool TakeDamage(float damage) override;

    bool IsDead() const { return isDead; }
    void SetProperties(float maxHealth, float healRate);
    void Heal(float amount);
    void StartHealing(bool canPlaySfx);
    void StopHealing();
    void TakeDamageOverTime();
    void StopDamageOverTime();
    void ResetState();
    void OnAllWavesCompleted();
    void DisableHealthUI();
    // A popup opened: the health bars hide at once, and a re-show still
    // waiting from an earlier close is cancelled.
    void OnPopupEnabled();
    // The popups closed: the bars come back 0.25 s later (real time: popups
    // stop or slow the game clock).
    void OnPopupDisabled();
    // A touch of `other` (its position) that counts: what onCollisionEnter
    // does for a collider on a layer of enemyCollisionLayer.
    void OnEnemyTouch(engine::GameObject& other);

private:
    engine::Routine HealOverTime();
    engine::Routine ApplyDamageOverTime();
    engine::Routine ApplyKnockBack(glm::vec3 force, float duration);
    void StopEveryRoutine();
    void SetVelocity(glm::vec3 velocity);
    void Die();
    void SetHealthBarShown(bool shown);
    TakeDamageEvent onTakeDamage_;
    DeathEvent onDeath_;
};
