/*
 * Carries one enemy unit from spawn to the pool again. Setup resets it and fades it in, update
 * moves and turns it and starts its attacks, TakeDamage lowers its health, and the death sequence
 * ends by handing it back to the combat pool. Attacks are split between coroutines, which time the
 * throws and swings, and an animation event, which deals the melee damage. Flash, fades, layer
 * change and death are counters advanced by TickTimers at the head of each update. Death has two
 * stages: BeginDeath sets dying_, and a later frame's update runs the sequence. Units are reused,
 * so Reset has to restore whatever state a life changes.
 */
#include "game/enemies/base_enemy.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/scene_links.h"
#include "engine/physics/collider.h"
#include "engine/random.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/core/combat_events.h"
#include "game/combat/combat_pool.h"
#include "game/combat/health_manager.h"
#include "game/combat/item.h"
#include "game/combat/player.h"
#include "game/enemies/poison.h"
#include "game/core/game_data.h"
#include "game/core/live_progress.h"
#include "game/services/object_pool.h"

namespace {
constexpr float kDissolveSeconds = 1.0f;
// Both delays count from the start of the death sequence: the fade runs from 0.25 s to 1.25 s, so
// the explosion at 0.75 s comes halfway through it.
constexpr float kDeathDissolveDelay = 0.25f;
constexpr float kExplosionDelay = 0.75f;
constexpr float kFaceSeconds = 0.5f;
constexpr float kPoisonCooldown = 4.0f;
constexpr float kEnemyLayerDelay = 1.0f;
constexpr float kAimSeconds = 0.25f;
constexpr float kAimBackDelay = 0.2f;

// Yaw (about +y) that turns +z towards `to` from `from`.
glm::quat LookFlat(glm::vec3 from, glm::vec3 to) {
    const glm::vec3 d = to - from;
    // Points closer than 0.0001 units on the ground plane give no usable direction. The result is
    // then the identity, which means facing +z, not keeping the present rotation.
    if (d.x * d.x + d.z * d.z < 1e-8f) return glm::quat(1, 0, 0, 0);
    // x comes first in atan2 because the yaw is measured from +z: a target straight along +z gives
    // 0 degrees, one along +x gives 90.
    return glm::angleAxis(std::atan2(d.x, d.z), glm::vec3(0, 1, 0));
}

// A reward item's template: the one named, or the item type's own.
engine::GameObject* TakeRewardItem(const Reward& reward) {
    // The pool may have nothing under either name, so callers must expect null. Each type other
    // than COIN falls back to the token.
    if (engine::GameObject* o = combat_pool::Take(reward.rewardObjectPrefab)) return o;
    return combat_pool::Take(reward.rewardItemType == ITEM_TYPE::COIN ? "Coin" : "RadiationToken");
}
}  // namespace

EnemyActionArea BaseEnemy::GetEnemyActionArea() const {
    const EnemyData* d = _enemyData.get();
    return d ? d->enemyActionArea : EnemyActionArea::GROUND;
}

// The cached handle is tried first; the component lookup covers the time before awake has filled
// it and an animator that has since gone.
engine::Animator* BaseEnemy::GetAnimator() const {
    if (engine::Animator* a = animator_.get()) return a;
    return gameObject().getComponent<engine::Animator>();
}

