/*
 * Runs a guard from its post to its death. The physics step scans for a hero until one is held;
 * the frame update then chooses between walking to the post, running to a chase point and
 * attacking, and matches the animator to the movement that really took place. A routine starts the
 * swings, but damage waits for the clip's event, which comes through the relay to DealDamage.
 * These paths share playerHM, isChasing and isAttacking, which GuardSetup sets back before each
 * use.
 */
#include "game/enemies/guard.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/physics/physics_system.h"
#include "engine/random.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/combat/health_manager.h"
#include "game/combat/player.h"
#include "game/core/live_progress.h"
#include "game/enemies/enemy_fields.h"

namespace {
// The marker grows to 1.3 times its size in 0.15 s and shrinks back in another 0.15 s.
constexpr float kMarkerPop = 1.3f;
constexpr float kMarkerPopSeconds = 0.15f;
constexpr std::int32_t kIsMoving = engine::animatorHash("isMoving");
}  // namespace

void Guard::describeFields(engine::ComponentFields<Guard>& f) {
    enemy_fields::describeUnitFields(f);
    f.field("attackRange", &Guard::attackRange)
        .field("detectionRadius", &Guard::detectionRadius)
        .field("_updateInterval", &Guard::_updateInterval)
        .field("_targetLayer", &Guard::_targetLayer)
        .field("exclamationUIPreab", &Guard::exclamationUIPreab)
        .field("animationEventHandler", &Guard::animationEventHandler);
}

HealthManager* Guard::NoticedHero() const { return playerHM.get(); }

void Guard::onEnable() {
    BaseEnemy::onEnable();
    isExclamationShowed = false;
    // The listener captures this guard, so its token is kept for onDisable to take the same
    // listener off again. Without that, each switching on would add one more and a single swing
    // would hit several times.
    if (AnimationEventHandler* relay = animationEventHandler.get())
        relayToken_ = relay->Event.add([this](std::int32_t i) { Response(i); });
    playerHM = {};
    isDead = false;
}

void Guard::onDisable() {
    if (AnimationEventHandler* relay = animationEventHandler.get()) relay->Event.remove(relayToken_);
    // Hidden here as well, since MarkerRoutine may still be up to 2.5 s from its own last step.
    if (engine::GameObject* marker = exclamationUIPreab.get()) marker->setActive(false);
}

void Guard::start() {
    BaseEnemy::start();
    if (engine::GameObject* marker = exclamationUIPreab.get()) marker->setActive(false);
    OnEnemySpawn.raise(*this);
}

void Guard::GuardSetup(const glm::vec3& guardPoint) {
    // Switching on comes first, so the values set below have the last word over whatever onEnable
    // leaves. The marker flag is cleared there, not here.
    gameObject().setActive(true);
    isChasing = false;
    isAttacking = false;
    isDead = false;
    Reset();
    playerHM = {};
    _frameCounter = 0;
    // Zero stands for "no chase point yet"; update tests for it before it picks a new point.
    attackPosition = lastAttackPosition = glm::vec3(0.0f);
    // Taken from where the caller has just put the unit, so the jump to that place does not count
    // as walking. The position must therefore be set before this call.
    lastPosition = transform().position();
    stopTime = 0.0f;
    isMoving = false;
    // Kept equal to the animator's flag set below; update acts only when this copy and isMoving
    // differ.
    animMoving_ = false;
    if (engine::Animator* a = GetAnimator()) a->setBool(kIsMoving, false);
    SwitchToWalk();
    if (WaypointFollower* w = GetWaypointFollower()) w->IsStopped(false);
    if (engine::GameObject* bar = healthBar.get())
        if (auto* b = bar->getComponent<engine::WorldHealthBar>()) {
            // The height follows the unit's scale: a bar height of 2 on a unit scaled by 1.5 puts
            // the bar 3 units up.
            b->offset = glm::vec3(0.0f, healthBarHeight * transform().localScale().x, 0.0f);
            b->icon = icon;
        }
    BeginDissolveIn();
    guardPosition = guardPoint;
}

glm::vec3 Guard::ChasePoint(glm::vec3 centre) const {
    engine::Random& random = engine::gameplayRandom();
    const float angle = random.range(0.0f, glm::two_pi<float>());
    // Authored as "between the stopping distance and the attack range", which
    // by default reads 3 to 2: the draw takes the bounds in either order.
    const float r = random.range(stoppingDistance, attackRange);
    // The point keeps the centre's height. Round (10, 0, 5), a quarter turn and a radius of 2.5
    // give (10, 0, 7.5).
    return {centre.x + std::cos(angle) * r, centre.y, centre.z + std::sin(angle) * r};
}

void Guard::fixedUpdate() {
    // Once a hero is held the scans end, so the guard keeps to the first one it noticed.
    if (playerHM.get() || isDead || IsDying()) return;
    // With an interval of 5 the scan runs on the fifth step, the tenth and so on; an interval of 1
    // or less scans on every step.
    if (++_frameCounter < _updateInterval) return;
    _frameCounter = 0;
    Detect();
}

