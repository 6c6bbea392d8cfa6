/*
 * Moves pooled shots, applies their damage and sends them back to the pool. A shot is set up
 * through Initialize and SetTarget, or SetPoints for the mortar, then update drives
 * MoveTowardsTarget until an arrival, a timeout or a lost target ends the flight. Damage goes
 * through Hurt, which also keeps the hit count. The subclasses reuse shouldFollowTarget and the
 * base handlers differently, so a change in Projectile has to be checked against each of them.
 */
#include "game/combat/projectile.h"

#include <cmath>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics/physics_system.h"
#include "engine/rotation.h"
#include "game/combat/combat_pool.h"

namespace {
constexpr float kFrenzyHitFactor = 0.75f;

glm::vec3 Flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

// The objects with both an enemy mark and a damage path among the colliders
// within `radius` (one entry per collider), optionally ground units only.
std::vector<IDamageable*> EnemiesWithin(glm::vec3 center, float radius, std::uint32_t mask, bool groundOnly) {
    std::vector<IDamageable*> out;
    engine::PhysicsSystem* physics = engine::PhysicsSystem::current();
    if (!physics) return out;
    std::vector<engine::Collider*> found;
    physics->overlapSphere(center, radius, mask, found);
    for (engine::Collider* c : found) {
        // Both interfaces are searched up the parents, so a collider on a child part still finds
        // its unit. An object that can be damaged but has no IEnemy is left out.
        IEnemy* enemy = c->gameObject().getComponentInParent<IEnemy>();
        IDamageable* victim = c->gameObject().getComponentInParent<IDamageable>();
        if (!enemy || !victim) continue;
        if (groundOnly && enemy->GetEnemyActionArea() != EnemyActionArea::GROUND) continue;
        out.push_back(victim);
    }
    return out;
}
}  // namespace

void Projectile::Initialize(float projectileSpeed, std::string impactParticle, float projectileDamage, bool frenzy) {
    speed = projectileSpeed;
    impactParticlePrefab = std::move(impactParticle);
    damage = projectileDamage;
    isFrenzy = frenzy;
}

void Projectile::SetTarget(engine::GameObject* newTarget, bool follow) {
    // A null target clears the handle, and the base update then returns the shot to the pool on
    // its next run.
    target = newTarget ? engine::ObjectHandle(*newTarget) : engine::ObjectHandle();
    shouldFollowTarget = follow;
    if (!newTarget) return;
    const glm::vec3 look = Flat(newTarget->transform().position() - transform().position());
    // The direction is flattened so the shot stays level. A target straight above or below gives a
    // zero vector, and the old facing is kept.
    if (glm::length(look) > 0.0f) transform().setForward(look);
}

void Projectile::Hurt(IDamageable& victim, float amount) {
    ++hits;
    victim.TakeDamage(amount);
}

void Projectile::ReturnToPool(float killTime) { combat_pool::Return(&gameObject(), killTime); }

void Projectile::ShowImpact(const glm::vec3& at, const glm::vec3& towards, float scale) {
    engine::GameObject* effect = combat_pool::Take(impactParticlePrefab);
    if (!effect) return;
    const glm::vec3 d = towards - at;
    // A zero direction cannot be normalized, so the effect then gets the identity rotation.
    effect->transform().setPositionAndRotation(
        at, glm::length(d) > 0.0f ? engine::fromToRotation(engine::kForward, glm::normalize(d)) : glm::quat(1, 0, 0, 0));
    effect->transform().setLocalScale(glm::vec3(scale));
    effect->setActive(true);
}

void Projectile::update() {
    // This test comes before the homing flag, so a shot that does not home also needs a live
    // target to stay in flight.
    if (!target.get()) {
        ReturnToPool();
        return;
    }
    if (shouldFollowTarget) MoveTowardsTarget();
}

