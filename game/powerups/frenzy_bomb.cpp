/*
 * Takes a pooled grenade through one timed throw: tumble, solid phase, burst, damage window, fade
 * and return to the pool. InitFrenzyBomb resets the body and starts the Throw routine, which
 * switches the colliders and the damage flag in order. Trigger entries deal damage only while that
 * flag and the burst collider are both on.
 */
#include "game/powerups/frenzy_bomb.h"

#include "engine/engine.h"
#include "game/combat/combat_pool.h"
#include "game/core/damageable.h"
#include "game/services/audio_manager.h"
#include "game/services/vibration_manager.h"

void FrenzyBomb::describeFields(engine::ComponentFields<FrenzyBomb>& f) {
    f.field("rb", &FrenzyBomb::rb)
        .field("frenzyObject", &FrenzyBomb::frenzyObject)
        .field("frenzyObjectCollider", &FrenzyBomb::frenzyObjectCollider)
        .field("frenzyDamageCollider", &FrenzyBomb::frenzyDamageCollider)
        .field("blastParticle", &FrenzyBomb::blastParticle)
        .field("blastZone", &FrenzyBomb::blastZone);
}

void FrenzyBomb::InitFrenzyBomb(glm::vec3 force, std::int32_t damage) {
    if (engine::Rigidbody* body = rb.get()) {
        body->setUseGravity(true);
        // A copy taken again from the pool starts at rest: an earlier throw
        // cut short leaves nothing behind.
        body->setKinematic(false);
        // Velocity is zeroed here and `force` is later used only for the spin, so the caller must
        // set the body moving after this call, not before.
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
    }
    if (engine::Collider* solid = frenzyObjectCollider.get()) solid->setEnabled(false);
    _damage = damage;
    stopRoutine(throwing);
    throwing = startRoutine(Throw(force));
}

// The waits add up to the burst at 1.8 s, the end of damage at 2.3 s and the return to the pool at
// 3.8 s after the throw.
engine::Routine FrenzyBomb::Throw(glm::vec3 force) {
    _canDamageNow = false;
    if (engine::GameObject* visible = frenzyObject.get()) visible->setActive(true);
    if (engine::Collider* blast = frenzyDamageCollider.get()) blast->setEnabled(false);
    if (engine::GameObject* zone = blastZone.get()) zone->setActive(false);
    co_await engine::WaitSeconds{kSpinDelay};
    // The tumble: a spin about the axis across the throw.
    if (engine::Rigidbody* body = rb.get()) body->addTorqueImpulse(glm::vec3(force.z, 0.0f, -force.x) * 0.25f);
    co_await engine::WaitSeconds{kColliderOnAfter};
    if (engine::Collider* solid = frenzyObjectCollider.get()) solid->setEnabled(true);
    co_await engine::WaitSeconds{kColliderOnFor};
    if (engine::Collider* solid = frenzyObjectCollider.get()) solid->setEnabled(false);
    if (engine::Rigidbody* body = rb.get()) body->setUseGravity(false);
    co_await engine::WaitSeconds{kBurstAfter};
    Burst();
    co_await engine::WaitSeconds{kDamageWindow};
    // The burst collider stays on through the fade, so from here this flag alone turns late
    // entries away.
    _canDamageNow = false;
    co_await engine::WaitSeconds{kFadeSeconds};
    if (engine::Collider* blast = frenzyDamageCollider.get()) blast->setEnabled(false);
    throwing = {};
    combat_pool::Return(&gameObject());
}

void FrenzyBomb::Burst() {
    AudioManager::CallPlaySFX(Sound::FrenzyGrenade);
    if (VibrationManager* haptics = VibrationManager::GetInstance()) haptics->PlayHapticLight();
    // Set before the burst collider goes on, so entries reported as soon as it is enabled are
    // accepted.
    _canDamageNow = true;
    if (engine::GameObject* visible = frenzyObject.get()) visible->setActive(false);
    if (engine::Rigidbody* body = rb.get()) {
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
    }
    if (engine::Collider* blast = frenzyDamageCollider.get()) blast->setEnabled(true);
    if (engine::ParticleSystem* particle = blastParticle.get()) particle->play();
    if (engine::GameObject* zone = blastZone.get()) zone->setActive(true);
}

// Ignores its argument and tests whether the burst collider is on. That is enough because Throw
// switches the solid collider off before the burst.
bool FrenzyBomb::FromBurst(const engine::Collider&) const {
    const engine::Collider* blast = frenzyDamageCollider.get();
    return blast && blast->isActiveAndEnabled();
}

void FrenzyBomb::onTriggerEnter(engine::Collider& other) {
    if (!_canDamageNow || !FromBurst(other)) return;
    // A unit (or a base) is hurt once per entry, through its damage path.
    engine::GameObject* at = &other.gameObject();
    for (; at; at = at->parent())
        if (at->getComponent<IEnemy>() || at->getComponent<IEnemyBase>()) break;
    if (!at) return;
    if (IDamageable* victim = at->getComponent<IDamageable>()) {
        ++hitsDealt;
        victim->TakeDamage(static_cast<float>(_damage));
    }
}

void FrenzyBomb::onDisable() {
    // A throw cut short by disabling must not leave the damage flag raised for the next use.
    _canDamageNow = false;
    throwing = {};
}
