/*
 * Keeps the hero's health: damage, death, healing, poison ticks, enemy touches with knock-back,
 * and the reset for a respawn. Touches and poison both go through TakeDamage, and the hit that
 * empties the health runs Die, which stops the routines, freezes movement and switches the
 * colliders off until ResetState brings them back. Healing and poison are routines that exclude
 * each other, since starting one stops the other. The isDead flag blocks healing, poison and
 * touches, so it has to be cleared before any of them works again.
 */
#include "game/combat/health_manager.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "game/combat/animation_controller.h"
#include "game/combat/hero_feedback.h"
#include "game/combat/level_loss.h"
#include "game/core/combat_events.h"
#include "game/combat/ui_health_bar.h"
#include "game/combat/movement_controller.h"
#include "game/combat/player.h"
#include "game/combat/shoot_controller.h"
#include "game/core/live_progress.h"

namespace {
// This name is the key by which cancelInvoke finds the pending call.
constexpr const char* kShowHealthBars = "ShowHealthBarsWithDelay";
constexpr float kShowHealthBarsDelay = 0.25f;
}  // namespace

namespace {
constexpr float kKnockbackSeconds = 0.25f;
constexpr float kTouchDamageToHero = 5.0f;
}  // namespace

void HealthManager::visitHandles(engine::HandleVisitor& v) {
    engine::visitAll(v, healThObject, healParticle, animationController, movementController, shootController, rb, player);
    engine::visitAll(v, colliders);
    engine::visitAll(v, switchedOffAtDeath);
}

void HealthManager::awake() {
    animationController = getComponent<AnimationController>();
    movementController = getComponent<MovementController>();
    shootController = getComponent<ShootController>();
    rb = getComponent<engine::Rigidbody>();
    player = getComponent<Player>();
}

void HealthManager::start() {
    // GetHealRate supplies the wait before healing begins, not the amount per tick; that amount is
    // healRate in SetProperties.
    if (const Player* p = player.get(); p && p->PlayerDataSO()) healDelay = p->PlayerDataSO()->GetHealRate(LiveProgress::Get());
    SetHealthBarShown(false);
}

void HealthManager::onEnable() { CombatEvents::AllWaveCompleted.add(this, &HealthManager::OnAllWavesCompleted); }
void HealthManager::onDisable() { CombatEvents::AllWaveCompleted.remove(this, &HealthManager::OnAllWavesCompleted); }

void HealthManager::SetHealthBarShown(bool shown) {
    engine::GameObject* bar = healThObject.get();
    if (!bar) return;
    bar->setActive(shown);
    // The bar follows the hero's health on its own, from above its head.
    if (UIHealthBar* view = bar->getComponent<UIHealthBar>(); view && shown)
        view->SetupUI(gameObject(), view->offset, engine::Icon::None);
}

// Refills the health as well as setting the maximum, so a call in mid-fight heals fully. It does
// not undo what Die switched off; ResetState does that.
void HealthManager::SetProperties(float maxHealth, float healRate) {
    _maxHealth = _currentHealth = maxHealth;
    healAmount = healRate;
    isDead = false;
}

// Returns false only for the hit that kills. With 8 health left, a hit of 5 leaves 3 and returns
// true; another empties it, so listeners get onTakeDamage_ first, then Die runs, then onDeath_ is
// raised.
bool HealthManager::TakeDamage(float damage) {
    const float dealt = ClampedDamage(damage, _currentHealth);
    _currentHealth -= dealt;
    if (!isDead) SetHealthBarShown(true);
    if (dealt <= 0.0f) return true;
    onTakeDamage_.raise(dealt, transform().position());
    if (_currentHealth <= 0.0f) {
        _currentHealth = 0.0f;
        Die();
        onDeath_.raise();
        return false;
    }
    return true;
}

