/*
 * Runs the drone's gun, body and rig as separate components. The gun's loop picks the target
 * nearest the hero, takes a projectile from the pool and hands it to a separate routine that flies
 * it and gives it back. The body reads the gun's current target to decide where to look and when
 * to dart, and the rig eases toward the hero. Enemy and base deaths clear the gun's target, which
 * also releases the body until a later shot at a unit.
 */
#include "game/powerups/drone.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/layers.h"
#include "engine/physics/physics_system.h"
#include "engine/rotation.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/combat/combat_pool.h"
#include "game/combat/game_layers.h"
#include "game/combat/player.h"
#include "game/combat/projectile.h"
#include "game/core/combat_events.h"
#include "game/core/damageable.h"
#include "game/core/targeting.h"
#include "game/services/audio_manager.h"

// The link yields an interface, so the cast is needed to reach the game object. The result is null
// when no link is found or when it is not a Player.
engine::GameObject* FindHeroObject() {
    Player* hero = dynamic_cast<Player*>(engine::findLink<PlayerLink>());
    return hero ? &hero->gameObject() : nullptr;
}

namespace {
// The object that stands for a unit or a base, from one of its colliders.
engine::GameObject* TargetOf(engine::Collider& collider) {
    // A collider may sit on a child part, so the search climbs until a parent carries the enemy or
    // base interface. Scenery runs out of parents and gives null.
    for (engine::GameObject* at = &collider.gameObject(); at; at = at->parent())
        if (at->getComponent<IEnemy>() || at->getComponent<IEnemyBase>()) return at;
    return nullptr;
}
}  // namespace

// ---- gun ---------------------------------------------------------------------

void DroneShooter::describeFields(engine::ComponentFields<DroneShooter>& f) {
    f.field("muzzleFlash", &DroneShooter::muzzleFlash)
        .field("bulletHit", &DroneShooter::bulletHit)
        .field("bulletSpawnPosition", &DroneShooter::bulletSpawnPosition)
        .field("projectilePrefab", &DroneShooter::projectilePrefab);
}

void DroneShooter::FindPlayer() {
    if (engine::GameObject* hero = FindHeroObject()) _player = *hero;
}

void DroneShooter::start() {
    FindPlayer();
    _canPlaySound = true;
}

void DroneShooter::onEnable() {
    // The handlers are wrapped in std::function objects, which cannot be compared with each other,
    // so the tokens are kept for onDisable to remove exactly these two.
    deathToken_ = CombatEvents::OnEnemyDeath.add(this, std::function<void(engine::GameObject&)>(
                                                           [this](engine::GameObject&) { OnSomethingDied(); }));
    baseToken_ = CombatEvents::OnEnemyBaseDestroyed.add(
        this, std::function<void(std::int32_t)>([this](std::int32_t) { OnSomethingDied(); }));
}

void DroneShooter::onDisable() {
    CombatEvents::OnEnemyDeath.remove(deathToken_);
    CombatEvents::OnEnemyBaseDestroyed.remove(baseToken_);
}

// Whatever died, the next shot chooses again.
void DroneShooter::OnSomethingDied() {
    _targetEnemy = {};
    _isShooting = false;
}

// Must clear _stopShooting before the loop starts, because the loop ends itself when it finds the
// flag set. The first shot comes no sooner than the one-second warm-up, and calling this again
// restarts that wait.
void DroneShooter::EnableDroneShooting(float delay, float damage, float reload) {
    _delay = delay;
    _damage = damage;
    _reload = reload;
    _stopShooting = false;
    FindPlayer();
    stopRoutine(firing);  // one firing loop at a time
    firing = startRoutine(FiringLoop());
}

// Stops the firing loop only. A shot already launched runs in its own Shoot routine, which this
// call does not stop.
void DroneShooter::DisableDroneShooting() {
    _targetEnemy = {};
    _stopShooting = true;
    _isShooting = false;
    stopRoutine(firing);
    firing = {};
}