void BaseEnemy::awake() {
    animator_ = {};  // a copy's own, never its original's
    // An animator is added only when the object has none and its controller name is known;
    // otherwise the unit runs without one, which is why users of GetAnimator test for null.
    if (!GetAnimator() && !controllerName.empty())
        if (auto controller = GameData::Controllers().find(controllerName))
            gameObject().addComponent<engine::Animator>(std::move(controller));
    animator_ = engine::Handle<engine::Animator>(GetAnimator());
    engine::GameObject* body = model.get() ? model.get() : &gameObject();
    std::vector<engine::MeshRenderer*> found;
    body->getComponentsInChildren<engine::MeshRenderer>(found, true);
    // The two lists run in step: entry i of normalMaterials_ belongs to renderer i. ShowMaterial
    // and SetDissolve index them together, so they must be cleared and filled as a pair.
    renderers_.clear();
    normalMaterials_.clear();
    for (engine::MeshRenderer* r : found) {
        renderers_.emplace_back(r);
        normalMaterials_.push_back(r->sharedMaterial());
    }
    engine::Material flash = engine::makeEmissiveMaterial(glm::vec4(1.0f), glm::vec4(0.9f, 0.9f, 0.9f, 1.0f));
    // One flash material serves all renderers of this unit. It is not shared with other units,
    // because SetDissolve writes this unit's fade amount into it.
    flashMaterial_ = std::make_shared<engine::Material>(flash);
    // Health that is already set is kept here, whereas Reset recomputes it each time. Without
    // enemy data the unit gets 1 point, so it can still be killed.
    if (_maxHealth <= 0.0f) {
        const EnemyData* d = _enemyData.get();
        _maxHealth = _currentHealth = d ? d->GetMaxHealth(LiveProgress::Get()) : 1.0f;
    }
}

void BaseEnemy::onEnable() {
    gameObject().setLayer("Default");
    // Units join the enemies' layer a second after they appear (a delayed
    // call: it comes even if the unit is hidden and shown again meanwhile).
    layerTimer_ = kEnemyLayerDelay;
    // AttackCoroutine clears this flag and gives it back only after its cooldown, so a unit
    // switched off in between regains its throw here.
    if (shouldThrowPoison) _canThrowPoisonAgain = true;
}

void BaseEnemy::start() { _canThrowPoisonAgain = true; }

// Makes the blood effect only; health is not touched here. Other colliders are ignored unless they
// or a parent carry an IProjectile.
void BaseEnemy::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().getComponentInParent<IProjectile>()) return;
    engine::ParticleSystem* splash = bloodSplash.get();
    if (!splash) return;
    const glm::vec3 at = transform().position();
    const glm::vec3 shot = other.transform().position();
    // Facing away from the shot, at the point of its collider nearest the unit.
    const float yaw = std::atan2(shot.x - at.x, shot.z - at.z) + glm::pi<float>();
    // The one particle system is moved to each new hit. A shot on the unit's +x side gives 90 +
    // 180 = 270 degrees, so the splash faces -x.
    splash->transform().setPosition(other.closestPoint(at));
    splash->transform().setRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
    splash->play(false);
}

void BaseEnemy::VfxFeedback(float damage, glm::vec3 position) {
    if (engine::DamageNumberSpawner* numbers = hitNumber.get()) numbers->spawn(damage, position);
}

engine::GameObject* BaseEnemy::Hero() const {
    // Through the scene's link registry: every unit asks every frame, and a
    // search of the scene's objects would grow with the number of units.
    auto* p = dynamic_cast<Player*>(engine::findLink<PlayerLink>());
    // A hero that is switched off counts as no hero, so callers need only the null test.
    return p && p->gameObject().activeInHierarchy() ? &p->gameObject() : nullptr;
}

// While a base is set the hero is not considered, however near he is; PoisonTarget chooses by
// distance instead.
engine::GameObject* BaseEnemy::AttackTarget() const {
    if (engine::GameObject* base = playerBase.get()) return base;
    return Hero();
}

void BaseEnemy::CrossFade(std::int32_t stateHash) {
    if (engine::Animator* a = GetAnimator()) a->crossFadeInFixedTime(stateHash, 0.0f);
}

void BaseEnemy::ShowMaterial(bool flash) {
    for (std::size_t i = 0; i < renderers_.size(); ++i)
        if (engine::MeshRenderer* r = renderers_[i].get()) r->setMaterial(flash ? flashMaterial_ : normalMaterials_[i]);
}

// An amount of 0 shows the unit whole and 1 hides it. Both materials get the value, so a hit flash
// in the middle of a fade does not bring the whole body back.
void BaseEnemy::SetDissolve(float amount) {
    for (std::size_t i = 0; i < renderers_.size(); ++i) {
        normalMaterials_[i]->setFloat("_DissolveAmount", amount);
        flashMaterial_->setFloat("_DissolveAmount", amount);
    }
}