void Guard::Detect() {
    engine::PhysicsSystem* physics = engine::PhysicsSystem::current();
    if (!physics) return;
    const glm::vec3 at = transform().position();
    physics->overlapSphere(at, detectionRadius, _targetLayer.bits, found_);
    for (engine::Collider* c : found_) {
        // The collider may sit on a child of the hero, so the search goes up through the parents.
        // Colliders with no HealthManager above them are passed over, and the first hero that
        // qualifies is taken, not the nearest.
        HealthManager* hero = c->gameObject().getComponentInParent<HealthManager>();
        if (!hero) continue;
        // The scan finds colliders touching the sphere; the hero counts as
        // noticed when it stands within the radius itself.
        const glm::vec3 heroAt = hero->transform().position();
        if (glm::distance(heroAt, at) > detectionRadius) continue;
        playerHM = hero;
        if (!isExclamationShowed) {
            isExclamationShowed = true;
            stopRoutine(markerRoutine_);
            markerRoutine_ = startRoutine(MarkerRoutine());
        }
        PickChasePoint(heroAt);
        isChasing = true;
        isAttacking = false;
        return;
    }
}

void Guard::update() {
    const float dt = engine().time().deltaTime();
    // Ticked before the test for death, so the timers also run on while the unit is dying.
    TickTimers(dt);
    if (isDead || IsDying()) return;
    const glm::vec3 at = transform().position();
    HealthManager* hero = playerHM.get();
    if (isChasing && hero) {
        const glm::vec3 heroAt = hero->transform().position();
        // A new point once the hero has moved on from where it stood at the
        // last pick (the point itself is always a few units from it). Before
        // the arrival test: a guard standing on its old point would otherwise
        // keep swinging at a hero who has walked away.
        if (glm::distance(heroAt, heroAtLastPick_) > updatePositionThreshold && attackPosition != glm::vec3(0.0f)) {
            PickChasePoint(heroAt);
            // The attack loop is not stopped here: it sees the cleared flag when it next wakes and
            // ends by itself, unless walking stops it sooner.
            isAttacking = false;
        }
        const bool arrived = glm::distance(at, attackPosition) <= kArriveDistance;
        // Near enough, or standing on its chase point beside the hero.
        if (glm::distance(heroAt, at) <= stoppingDistance || arrived) {
            // Entered once per stay, not on every frame. isMoving drops at once here, without the
            // 0.2 s wait used below.
            if (!isAttacking) {
                isAttacking = true;
                isMoving = false;
                StartAttackLoop();
            }
        } else {
            MoveTowards(attackPosition);
        }
    } else if (!isChasing) {
        MoveTowards(guardPosition);
    }

    const glm::vec3 now = transform().position();
    // Movement is judged by the distance covered, not by intent. lastPosition advances only when
    // this test passes, so very slow steps add up until they count as movement.
    if (glm::distance(now, lastPosition) > 0.001f) {
        isMoving = true;
        stopTime = 0.0f;
        lastPosition = now;
    } else {
        stopTime += dt;
        // A short halt does not break the walk: at 60 frames a second it takes about 12 still
        // frames before the guard counts as standing.
        if (stopTime >= stopDuration) isMoving = false;
    }

    engine::Animator* animator = GetAnimator();
    if (isMoving && !animMoving_) {
        animMoving_ = true;
        if (animator) animator->setBool(kIsMoving, true);
        // Walking off ends the swings and clears isAttacking, so the next arrival can start the
        // loop anew.
        StopAttack();
        SwitchToWalk();
    } else if (!isMoving && animMoving_) {
        animMoving_ = false;
        if (animator) animator->setBool(kIsMoving, false);
        // An attacking guard skips the idle clip, which would otherwise fade over its swing.
        if (!isAttacking) SwitchToIdle();
    }
}

void Guard::PickChasePoint(glm::vec3 heroAt) {
    attackPosition = lastAttackPosition = ChasePoint(heroAt);
    // Stored together with the point, because update measures how far the hero has moved since
    // this pick, not how far it is from the point.
    heroAtLastPick_ = heroAt;
}