void Projectile::MoveTowardsTarget() {
    engine::GameObject* t = target.get();
    if (!t) return;
    const glm::vec3 here = transform().position();
    // Aiming at the shot's own height means only x and z count for arrival.
    const glm::vec3 aim(t->transform().position().x, here.y, t->transform().position().z);
    const float step = speed * engine().time().deltaTime();
    const glm::vec3 d = aim - here;
    // Snapping to the aim point prevents overshooting: at speed 20 and a 0.02 s frame the step is
    // 0.4, so a target 0.3 away is hit now. It also catches a zero distance, which could not be
    // normalized below.
    if (glm::length(d) <= step) {
        transform().setPosition(aim);
        OnProjectileHit();
        return;
    }
    const glm::vec3 dir = glm::normalize(d);
    transform().setPosition(here + dir * step);
    transform().setForward(dir);
}

void Projectile::OnProjectileHit() {
    engine::GameObject* t = target.get();
    if (!t) return;
    // A frenzy shot lands at three quarters of its stored damage, so 20 becomes 15.
    if (IDamageable* victim = t->getComponentInParent<IDamageable>()) Hurt(*victim, damage * (isFrenzy ? kFrenzyHitFactor : 1.0f));
    ShowImpact(transform().position(), t->transform().position());
    // Dropping the target and the homing flag keeps a later update from hitting the same object
    // again.
    target = engine::ObjectHandle();
    shouldFollowTarget = false;
    ReturnToPool();
}

void Projectile::onTriggerEnter(engine::Collider& other) {
    // A homing shot deals its damage on arrival, so contacts on the way are ignored; otherwise the
    // target could be hurt twice.
    if (shouldFollowTarget) return;
    if (IDamageable* victim = other.gameObject().getComponentInParent<IDamageable>()) Hurt(*victim, damage);
}

// ---- missile ----

void MissileProjectile::onEnable() {
    // Pooled missiles are reused, so this undoes what the previous hit left behind: the spent mark
    // and the hidden trail.
    spent = false;
    if (engine::GameObject* trail = vfx.get()) trail->setActive(true);
}

void MissileProjectile::SetProperties(float missileDamage, float missileSpeed, float radius) {
    damage = missileDamage;
    speed = missileSpeed;
    damageRadius = radius;
}

void MissileProjectile::OnProjectileHit() {
    // The mark lets a missile explode once per showing, and clearing the homing flag below stops
    // the base update from moving it further.
    if (spent) return;
    spent = true;
    shouldFollowTarget = false;
    if (engine::GameObject* trail = vfx.get()) trail->setActive(false);
    const glm::vec3 at = transform().position();
    // The look point lies one step ahead, so the effect faces along the flight direction. A radius
    // of 2.5 gives it a scale of 1.25.
    ShowImpact(at, at + transform().forward(), damageRadius * 0.5f);
    for (IDamageable* victim : EnemiesWithin(at, damageRadius, targetLayer, false)) Hurt(*victim, damage);
    ReturnToPool(0.5f);
}

void MissileProjectile::onTriggerEnter(engine::Collider& other) {
    // With homing switched off by the hit, the base handler would start to damage whatever touches
    // the missile.
    if (spent) return;  // its explosion is over; the wait is only for the trail
    Projectile::onTriggerEnter(other);
}

// ---- mortar ----

void MortarProjectile::SetPoints(glm::vec3 start, glm::vec3 end, float radius, std::uint32_t layerMask) {
    startPoint = start;
    targetPoint = end;
    damageRadius = radius;
    targetLayer = layerMask;
    // Both clocks restart because the shell may have flown before. The velocity has to be computed
    // before canLaunch lets update move it.
    timeElapsed = 0.0f;
    currentMoveTime = 0.0f;
    if (engine::GameObject* shell = innerProjectileObject.get()) shell->setActive(true);
    CalculateLaunchVelocity();
    canLaunch = true;
}