// Runs at both ends of a life: from Setup before use, and as the callback when the unit goes back
// to the pool. Routines and tweens are stopped first, so none of them acts on the restored state.
void BaseEnemy::Reset() {
    stopAllRoutines();
    engine::tweens().killTarget(gameObject().id());
    flashLeft_ = 0.0f;
    attackCoroutine.reset();
    // A negative clock means no death is playing; RunDeathSequence sets it to 0 to start one.
    deathClock_ = -1.0f;
    deathFrame_ = 0;
    deathSequenceRun_ = false;
    explosionShown_ = false;
    dissolveInLeft_ = 0.0f;
    meleeLoop_.reset();
    poisonRoutine_.reset();
    enemyData_ = _enemyData.get();
    if (engine::GameObject* inner = innerObject.get()) {
        // The upper body has its own tweens, keyed by its own id, so killing the unit's does not
        // reach them. Its rotation is levelled because a throw may have been cut off halfway.
        engine::tweens().killTarget(inner->id());
        inner->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    }
    const EnemyData* d = _enemyData.get();
    // Health is computed from the live progress at each reset, so a pooled unit returns with the
    // strength that fits the present level, not that of its last life.
    _maxHealth = _currentHealth = d ? d->GetMaxHealth(LiveProgress::Get()) : 1.0f;
    shouldMove = true;
    isDead = false;
    dying_ = false;
    isAtAttackPosition = false;
    doMoveTowardsTarget = false;
    targetPos = glm::vec3(0.0f);
    EnemyReachedAttackPosition = nullptr;
    faceSeconds_ = 0.0f;
    _canThrowPoisonAgain = true;
    // Undoes RunDeathSequence, which switches the collider off.
    if (engine::Collider* c = gameObject().getComponent<engine::Collider>()) c->setEnabled(true);
    ShowMaterial(false);
    SetDissolve(0.0f);
    ShowHealthBar(false);
}

// The order matters. Activation comes first, Reset runs before OnEnemySpawn so that listeners meet
// a clean unit, and the fade starts last because Reset would cancel it. playerBase is assigned
// after the event, so a spawn listener cannot rely on it. A null target sends the unit after the
// hero.
void BaseEnemy::Setup(engine::GameObject* target) {
    gameObject().setActive(true);
    Reset();
    OnEnemySpawn.raise(*this);
    SwitchToWalk();
    if (WaypointFollower* w = GetWaypointFollower())
        if (const EnemyData* d = _enemyData.get()) w->SetWayPointSpeed(d->speed);
    playerBase = target;
    if (engine::GameObject* bar = healthBar.get())
        if (auto* b = bar->getComponent<engine::WorldHealthBar>()) {
            // The height is scaled with the unit: a healthBarHeight of 2 on a unit scaled by 1.5
            // puts the bar 3 units up.
            b->offset = glm::vec3(0.0f, healthBarHeight * transform().localScale().y, 0.0f);
            b->icon = icon;
        }
    BeginDissolveIn();
}

void BaseEnemy::BeginDissolveIn() {
    // The shadow stays off while the body is unseen; TickTimers shows it when the fade ends.
    if (engine::GameObject* s = blobShadow.get()) s->setActive(false);
    SetDissolve(1.0f);
    dissolveInLeft_ = kDissolveSeconds;
}