void Guard::MoveTowards(glm::vec3 point) {
    const glm::vec3 at = transform().position();
    glm::vec3 to = point - at;
    to.y = 0.0f;
    const float dist = glm::length(to);
    // This also keeps the division below from running with a length of zero.
    if (dist <= kArriveDistance) return;
    const EnemyData* d = GetEnemyData();
    const float speed = d ? d->speed : 1.0f;
    const float dt = engine().time().deltaTime();
    const glm::vec3 dir = to / dist;
    // The angle is measured from +Z towards +X, so a direction of (1, 0, 0) turns the guard 90
    // degrees about Y.
    const glm::quat facing = glm::angleAxis(std::atan2(dir.x, dir.z), glm::vec3(0, 1, 0));
    // Turns by a share of the remaining angle: speed 3 and a frame of 0.02 s give 0.12. The cap at
    // 1 keeps a long frame from turning past the target.
    transform().setRotation(glm::slerp(transform().rotation(), facing, std::min(1.0f, dt * 2.0f * speed)));
    const float step = speed * dt;
    // A step that would overshoot lands on the point instead, at the guard's own height.
    transform().setPosition(step >= dist ? glm::vec3(point.x, at.y, point.z) : at + dir * step);
}

void Guard::StartAttackLoop() {
    // A loop still waiting out its pause is kept, so a guard that arrives again quickly does not
    // gain an extra swing.
    if (!guardAttackRoutine.running()) guardAttackRoutine = startRoutine(AttackLoop());
}

void Guard::StopAttack() {
    isAttacking = false;
    stopRoutine(guardAttackRoutine);
    guardAttackRoutine.reset();
}

void Guard::StopChasing() {
    isChasing = false;
    StopAttack();
}

engine::Routine Guard::AttackLoop() {
    const EnemyData* d = GetEnemyData();
    // Read once, when the loop starts. The floor of 0.05 s keeps a delay of zero from starting a
    // swing on every frame.
    const engine::WaitSeconds pause{d ? std::max(0.05f, d->basicAttackDelay) : 1.0f};
    while (isAttacking) {
        // Fetched again after each pause, as the handle may have emptied meanwhile. Without a hero
        // in range the loop skips the swing and goes on waiting.
        HealthManager* hero = playerHM.get();
        if (hero && glm::distance(hero->transform().position(), transform().position()) <= attackRange) {
            // Face the hero for the swing.
            const glm::vec3 to = hero->transform().position() - transform().position();
            // With the hero straight above or below there is no heading to turn to, so the old
            // rotation stays.
            if (to.x * to.x + to.z * to.z > 1e-8f)
                transform().setRotation(glm::angleAxis(std::atan2(to.x, to.z), glm::vec3(0, 1, 0)));
            PlayAttack();
        }
        co_await pause;
    }
}

engine::Routine Guard::MarkerRoutine() {
    engine::GameObject* marker = exclamationUIPreab.get();
    if (!marker) co_return;
    // An earlier run may have been stopped in the middle of its pop, so the scale starts again
    // from 1.
    marker->transform().setLocalScale(glm::vec3(1.0f));
    marker->setActive(true);
    engine::tweenScale(engine::tweens(), marker->transform(), kMarkerPop, kMarkerPopSeconds).setEase(engine::Ease::InOutSine);
    co_await engine::WaitSeconds{kMarkerPopSeconds};
    if ((marker = exclamationUIPreab.get()))
        engine::tweenScale(engine::tweens(), marker->transform(), 1.0f, kMarkerPopSeconds).setEase(engine::Ease::InOutSine);
    // The first wait is taken off, so the marker hides 0.15 + 2.35 = 2.5 s after it appeared.
    co_await engine::WaitSeconds{kMarkerSeconds - kMarkerPopSeconds};
    if ((marker = exclamationUIPreab.get())) marker->setActive(false);
}

void Guard::Response(std::int32_t) { DealDamage(); }

void Guard::DealDamage() {
    // A clip's event can still arrive after the guard has fallen or been switched off, and must
    // not hurt anyone then.
    if (isDead || IsDying() || !gameObject().activeInHierarchy()) return;
    const EnemyData* d = GetEnemyData();
    HealthManager* hero = playerHM.get();
    // The three cases exclude one another: a poison guard only throws, a guard with a base target
    // hits only that, and the rest hit the hero. An active force field turns the hit into a
    // penalty.
    if (shouldThrowPoison) {
        if (hero) ShootPoison(hero->gameObject());
        return;
    }
    if (engine::GameObject* base = playerBase.get()) {
        if (IDamageable* victim = base->getComponentInParent<IDamageable>(); victim && d)
            victim->TakeDamage(d->GetDamage(LiveProgress::Get()));
        return;
    }
    if (!hero) return;
    Player* player = hero->gameObject().getComponent<Player>();
    if (player && player->IsForceFieldActive()) {
        player->ApplyForceFieldPenalty();
    } else if (d) {
        hero->TakeDamage(d->GetDamage(LiveProgress::Get()));
    }
}

void Guard::Death() {
    // A second killing blow during the dying phase changes nothing.
    if (IsDying()) return;
    isDead = true;
    playerBase = {};
    StopChasing();
    stopRoutine(markerRoutine_);
    if (engine::GameObject* marker = exclamationUIPreab.get()) marker->setActive(false);
    // Called last, when the attack loop, the marker and the base target are already gone, so
    // nothing of the guard's own runs on into the shared death.
    BaseEnemy::Death();
}
