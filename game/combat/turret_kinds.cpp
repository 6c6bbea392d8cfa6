/*
 * Plays the machine gun's alternating recoil, loads a missile with its level's figures, and runs
 * the mortar's aim-then-fire cycle. The mortar's update() counts up to the shot interval and calls
 * RotateTowardsTarget(), which turns gun and barrel; when the turn is over its callback plays the
 * recoil and calls ShootProjectile(). canShoot is false from the start of a turn until that
 * callback has fired, which holds off a second turn, while isShooting covers the launch itself.
 */
#include "game/combat/turret_kinds.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/combat/combat_pool.h"
#include "game/combat/projectile.h"

// ---- machine gun ----

void MachineGunTurret::AnimateShooting() {
    CrossFade(currentShootPointIdx % 2 == 1 ? "Recoil Left" : "Recoil Right");
}

// ---- missile ----

void MissileTurret::PrepareShot(Projectile& shot) {
    // A shot of another projectile type passes through untouched.
    if (auto* missile = dynamic_cast<MissileProjectile*>(&shot))
        missile->SetProperties(CurrentStats().damage, projectileSpeed, turretSpawnData.AOERangeForLevel(currentLevel));
}

// ---- mortar ----

void MortarTurret::describeFields(engine::ComponentFields<MortarTurret>& f) {
    describeTurretFields(f);
    // The mask is stored as plain bits but exposed as a LayerSet, so the getter wraps it and the
    // setter unwraps it.
    f.property<engine::LayerSet>(
        "targetLayer", [](const MortarTurret& m) { return engine::LayerSet{m.targetLayer}; },
        [](MortarTurret& m, engine::LayerSet mask) { m.targetLayer = mask.bits; });
}

void MortarTurret::onEnable() {
    Turret::onEnable();
    // A turn cut short before its callback would leave canShoot false and the mortar silent;
    // enabling it again clears that.
    canShoot = true;
    isShooting = false;
}

void MortarTurret::update() {
    if (!CanFire()) return;
    LiveTarget();
    fireRateCounter += engine().time().deltaTime();
    if (fireRateCounter >= ShotInterval()) {
        RotateTowardsTarget();
        // Cleared even when no turn could start, so the next try comes a full interval later.
        fireRateCounter = 0.0f;
    }
}

void MortarTurret::Shoot() { RotateTowardsTarget(); }

void MortarTurret::RotateTowardsTarget() {
    engine::GameObject* target = nearestTarget.get();
    if (!target || !canShoot || isShooting || !CanFire()) return;
    const TurretDataLevelWise* data = CurrentTurretData();
    engine::GameObject* gun = data ? data->gun.get() : nullptr;
    canShoot = false;
    const glm::vec3 at = target->transform().position();
    aimPoint = {at.x, 0.0f, at.z};
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    // The callback can run kAimSeconds later, when the turret may be gone, so the handle is
    // checked before any member is touched.
    const auto fire = [this, self = engine::Handle<MortarTurret>(this)] {
        if (!self.get()) return;
        // The fight may have stopped, or the turret gone into an upgrade,
        // while the barrel turned: then nothing is fired.
        if (CanFire()) {
            AnimateShooting();
            ShootProjectile();
        }
        canShoot = true;
    };
    if (!gun) {
        fire();
        return;
    }
    const glm::vec3 from = gun->transform().position();
    // Looking at the target at the gun's own height keeps this turn level; the tilt goes to the
    // barrel alone.
    engine::tweenLookAt(tweens, gun->transform(), {at.x, from.y, at.z}, kAimSeconds);
    engine::GameObject* barrel = data->mortarGun.get();
    if (!barrel) {
        tweens.delayedCall(kAimSeconds, fire).setTarget(gameObject().id());
        return;
    }
    const float flat = glm::length(glm::vec2(at.x - from.x, at.z - from.z));
    const float elevation = glm::degrees(std::atan2(at.y - from.y, flat));
    // With the gun 2 above a target 20 away, elevation is about -5.7 and pitch about -28.6; at 10
    // away the product is about 56.5, over the cap, so pitch is -30.
    const float pitch = -std::min(-5.0f * elevation, kMaxPitch);
    engine::tweenLocalRotation(tweens, barrel->transform(), {pitch, 0.0f, 0.0f}, kAimSeconds).onComplete(fire);
}

void MortarTurret::ShootProjectile() {
    isShooting = true;
    engine::GameObject* point = ShootPoint(0);
    engine::GameObject* shot = combat_pool::Take(projectilePrefab.id);
    auto* shell = shot ? shot->getComponent<MortarProjectile>() : nullptr;
    if (!shell || !point) {
        // The object was taken before the checks, so it goes back to the pool when no shell can
        // fly.
        if (shot) combat_pool::Return(shot);
        isShooting = false;
        return;
    }
    PlayShotSound();
    PlayMuzzleFlash(0);
    shell->Initialize(projectileSpeed, impactParticlePrefab, CurrentStats().damage, false);
    // A target that is still about is hit where it stands now; one that has
    // gone still gets its shell where it stood when the barrel turned.
    glm::vec3 end = aimPoint;
    if (engine::GameObject* target = nearestTarget.get(); target && IsLiveTurretTarget(*target))
        end = {target->transform().position().x, 0.0f, target->transform().position().z};
    const glm::vec3 start = point->transform().position();
    shell->SetPoints(start, end, turretSpawnData.AOERangeForLevel(currentLevel), targetLayer);
    shot->transform().setPositionAndRotation(start, point->transform().rotation());
    // Activated last, with its damage, flight path and pose already set.
    shot->setActive(true);
    ++shotsFired;
    isShooting = false;
}