void BaseEnemy::update() {
    const float dt = engine().time().deltaTime();
    // Must come before the dying_ test: the death sequence, the final fade and the return to the
    // pool all run from these timers.
    TickTimers(dt);
    if (dying_) return;
    if (doMoveTowardsTarget) {
        const glm::vec3 at = transform().position();
        const glm::vec3 to = targetPos - at;
        const float dist = glm::length(to);
        // Within one step the target itself is taken, so the unit neither overshoots nor divides
        // by a zero distance.
        transform().setPosition(dist <= kMoveStep ? targetPos : at + to / dist * kMoveStep);
        transform().setRotation(LookFlat(at, targetPos));
        const glm::vec3 left = targetPos - transform().position();
        if (glm::dot(left, left) < 1e-10f) {
            // Cleared before the callback, so that a callback which orders another move does not
            // have it cancelled here.
            doMoveTowardsTarget = false;
            if (EnemyReachedAttackPosition) EnemyReachedAttackPosition(true);
            FaceTarget();
        }
    }
    if (faceSeconds_ > 0.0f) {
        faceSeconds_ = std::max(0.0f, faceSeconds_ - dt);
        const glm::quat goal = LookFlat(transform().position(), faceAt_);
        // Turns by the share of the remaining time that this frame takes, which gives an even
        // turn. With 0.5 s left and dt 0.1 the share is 0.1 / 0.5 = 0.2; next it is 0.1 / 0.4 =
        // 0.25 of the remaining 0.8, again 0.2 of the whole. The last frame uses 1 and lands on
        // the goal.
        transform().setRotation(glm::slerp(transform().rotation(), goal, faceSeconds_ > 0.0f ? std::min(1.0f, dt / (faceSeconds_ + dt)) : 1.0f));
    }
    // Stops new attacks as well as the arrival check below; an ordered move and a turn above still
    // run.
    if (!shouldMove) return;
    const EnemyData* d = GetEnemyData();
    if (!d) return;
    if (d->enemyType == EnemyType::Melee || d->enemyType == EnemyType::Ranged) {
        engine::GameObject* target = AttackTarget();
        if (!isAtAttackPosition && target &&
            glm::distance(target->transform().position(), transform().position()) <= stoppingDistance) {
            FaceTarget();
            // Makes the arrival happen once, until ResetAttack or Reset clears it. MeleeLoop also
            // waits for this flag before its first swing.
            isAtAttackPosition = true;
            if (WaypointFollower* w = GetWaypointFollower()) w->IsStopped(true);
            SwitchToIdle();
            SetAttackPosition(transform().position());
        }
    }
    // A ranged unit may throw while still on its way, as soon as the hero is in reach. The running
    // test matters because the flag stays true for the first half second of a throw.
    if (d->enemyType == EnemyType::Ranged && _canThrowPoisonAgain && !attackCoroutine.running()) {
        engine::GameObject* hero = Hero();
        if (hero && glm::distance(hero->transform().position(), transform().position()) <= kHeroReach)
            attackCoroutine = startRoutine(AttackCoroutine());
    }
}

void BaseEnemy::FaceTarget() {
    engine::GameObject* target = AttackTarget();
    if (!target) return;
    // The point is remembered, not the target, so a target that moves during the half-second turn
    // is not followed.
    faceAt_ = target->transform().position();
    faceSeconds_ = kFaceSeconds;
}

// A second order replaces the first, whose callback is then never called.
void BaseEnemy::MoveTowardsTarget(const glm::vec3& pos, std::function<void(bool)> callback) {
    targetPos = pos;
    EnemyReachedAttackPosition = std::move(callback);
    doMoveTowardsTarget = true;
}

bool BaseEnemy::TakesAttackPosition() const {
    const EnemyData* d = _enemyData.get();
    // Both flags are tested because dying_ is set by BeginDeath, before the sequence sets isDead.
    return d && !dying_ && !isDead && (d->enemyType == EnemyType::Melee || d->enemyType == EnemyType::Ranged);
}

void BaseEnemy::GoToAttackPosition(const glm::vec3& position) {
    // Waypoint walking is stopped so that it does not pull against the ordered move.
    // isAtAttackPosition is not set here: melee swings still wait until update finds the target
    // within stoppingDistance.
    if (WaypointFollower* w = GetWaypointFollower()) w->IsStopped(true);
    // The callback lives in this unit (Reset drops it), so `this` is safe,
    // and a capture this small is stored without a heap block.
    MoveTowardsTarget(position, [this](bool reached) {
        if (reached) SetAttackPosition(targetPos);
    });
}

// The position is unused; the call only starts the attack. It may come from both the arrival check
// and the move callback, and the running tests keep that to one attack.
void BaseEnemy::SetAttackPosition(const glm::vec3&) {
    if (!attackCoroutine.running() && !meleeLoop_.running() && !isDead) attackCoroutine = startRoutine(AttackCoroutine());
}