void HealthManager::Die() {
    isDead = true;
    // ResetState leaves this count alone, so it adds up over respawns.
    ++deaths;
    StopHealing();
    StopDamageOverTime();
    // A knock-back must not unlock the corpse when it ends.
    stopRoutine(knockbackCoroutine);
    knockbackCoroutine.reset();
    if (Player* p = player.get()) p->OnPlayerDead();
    hero_feedback::Sfx(Sound::PlayerDeath);
    SetHealthBarShown(false);
    if (MovementController* move = movementController.get()) move->SetStopMoving(true);
    if (AnimationController* anim = animationController.get()) {
        // The death state goes in before the lock; ResetState works the other way round and lifts
        // the lock before asking for idle.
        anim->SetPlayerState(PlayerState::death);
        anim->deathLocked = true;
    }
    if (ShootController* shooter = shootController.get()) shooter->SetIsActive(false);
    // Every collider of the hero goes off; the respawn switches on exactly these.
    switchedOffAtDeath.clear();
    // Two sources are merged: colliders on this object and its children, and the authored list,
    // which may name others. The search keeps one found in both from being added twice.
    std::vector<engine::Collider*> all;
    gameObject().getComponentsInChildren<engine::Collider>(all);
    for (const auto& listed : colliders)
        if (engine::Collider* c = listed.get(); c && std::find(all.begin(), all.end(), c) == all.end()) all.push_back(c);
    for (engine::Collider* c : all) {
        // A collider that was already off is not recorded, so the respawn leaves it off.
        if (!c->enabled()) continue;
        switchedOffAtDeath.emplace_back(c);
        c->setEnabled(false);
    }
    SetVelocity(glm::vec3(0.0f));
    hero_feedback::CameraShake(0.3f, 0.4f, 10, 90.0f);
    hero_feedback::HapticMedium();
    // The lost screen, unless the payload's fall has opened it already.
    LevelLoss::Report();
}

void HealthManager::Heal(float amount) {
    if (isDead) return;
    _currentHealth = std::clamp(_currentHealth + amount, 0.0f, _maxHealth);
}

void HealthManager::StartHealing(bool /*canPlaySfx*/) {
    if (isDead) return;
    StopDamageOverTime();
    // A repeated call starts the routine afresh, so the full healDelay has to pass again. A touch
    // taken in safety postpones healing this way.
    stopRoutine(regenCoroutine);
    regenCoroutine = startRoutine(HealOverTime());
}

void HealthManager::StopHealing() {
    if (engine::GameObject* particle = healParticle.get()) particle->setActive(false);
    stopRoutine(regenCoroutine);
    regenCoroutine.reset();
}

void HealthManager::TakeDamageOverTime() {
    if (isDead) return;
    StopHealing();
    // A poison routine already running is left alone, so repeated calls do not restart its opening
    // delay.
    if (!damageCoroutine.running()) damageCoroutine = startRoutine(ApplyDamageOverTime());
}

void HealthManager::StopDamageOverTime() {
    hero_feedback::PoisonedSfx(false);
    stopRoutine(damageCoroutine);
    damageCoroutine.reset();
}

engine::Routine HealthManager::HealOverTime() {
    co_await engine::WaitSeconds{healDelay};
    if (_currentHealth < _maxHealth) {
        if (engine::GameObject* particle = healParticle.get()) particle->setActive(true);
    }
    // With a maximum of 100, health 92 and healAmount 5, the ticks give 97, then 102 cut to 100 by
    // Heal; after one more wait the loop ends and the bar is hidden.
    while (_currentHealth < _maxHealth) {
        Heal(healAmount);
        co_await engine::WaitSeconds{healInterval};
    }
    SetHealthBarShown(false);
    if (engine::GameObject* particle = healParticle.get()) particle->setActive(false);
}

engine::Routine HealthManager::ApplyDamageOverTime() {
    co_await engine::WaitSeconds{toxicDamageStartTimer};
    hero_feedback::PoisonedSfx(true);
    while (!isDead) {
        TakeDamage(toxicDamage);
        co_await engine::WaitSeconds{toxicDamageInterval};
    }
}

void HealthManager::onCollisionEnter(engine::Collider& other) {
    if ((enemyCollisionLayer & (1u << static_cast<unsigned>(other.gameObject().layer()))) == 0) return;
    OnEnemyTouch(other.gameObject());
}

void HealthManager::OnEnemyTouch(engine::GameObject& other) {
    if (isDead || !canDoCollisionDamage) return;
    // Closed at once and reopened by the timer, so touches by other enemies within the cooldown do
    // nothing to either side.
    canDoCollisionDamage = false;
    after(cooldownTimeForCollsiion, [this] { canDoCollisionDamage = true; });
    glm::vec3 d = transform().position() - other.transform().position();
    // Points from the enemy to the hero. An offset of (3, 0, 4) has length 5 and becomes (0.6, 0,
    // 0.8); identical positions give zero, since normalizing a zero vector would divide by zero.
    d = glm::length(d) > 0.0f ? glm::normalize(d) : glm::vec3(0.0f);
    stopRoutine(knockbackCoroutine);
    // Started before the damage below, so that on a lethal touch Die finds this routine and stops
    // it.
    knockbackCoroutine = startRoutine(ApplyKnockBack({d.x * knockbackForce, 0.0f, d.z * knockbackForce}, kKnockbackSeconds));
    hero_feedback::CameraShake(0.05f, 0.165f, 1, 90.0f);
    hero_feedback::Sfx(Sound::PlayerHit);
    hero_feedback::HapticMedium();
    // The search includes parents, as the collider may sit on a child of the unit. Bosses take no
    // touch damage.
    if (IDamageable* enemy = other.getComponentInParent<IDamageable>(true); enemy && !other.getComponentInParent<IBoss>(true))
        enemy->TakeDamage(static_cast<float>(damageAppliedToEnemy));
    Player* p = player.get();
    if (p && p->IsForceFieldActive()) p->ApplyForceFieldPenalty();
    else TakeDamage(kTouchDamageToHero);
    if (!isDead && p && p->GetSafetyFlag()) StartHealing(true);
}