engine::GameObject* DroneShooter::GetClosestTransform(const engine::GameObject& referenceObject) {
    engine::PhysicsSystem* physics = engine::PhysicsSystem::current();
    if (!physics) return nullptr;
    const glm::vec3 from = referenceObject.transform().position();
    // Units are on the default layer for their first second, then on the enemy layer.
    const engine::LayerMask mask = engine::layerBit(0) | engine::layerBit(engine::Layers::nameToLayer(game_layers::kEnemy)) |
                                   engine::layerBit(engine::Layers::nameToLayer(game_layers::kEnemyBase));
    physics->overlapSphere(from, kReach, mask, found_);
    engine::GameObject* best = nullptr;
    // The sphere test touches colliders, but distance is measured to the target's origin. A wide
    // base whose edge is 9 away and whose origin is 11 away is found by the sphere and still
    // rejected here.
    float bestDistance = kReach;
    for (engine::Collider* c : found_) {
        engine::GameObject* target = TargetOf(*c);
        if (!target || !IsTargetable(*target)) continue;
        const float d = glm::distance(target->transform().position(), from);
        // Strictly nearer; a tie keeps the first found (collider-slot order).
        if (d < bestDistance) {
            bestDistance = d;
            best = target;
        }
    }
    return best;
}

engine::Routine DroneShooter::FiringLoop() {
    co_await engine::WaitSeconds{kWarmUpSeconds};
    while (true) {
        if (_stopShooting) {
            _isShooting = false;
            co_return;
        }
        engine::GameObject* hero = _player.get();
        // The handle can be empty if the hero was missing earlier or has since been destroyed, so
        // the lookup is repeated before giving up on this round.
        if (!hero) FindPlayer(), hero = _player.get();
        engine::GameObject* target = hero ? GetClosestTransform(*hero) : nullptr;
        if (!target) {
            // With nobody in reach the loop searches again after one reload, or after 0.1 s when
            // the reload is 0, which spares a physics query every frame.
            co_await engine::WaitSeconds{_reload > 0.0f ? _reload : 0.1f};
            continue;
        }
        engine::GameObject* shot = combat_pool::Take(projectilePrefab.id);
        if (shot) {
            if (Projectile* projectile = shot->getComponent<Projectile>()) {
                projectile->Initialize(kProjectileSpeed, bulletHit.id, _damage, false);
                projectile->SetTarget(target, false);
            }
            _isShooting = true;
            // Only units are remembered. A shot at a base leaves the handle empty, so
            // DroneController does not turn or dart toward bases.
            _targetEnemy = target->getComponent<IEnemy>() ? engine::ObjectHandle(*target) : engine::ObjectHandle();
            if (engine::ParticleSystem* flash = muzzleFlash.get()) flash->play();
            startRoutine(Shoot(*shot, *target));
            ++shotsFired;
        }
        // A reload of 0 would fire every frame forever: at most one shot a frame.
        if (_reload > 0.0f) co_await engine::WaitSeconds{_reload};
        else co_await engine::NextFrame{};
    }
}

// Takes handles because the routine outlives the frame that started it, and either object may be
// gone by the time it resumes.
engine::Routine DroneShooter::Shoot(engine::ObjectHandle projectile, engine::ObjectHandle targetObject) {
    engine::GameObject* shot = projectile.get();
    engine::GameObject* target = targetObject.get();
    if (!shot || !target) co_return;
    const engine::GameObject* muzzle = bulletSpawnPosition.get();
    const glm::vec3 from = muzzle ? muzzle->transform().position() : transform().position();
    // Aims 1.5 above the target's origin. The tween's end point is fixed at launch and does not
    // follow a target that moves during the flight.
    const glm::vec3 to = target->transform().position() + glm::vec3(0.0f, 1.5f, 0.0f);
    shot->transform().setPosition(from);
    // Two points that coincide give no direction to look along, so the old rotation is kept in
    // that case.
    if (glm::distance(to, from) > 1e-4f) shot->transform().setRotation(engine::lookRotation(to - from));
    engine::TweenHandle flight = engine::tweenPosition(engine::tweens(), shot->transform(), to, kShotFlightSeconds);
    shot->setActive(true);
    const float now = static_cast<float>(engine().time().time());
    // Limits the firing sound to one per 0.25 s. With shots at 0, 0.1, 0.2 and 0.3 s, only the
    // first and the last are heard.
    if (_canPlaySound && now >= soundBlockedUntil_) {
        AudioManager::CallPlaySFX(Sound::DroneShooting);
        soundBlockedUntil_ = now + kSoundBlockSeconds;
    }
    co_await engine::waitForTween(flight);
    co_await engine::WaitSeconds{0.05f};
    // Hit something meanwhile and went back already: not a second time.
    if (engine::GameObject* s = projectile.get(); s && s->activeSelf()) combat_pool::Return(s);
}

// ---- body --------------------------------------------------------------------

void DroneController::describeFields(engine::ComponentFields<DroneController>& f) {
    f.field("_shootController", &DroneController::_shootController)
        .field("positions", &DroneController::positions)
        .field("changePosTimeMin", &DroneController::changePosTimeMin)
        .field("changePosTimeMax", &DroneController::changePosTimeMax)
        .field("canBreakLoop", &DroneController::canBreakLoop);
}