void BaseEnemy::ResetAttack() {
    isAtAttackPosition = false;
    stopRoutine(attackCoroutine);
    stopRoutine(meleeLoop_);
    attackCoroutine.reset();
    meleeLoop_.reset();
}

// A unit that can throw does so first, and its melee loop starts only after 0.5 + 4 = 4.5 s. The
// throw is spent even when there is no target: the animation plays and the cooldown runs.
engine::Routine BaseEnemy::AttackCoroutine() {
    if (shouldThrowPoison && _canThrowPoisonAgain) {
        PlayAttack();
        if (engine::GameObject* target = PoisonTarget()) {
            if (engine::GameObject* inner = innerObject.get()) {
                // The upper body turns to the target, throws, and turns back.
                const engine::Handle<BaseEnemy> self(this);
                // The turn may outlast the unit, so its callback holds a handle and looks the unit
                // up again instead of keeping a bare pointer.
                engine::tweenLookAt(engine::tweens(), inner->transform(), target->transform().position(), kAimSeconds)
                    .setEase(engine::Ease::Linear)
                    .onComplete([self] {
                        if (BaseEnemy* unit = self.get()) unit->AimAndThrow();
                    });
            } else {
                AimAndThrow();
            }
        }
        co_await engine::WaitSeconds{0.5f};
        _canThrowPoisonAgain = false;
        co_await engine::WaitSeconds{kPoisonCooldown};
        _canThrowPoisonAgain = true;
    }
    // The melee loop runs on its own, once: a ranged unit that throws again
    // while it already hits keeps that one loop.
    if (!meleeLoop_.running() && !isDead) meleeLoop_ = startRoutine(MeleeLoop());
}

// Only plays the swings; the damage comes from the clip's event through onAnimationEvent.
engine::Routine BaseEnemy::MeleeLoop() {
    co_await engine::WaitUntil{[this] { return isAtAttackPosition || isDead; }};
    const EnemyData* d = _enemyData.get();
    // The floor of 0.05 s keeps a zero delay in the data from starting a new swing every frame.
    engine::WaitSeconds pause{d ? std::max(0.05f, d->basicAttackDelay) : 1.0f};
    while (!isDead) {
        // The target is looked up before each swing, so the unit turns to the hero once its base
        // is gone. The loop ends when the target cannot be damaged or has no health left.
        engine::GameObject* target = AttackTarget();
        IDamageable* victim = target ? target->getComponentInParent<IDamageable>() : nullptr;
        if (!victim || victim->CurrentHealth() <= 0.0f) break;
        PlayAttack();
        co_await pause;
    }
    if (!isDead) SwitchToIdle();
}

// The base is chosen only within reach; otherwise it is the hero, at whatever distance.
engine::GameObject* BaseEnemy::PoisonTarget() const {
    if (engine::GameObject* base = playerBase.get())
        if (glm::distance(base->transform().position(), transform().position()) <= kHeroReach) return base;
    return Hero();
}

void BaseEnemy::AimAndThrow() {
    // Tested again because this can run after the aiming turn, during which the unit may have died
    // or been switched off. The target is chosen afresh for the same reason.
    if (isDead || dying_ || !gameObject().activeInHierarchy()) return;
    if (engine::GameObject* target = PoisonTarget()) ShootPoison(*target);
    // The upper body waits 0.2 s and then turns back over 0.25 s, so it is level again 0.45 s
    // after the throw.
    if (engine::GameObject* inner = innerObject.get())
        engine::tweenLocalRotation(engine::tweens(), inner->transform(), glm::vec3(0.0f), kAimSeconds)
            .setDelay(kAimBackDelay)
            .setEase(engine::Ease::Linear);
}

void BaseEnemy::ShootPoison(engine::GameObject& player) {
    if (isDead || dying_ || !gameObject().activeInHierarchy()) return;
    // One throw at a time: a new one replaces what is left of the last.
    stopRoutine(poisonRoutine_);
    // The target's position is passed by value: the whole throw lands around the spot held at this
    // moment, even if the target moves on or disappears.
    poisonRoutine_ = startRoutine(ShootPoisonRoutine(player.transform().position()));
}