engine::Routine HealthManager::ApplyKnockBack(glm::vec3 force, float duration) {
    MovementController* move = movementController.get();
    if (move) {
        move->SetStopMoving(true);
        move->SetMovementVectorZero();
    }
    SetVelocity(force);
    co_await engine::NextPhysicsStep{};
    float elapsed = 0.0f;
    // Read after a physics step, so with a controller the fade starts from the velocity the body
    // has by then, not from the one requested.
    const glm::vec3 startVelocity = move ? move->BodyVelocity() : force;
    while (elapsed < duration) {
        // Fades linearly to a stop: with a duration of 0.25, at elapsed 0.1 the factor is 1 - 0.4
        // = 0.6.
        SetVelocity(startVelocity * (1.0f - std::clamp(elapsed / duration, 0.0f, 1.0f)));
        elapsed += engine().time().fixedDeltaTime();
        co_await engine::NextPhysicsStep{};
    }
    SetVelocity(glm::vec3(0.0f));
    if (move && !isDead) move->SetStopMoving(false);
}

void HealthManager::SetVelocity(glm::vec3 velocity) {
    if (MovementController* move = movementController.get()) move->SetBodyVelocity(velocity);
    else if (engine::Rigidbody* body = rb.get()) body->setVelocity(velocity);
}

void HealthManager::StopEveryRoutine() {
    stopAllRoutines();
    damageCoroutine.reset();
    regenCoroutine.reset();
    knockbackCoroutine.reset();
    hero_feedback::PoisonedSfx(false);
    // What the stopped routines would have undone themselves.
    canDoCollisionDamage = true;
    // A dead hero stays locked; Die froze it on purpose.
    if (!isDead)
        if (MovementController* move = movementController.get()) move->SetStopMoving(false);
}

void HealthManager::ResetState() {
    // Cleared first, so that StopEveryRoutine treats the hero as alive and gives movement back.
    isDead = false;
    StopEveryRoutine();
    if (engine::GameObject* particle = healParticle.get()) particle->setActive(false);
    _currentHealth = _maxHealth;
    if (AnimationController* anim = animationController.get()) {
        anim->deathLocked = false;
        anim->SetPlayerState(PlayerState::idle);
    }
    for (const auto& handle : switchedOffAtDeath)
        if (engine::Collider* c = handle.get()) c->setEnabled(true);
    switchedOffAtDeath.clear();
    if (MovementController* move = movementController.get()) {
        move->SetStopMoving(false);
        move->ResetInput();
    }
    if (ShootController* shooter = shootController.get()) {
        shooter->SetIsActive(true);
        shooter->ResetShootController();
    }
    SetHealthBarShown(false);
}

void HealthManager::OnAllWavesCompleted() {
    StopEveryRoutine();
    // A dead hero is not refilled here; that is left to ResetState.
    if (!isDead) _currentHealth = _maxHealth;
    if (MovementController* move = movementController.get()) move->ResetInput();
}

void HealthManager::DisableHealthUI() { SetHealthBarShown(false); }

void HealthManager::OnPopupEnabled() {
    // Drops a reveal still waiting from a popup closed less than 0.25 seconds ago, which would
    // otherwise show the bars over this one.
    cancelInvoke(kShowHealthBars);
    UIHealthBar::canvasShown = false;
}

void HealthManager::OnPopupDisabled() {
    cancelInvoke(kShowHealthBars);
    // Counted in real time, so a slowed or paused game clock does not hold the bars back. The flag
    // is static and so shared by all UIHealthBar objects.
    invoke(kShowHealthBars, kShowHealthBarsDelay, [] { UIHealthBar::canvasShown = true; }, engine::TimeKind::Real);
}