// Until started_ is set, onEnable leaves Hover alone, so an enable that comes before start cannot
// produce two loops moving the same body.
void DroneController::start() { started_ = true; startRoutine(Hover()); }

void DroneController::onEnable() {
    // Routines stop when the rig folds away; a new flight hovers again.
    if (started_) startRoutine(Hover());
}

void DroneController::onDisable() { Reset(); }

glm::vec3 DroneController::NearTarget(const engine::GameObject& target) {
    engine::Random& random = engine::gameplayRandom();
    const float i = static_cast<float>(random.range(-3, 3));
    const float k = static_cast<float>(random.range(-3, 3));
    return target.transform().position() + glm::vec3(i, transform().position().y, k);
}

void DroneController::MoveTo(glm::vec3 worldPoint, float seconds) {
    // The previous move is killed first, otherwise two tweens would write the same position at
    // once.
    engine::tweens().kill(move);
    move = engine::tweenPosition(engine::tweens(), transform(), worldPoint, seconds);
}

void DroneController::update() {
    const DroneShooter* gun = _shootController.get();
    engine::GameObject* target = gun ? gun->GetTargetEnemy() : nullptr;
    if (target) {
        transform().lookAt(target->transform().position());
        // The flag lets the dart begin once per engagement. Without it the 0.9 s tween would
        // restart every frame and the drone would hardly advance.
        if (!_isNearPlayer) {
            _isNearPlayer = true;
            _randomPos = NearTarget(*target);
            MoveTo(_randomPos, 0.9f);
        }
        return;
    }
    // Skipped once the drone has practically arrived, since looking at its own position has no
    // direction.
    if (glm::distance(_randomPos, transform().position()) > 1e-3f) transform().lookAt(_randomPos);
    _isNearPlayer = false;
}

engine::Routine DroneController::Hover() {
    engine::Random& random = engine::gameplayRandom();
    while (true) {
        // Idles in 0.1 s steps until update() raises the flag, which it does only while the gun
        // holds a living target.
        if (!_isNearPlayer) {
            co_await engine::WaitSeconds{0.1f};
            continue;
        }
        if (canBreakLoop) {
            co_await engine::NextFrame{};
            co_return;
        }
        const DroneShooter* gun = _shootController.get();
        engine::GameObject* target = gun && gun->GetIsShooting() ? gun->GetTargetEnemy() : nullptr;
        if (target) {
            _randomPos = NearTarget(*target);
        } else if (!positions.empty()) {
            const auto pick = static_cast<std::size_t>(random.range(0, static_cast<std::int32_t>(positions.size())));
            if (const engine::GameObject* spot = positions[pick].get()) _randomPos = spot->transform().position();
        }
        // The move can be cut short by the next one. With the default waits of 1 to 2 s, a 2.5 s
        // move is replaced after, say, 1.5 s, so the drone drifts on without stopping.
        MoveTo(_randomPos, random.range(2.1f, 3.1f));
        co_await engine::WaitSeconds{random.range(changePosTimeMin, changePosTimeMax)};
    }
}

// ---- rig ----------------------------------------------------------------------

void DroneFollower::describeFields(engine::ComponentFields<DroneFollower>& f) {
    f.field("offset", &DroneFollower::offset).field("smoothSpeed", &DroneFollower::smoothSpeed);
}

void DroneFollower::AssignPlayer() {
    if (engine::GameObject* hero = FindHeroObject()) {
        player = *hero;
        _playerAssigned = true;
    }
}

void DroneFollower::start() {
    // Looks for the hero once, half a second after start. If none is found then, the rig stays put
    // until AssignPlayer is called again. The handle makes the callback harmless if the rig is
    // destroyed first.
    after(0.5f, [h = engine::Handle<DroneFollower>(this)] {
        if (DroneFollower* f = h.get()) f->AssignPlayer();
    });
}

void DroneFollower::lateUpdate() {
    if (!_playerAssigned) return;
    const engine::GameObject* hero = player.get();
    if (!hero) return;
    const glm::vec3 goal = hero->transform().position() + offset;
    const glm::vec3 here = transform().position();
    // Covers a fixed fraction of the remaining gap each frame. At 0.125 a gap of 8 shrinks to 7,
    // then to 6.125. The clamp prevents overshooting above 1 and backing away below 0.
    transform().setPosition(here + (goal - here) * std::clamp(smoothSpeed, 0.0f, 1.0f));
}