engine::Routine BaseEnemy::ShootPoisonRoutine(glm::vec3 at) {
    const engine::WaitSeconds betweenBombs{0.0025f};
    const engine::WaitSeconds betweenDrops{0.075f};
    engine::Random& random = engine::gameplayRandom();
    // Evaluated for each shot, so a moving unit launches from where it is now. Without a spawn
    // point the shots leave one unit above its origin.
    const auto launchPoint = [this] {
        const engine::GameObject* from = spawnPoint.get();
        return from ? from->transform().position() : transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
    };
    for (std::int32_t i = 0; i < _poisonBombCount && !poisonObject.empty(); ++i) {
        if (engine::GameObject* bomb = combat_pool::Take(poisonObject)) {
            bomb->transform().setPosition(transform().position() + glm::vec3(0.0f, 1.0f, 0.0f));
            bomb->transform().setRotation(glm::quat(1, 0, 0, 0));
            bomb->setActive(true);
            if (auto* p = bomb->getComponent<PoisonProjectile>())
                p->InitPoisonBomb(launchPoint(), at, *bomb, poisonFallDuration);
        }
        co_await betweenBombs;
    }
    for (int i = 0; i < kPoisonDrops && !poisonDropObject.empty(); ++i) {
        if (engine::GameObject* drop = combat_pool::Take(poisonDropObject)) {
            // Drawn in separate statements because C++ leaves the order of evaluating call
            // arguments open, and the draws should come from the gameplay stream in a fixed order.
            const float dx = random.range(-0.5f, 0.5f);
            const float dz = random.range(-0.5f, 0.5f);
            const glm::vec3 offset(dx, 0.0f, dz);
            drop->transform().setPosition(launchPoint() + offset);
            drop->transform().setLocalScale(glm::vec3(random.range(0.05f, 0.15f)));
            drop->setActive(true);
            if (auto* p = drop->getComponent<PoisonDropObject>())
                p->InitPoisonDrop(launchPoint(), at + offset, *drop, poisonFallDuration);
        }
        co_await betweenDrops;
    }
}

void BaseEnemy::onAnimationEvent(const engine::AnimationEvent& event) {
    // The attack clip marks the moment of the hit with event value 1; other events are ignored.
    if (event.intParameter == 1) DealDamage();
}

void BaseEnemy::DamageHero(float amount) const {
    if (engine::GameObject* hero = Hero())
        if (HealthManager* h = hero->getComponent<HealthManager>()) h->TakeDamage(amount);
}

void BaseEnemy::DealDamage() {
    // The clip can still raise its event after the unit has begun to die, so the state is tested
    // at the moment of the hit.
    if (isDead || dying_ || !gameObject().activeInHierarchy()) return;
    const EnemyData* d = _enemyData.get();
    if (!d) return;
    const float damage = d->GetDamage(LiveProgress::Get());
    // With a base set, the hit goes to the base or to nobody: the hero is not hurt in its place
    // when the base cannot be damaged.
    if (engine::GameObject* base = playerBase.get()) {
        if (IDamageable* victim = base->getComponentInParent<IDamageable>()) victim->TakeDamage(damage);
    } else {
        DamageHero(damage);
    }
}

// Returns false only for the hit that kills; a hit that does nothing returns true.
bool BaseEnemy::TakeDamage(float damage) {
    // A unit already dying (killed without a lethal hit, by its base or the
    // wave manager) takes no more hits: no flash, no second OnDeath.
    if (dying_) return true;
    // The amount really dealt, not the amount asked for, is subtracted, reported to listeners and
    // shown as a number.
    const float dealt = ClampedDamage(damage, _currentHealth);
    _currentHealth -= dealt;
    if (dealt <= 0.0f) return true;
    if (_currentHealth > 0.0f) ShowHealthBar(true);
    UpdateHealthBar();
    const glm::vec3 above = transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
    onTakeDamage_.raise(dealt, above);
    VfxFeedback(dealt, above);
    DamageTint();
    if (_currentHealth <= 0.0f) {
        _currentHealth = 0.0f;
        // Death runs before onDeath_ is raised, so listeners find the health at 0 and the death
        // already handled.
        Death();
        onDeath_.raise();
        return false;
    }
    return true;
}