void MortarProjectile::CalculateLaunchVelocity() {
    // Rise speed comes from the peak height, and the flight time is the rise plus the fall to the
    // target. With height 10, gravity -9.8 and both points at height 0, vy is 14 and the time
    // about 2.86 s, so a target 20 away needs a horizontal speed of 7. Gravity must be negative
    // and maxHeight no lower than the target, or the roots are not real numbers.
    const float vy = std::sqrt(-2.0f * gravity * maxHeight);
    totalTime = std::sqrt(2.0f * (maxHeight - targetPoint.y) / -gravity) - vy / gravity;
    glm::vec3 d = Flat(targetPoint - startPoint);
    const float distance = glm::length(d);
    d = distance > 0.0f ? d / distance : glm::vec3(0.0f);
    const float horizontal = totalTime > 0.0f ? distance / totalTime : 0.0f;
    velocity = {d.x * horizontal, vy, d.z * horizontal};
}

void MortarProjectile::update() {
    if (canLaunch) MoveTowardsTarget();
}

void MortarProjectile::MoveTowardsTarget() {
    const float dt = engine().time().deltaTime();
    // Speed scales the time along the arc, not the arc itself: speed 2 flies the same curve in
    // half the time. currentMoveTime stays unscaled because it serves the maxStayTime limit.
    timeElapsed += dt * speed;
    currentMoveTime += dt;
    // The height tested is the one before this frame's move. For a target at height 0 and an
    // offset of 0.5, the shell lands once it is at 0.5 or lower. It has to start above that level,
    // since a lower start counts as landed as soon as time has passed.
    if (transform().position().y > targetPoint.y + targeYOffset || timeElapsed <= 0.0f) {
        const float t = timeElapsed;
        transform().setPosition(startPoint + velocity * t + glm::vec3(0.0f, 0.5f * gravity * t * t, 0.0f));
        transform().lookAt(targetPoint);
    } else {
        canLaunch = false;
        OnHitTarget();
        return;
    }
    // Catches a shell that never comes down, for example one with speed 0.
    if (currentMoveTime >= maxStayTime) {
        canLaunch = false;
        currentMoveTime = 0.0f;
        ReturnToPool();
    }
}

void MortarProjectile::OnHitTarget() {
    canLaunch = false;
    if (engine::GameObject* shell = innerProjectileObject.get()) shell->setActive(false);
    const glm::vec3 at = transform().position();
    ShowImpact(at, at + glm::vec3(0.0f, 1.0f, 0.0f), damageRadius / 1.5f);
    // Damage reaches 1.5 times damageRadius, so 2.5 covers 3.75 units, while the effect's scale is
    // the radius divided by 1.5. Flying units are filtered out by the last argument.
    for (IDamageable* victim : EnemiesWithin(at, damageRadius * 1.5f, targetLayer, true)) Hurt(*victim, damage);
    ReturnToPool();
}

// ---- plasma ----

void PlasmaProjectile::Initialize(float projectileSpeed, std::string impactParticle, float projectileDamage, bool) {
    // Frenzy is dropped on purpose of the false argument, so isFrenzy stays off for plasma. Here
    // shouldFollowTarget means only that the shot is in flight.
    Projectile::Initialize(projectileSpeed, std::move(impactParticle), projectileDamage, false);
    startTime = 0.0f;
    shouldFollowTarget = true;
}

void PlasmaProjectile::update() {
    // Unlike the base update there is no target test, so plasma keeps flying after its target is
    // gone.
    if (shouldFollowTarget) MoveTowardsTarget();
}

void PlasmaProjectile::MoveTowardsTarget() {
    startTime += engine().time().deltaTime();
    if (startTime >= destroyTime) {
        startTime = 0.0f;
        shouldFollowTarget = false;
        ReturnToPool();
        return;
    }
    transform().setPosition(transform().position() + transform().forward() * (speed * engine().time().deltaTime()));
}

void PlasmaProjectile::onTriggerEnter(engine::Collider& other) {
    // The base handler is not used because it ignores contacts while shouldFollowTarget is set.
    // The shot is not returned to the pool here, which lets it go on to further victims.
    IDamageable* victim = other.gameObject().getComponentInParent<IDamageable>();
    if (!victim) return;
    Hurt(*victim, damage);
    ShowImpact(transform().position(), other.gameObject().transform().position());
}