// The hit flash is a timer the frame reads, not a routine: a routine per
// hit would allocate its frame on every hit of a heavy fight.
void BaseEnemy::DamageTint() {
    ShowMaterial(true);
    // Another hit restarts the flash time instead of adding to it.
    flashLeft_ = flashTime;
}

void BaseEnemy::TickFlash(float dt) {
    // Leaves early when no flash is running, so the normal materials are set once at its end and
    // not every frame.
    if (flashLeft_ <= 0.0f) return;
    flashLeft_ -= dt;
    if (flashLeft_ <= 0.0f) ShowMaterial(false);
}

void BaseEnemy::ShowHealthBar(bool shown) {
    if (engine::GameObject* bar = healthBar.get())
        if (auto* b = bar->getComponent<engine::WorldHealthBar>()) b->shown = shown;
}

// The fill is a share from 0 to 1: 30 of 120 points gives 0.25. A maximum of 0 shows an empty bar
// instead of dividing by zero.
void BaseEnemy::UpdateHealthBar() {
    if (engine::GameObject* bar = healthBar.get())
        if (auto* b = bar->getComponent<engine::WorldHealthBar>())
            b->fill = _maxHealth > 0.0f ? _currentHealth / _maxHealth : 0.0f;
}

// The dying_ test makes repeated calls harmless, so rewards drop once. They drop at once, while
// the rest of the death waits: a unit killed in frame 100 runs its sequence in frame 101 at the
// earliest.
void BaseEnemy::BeginDeath(bool withRewards) {
    if (dying_ || !gameObject().activeInHierarchy()) return;
    dying_ = true;
    if (withRewards) DropRewards();
    ShowHealthBar(false);
    deathWithRewards_ = withRewards;
    // The sequence runs in the next frame's update (see TickTimers).
    deathFrame_ = engine().time().frameCount();
}

void BaseEnemy::RunDeathSequence() {
    deathSequenceRun_ = true;
    engine::tweens().killTarget(gameObject().id());
    // Set before OnEnemyDeath is raised, so listeners already see the unit as dead.
    isDead = true;
    // Nothing attacks from its death sequence.
    stopRoutine(attackCoroutine);
    stopRoutine(meleeLoop_);
    stopRoutine(poisonRoutine_);
    // Ends a spawn fade still running, which would otherwise write the same dissolve amount as the
    // death fade.
    dissolveInLeft_ = 0.0f;
    OnEnemyDeath.raise(*this);
    CombatTally::EnemyDied(gameObject());
    shouldMove = false;
    doMoveTowardsTarget = false;
    if (WaypointFollower* w = GetWaypointFollower()) w->IsStopped(true);
    if (engine::Collider* c = gameObject().getComponent<engine::Collider>()) c->setEnabled(false);
    if (engine::Animator* a = GetAnimator()) a->crossFadeInFixedTime("Die", 0.1f);
    if (engine::GameObject* s = blobShadow.get()) s->setActive(false);
    ShowMaterial(false);
    // The layer timer may still be counting for a unit killed within its first second; TickTimers
    // tests dying_ so that it does not undo this.
    gameObject().setLayer("Default");
    deathClock_ = 0.0f;
    explosionShown_ = false;
    if (deathWithRewards_) EnemyDeadCallback();
}

// The unit's timed looks and its death run on timers its frame advances, not
// on routines and delayed calls: those allocate, and a heavy fight spawns and
// kills many units a second.
void BaseEnemy::TickTimers(float dt) {
    TickFlash(dt);
    if (layerTimer_ > 0.0f) {
        layerTimer_ -= dt;
        // Units join the enemies' layer a second after they appear.
        if (layerTimer_ <= 0.0f && !dying_) gameObject().setLayer("Enemy");
    }
    if (dissolveInLeft_ > 0.0f) {
        dissolveInLeft_ -= dt;
        if (dissolveInLeft_ > 0.0f) {
            // The ease is the fifth power, so the body appears late: with 0.5 s left the amount is
            // 1 - 0.5^5 = 0.97, with 0.1 s left 1 - 0.9^5 = 0.41.
            SetDissolve(1.0f - engine::evaluateEase(engine::Ease::InQuint, 1.0f - dissolveInLeft_ / kDissolveSeconds));
        } else {
            // Set to exactly 0, since the last frame seldom lands on the end of the fade.
            SetDissolve(0.0f);
            if (engine::GameObject* s = blobShadow.get()) s->setActive(true);
        }
    }
    // (Not isDead: a guard sets that itself at its first Death call.)
    if (dying_ && !deathSequenceRun_ && engine().time().frameCount() > deathFrame_) {
        RunDeathSequence();
        return;  // its first frame dead: the clock starts at 0
    }
    if (deathClock_ < 0.0f) return;
    deathClock_ += dt;
    if (!explosionShown_ && deathClock_ >= kExplosionDelay) {
        explosionShown_ = true;
        ShowExplosion();
    }
    // Stays negative through the 0.25 s delay. At the explosion, 0.75 s in, t is 0.5 and the
    // amount only 0.03, so the body is still nearly whole.
    const float t = deathClock_ - kDeathDissolveDelay;
    if (t < 0.0f) return;
    if (t < kDissolveSeconds) {
        SetDissolve(engine::evaluateEase(engine::Ease::InQuint, t / kDissolveSeconds));
        return;
    }
    SetDissolve(1.0f);
    // Stopped before the hand-over, so a later update does not return the unit a second time.
    deathClock_ = -1.0f;
    combat_pool::Pool().ReturnToPool(&gameObject(), 0.0f, [this] { Reset(); });
}

void BaseEnemy::ShowExplosion() {
    if (explosionParticle.empty()) return;
    if (engine::GameObject* fx = combat_pool::Take(explosionParticle)) {
        // Placed before it is switched on, so that an effect which starts on activation starts in
        // the right place.
        fx->transform().setPosition(transform().position());
        fx->setActive(true);
    }
}

// Each reward gives rewardAmount separate items; one the pool cannot supply is skipped without
// drawing random numbers.
void BaseEnemy::DropRewards() {
    const EnemyData* d = _enemyData.get();
    if (!d) return;
    engine::Random& random = engine::gameplayRandom();
    const glm::vec3 at = transform().position();
    for (const Reward& reward : d->rewardList)
        for (std::int32_t i = 0; i < reward.rewardAmount; ++i) {
            engine::GameObject* o = TakeRewardItem(reward);
            if (!o) continue;
            const float dx = random.range(-1.25f, 1.25f);
            const float dz = random.range(-1.25f, 1.25f);
            const float power = random.range(1.5f, 3.5f);
            const float seconds = random.range(0.25f, 0.5f);
            o->transform().setPosition(at);
            Item* item = o->getComponent<Item>();
            // The value is set while the item is still to be activated, so it is in place when the
            // item's own code starts.
            if (item) item->perItemValue = reward.perItemValue;
            o->setActive(true);
            engine::JumpParams jump;
            // The landing point lies in a square of 2.5 by 2.5 units centred on the unit, at the
            // unit's own height.
            jump.end = at + glm::vec3(dx, 0.0f, dz);
            jump.power = power;
            jump.jumps = 1;
            jump.duration = seconds;
            // An object handle is small and plain enough for the callback to
            // keep inside itself (a drop is made for every reward item).
            const engine::ObjectHandle dropped(o);
            static_assert(std::is_trivially_copyable_v<engine::ObjectHandle> && sizeof(engine::ObjectHandle) <= 16);
            // The item is told it was dropped only once it lands. It may be gone by then, so both
            // the object and its Item are looked up again.
            engine::jumpTo(engine::tweens(), o->transform(), jump).onComplete([dropped] {
                if (engine::GameObject* d = dropped.get())
                    if (Item* it = d->getComponent<Item>()) it->OnItemDroppedByEnemy();
            });
        }
}
