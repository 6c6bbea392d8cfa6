/*
 * Runs the payload's life: each frame it turns its barrels, fires them in turn, starts healing and
 * ends timed effects. Trigger entries fill potentialTargets, ChooseNearestTarget picks one entry
 * as nearestTarget, and Fire takes shots from the pool for it. TakeDamage restarts the quiet-spell
 * clocks and leads to Death at zero health, after which camera, explosion, dissolve and lost
 * screen follow one another through callbacks. Revive undoes that chain, so the delayed steps
 * check destroyed_ before they go on. MovePlayerBase clears the fight, then RideTo moves the
 * payload along the track and OnArrived opens it to combat again.
 */
#include "game/combat/player_base.h"

#include <algorithm>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/random.h"
#include "engine/rotation.h"
#include "engine/scene_render/render_tweens.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/combat/camera_follow.h"
#include "game/combat/combat_pool.h"
#include "game/combat/game_layers.h"
#include "game/combat/hero_feedback.h"
#include "game/combat/level_loss.h"
#include "game/combat/projectile.h"
#include "game/core/combat_events.h"
#include "game/core/data/game_database.h"
#include "game/core/game_data.h"
#include "game/core/links/level_flow_link.h"
#include "game/core/live_progress.h"
#include "game/core/targeting.h"
#include "game/world/area.h"
#include "game/world/area_controller.h"
#include "engine/physics/physics_system.h"

namespace {
// Shared by the dissolve tween in OnDeathFocus and the reset in SetDissolve; both have to write
// the same material property or a revive would not bring the payload back into view.
constexpr const char* kDissolveAmount = "_DissolveAmount";
const glm::vec3 kBarOffset{0.0f, 3.0f, 0.0f};

// Climbs the parent chain starting at the object itself, so an object counts as being under
// itself. OnEnemyDeath needs this because the listed target is the object that holds the collider,
// which may be a child of the unit that died.
bool IsUnder(const engine::GameObject& o, const engine::GameObject& root) {
    for (const engine::GameObject* at = &o; at; at = at->parent())
        if (at == &root) return true;
    return false;
}

// Runs `then` once the camera is on `target` (at once without a camera).
void FocusThen(engine::GameObject& target, std::function<void()> then) {
    // The focus taken here is permanent: OnArrived releases it after an ordinary drive.
    if (CameraFollow* camera = CameraFollow::GetInstance()) camera->PermanentFocusOnObject(target, std::move(then));
    else then();
}
}  // namespace

// Binds the header's authored members by name. Run-time state such as currentHealth or
// potentialTargets is left out, so a new authored member needs an entry here as well.
void PlayerBase::describeFields(engine::ComponentFields<PlayerBase>& f) {
    f.field("payloadData", &PlayerBase::payloadData)
        .field("renderers", &PlayerBase::renderers)
        .field("flashTime", &PlayerBase::flashTime)
        .field("explosionPrefab", &PlayerBase::explosionPrefab)
        .field("healthBar", &PlayerBase::healthBar)
        .field("splineAnimate", &PlayerBase::splineAnimate)
        .field("indicator", &PlayerBase::indicator)
        .field("cautionHideDelay", &PlayerBase::cautionHideDelay)
        .field("pbColliders", &PlayerBase::pbColliders)
        .field("smokeParticle", &PlayerBase::smokeParticle)
        .field("topCompartment", &PlayerBase::topCompartment)
        .field("turretTransform", &PlayerBase::turretTransform)
        .field("laserBeam", &PlayerBase::laserBeam)
        .field("guns", &PlayerBase::guns)
        .field("muzzleFlashes", &PlayerBase::muzzleFlashes)
        .field("shootPoints", &PlayerBase::shootPoints)
        .field("projectilePrefab", &PlayerBase::projectilePrefab)
        .field("impactParticlePrefab", &PlayerBase::impactParticlePrefab)
        .field("projectileSpeed", &PlayerBase::projectileSpeed)
        .field("rotationSpeed", &PlayerBase::rotationSpeed)
        .field("animators", &PlayerBase::animators)
        .field("barrelAnimations", &PlayerBase::barrelAnimations)
        .field("shootSound", &PlayerBase::shootSound)
        .field("enemyMoveReposition", &PlayerBase::enemyMoveReposition)
        .field("healParticle", &PlayerBase::healParticle)
        .field("healStartWaitTime", &PlayerBase::healStartWaitTime)
        .field("healDelay", &PlayerBase::healDelay)
        .field("driveSeconds", &PlayerBase::driveSeconds);
}

const PayloadData* PlayerBase::Data() const {
    // Looked up once: the frame reads it for every shot.
    if (!data_) {
        // The component's own payload data wins over the database's. While neither is there data_
        // stays null, so the next call looks again instead of keeping the miss.
        data_ = payloadData.get();
        const GameDatabase* db = GameData::Get();
        if (!data_ && db) data_ = &db->payload();
    }
    return data_;
}

float PlayerBase::MaxHealth() const {
    // Worked out afresh from the live progress on each call, so the maximum can change while
    // currentHealth stays as it is. Without data the payload has 100 health.
    const PayloadData* d = Data();
    return d ? static_cast<float>(d->GetHealth(LiveProgress::Get())) : 100.0f;
}

float PlayerBase::Damage() const {
    // Without data a shot deals 0 damage, though it is still fired.
    const PayloadData* d = Data();
    return d ? d->GetDamage(LiveProgress::Get()) : 0.0f;
}

// ---- life cycle ----------------------------------------------------------

void PlayerBase::awake() {
    // Health is set here rather than in start(), so that it is already full when other components
    // read it after this awake.
    currentHealth = MaxHealth();
    instance = this;
    LevelLoss::NewLevel();
    engine().links().add<PlayerBaseLink>(*this);
    // Read once per awake, unlike MaxHealth and Damage, which ask the live progress on each call.
    if (const PayloadData* d = Data()) healRate = d->GetHealthRegen(LiveProgress::Get());
    if (!splineAnimate) splineAnimate = getComponent<engine::SplineTrackComponent>();
    // An authored list is kept as it is. Otherwise the renderers found in the children are taken,
    // and this must be done before start() records their materials.
    if (renderers.empty()) {
        std::vector<engine::MeshRenderer*> found;
        gameObject().getComponentsInChildren<engine::MeshRenderer>(found, true);
        for (engine::MeshRenderer* r : found) renderers.emplace_back(r);
    }
    // Barrels without an animator of their own get the barrel clips.
    if (animators.empty()) {
        const auto controller = GameData::Controllers().find(barrelAnimations);
        for (const engine::ObjectHandle& g : guns) {
            engine::GameObject* gun = g.get();
            if (!gun) continue;
            engine::Animator* a = gun->getComponent<engine::Animator>();
            // A barrel that already has an animator keeps it. One without gets a new animator only
            // if the named controller was found; otherwise it is left out of the list and plays no
            // clips.
            if (!a && controller) a = &gun->addComponent<engine::Animator>(controller);
            if (a) animators.emplace_back(a);
        }
    }
    // One near-white glowing material serves all renderers during a hit flash. SetDissolve uses it
    // without a null check, so it has to exist before any revive.
    flashMaterial_ = std::make_shared<engine::Material>(
        engine::makeEmissiveMaterial(glm::vec4(1.0f), glm::vec4(0.9f, 0.9f, 0.9f, 1.0f)));
    if (engine::PhysicsSystem* physics = engine::PhysicsSystem::current()) game_layers::Apply(*physics);
}

void PlayerBase::onDestroy() {
    // Another payload may already have claimed the slot in its own awake; clearing it without this
    // test would take away that newer instance.
    if (instance.get() == this) instance = nullptr;
    engine().links().remove<PlayerBaseLink>(*this);
}

// Added and removed in pairs, so that a disabled payload gets no calls and enabling it again does
// not subscribe it twice.
void PlayerBase::onEnable() { CombatEvents::OnEnemyDeath.add(this, &PlayerBase::OnEnemyDeath); }
void PlayerBase::onDisable() { CombatEvents::OnEnemyDeath.remove(this, &PlayerBase::OnEnemyDeath); }

void PlayerBase::start() {
    started_ = true;
    SetUpHealthBar();
    ShowHealthBar(false);  // until the first hit
    if (engine::WaypointIndicator* i = indicator.get()) i->hide();
    // Keeps one entry per renderer, with null for a missing one, because Flash matches the two
    // lists by index. Skipping a missing renderer would give later ones their neighbour's
    // material.
    regularMats.clear();
    for (const auto& r : renderers)
        if (engine::MeshRenderer* m = r.get()) regularMats.push_back(m->sharedMaterial());
        else regularMats.push_back(nullptr);
}

void PlayerBase::SetUpHealthBar() {
    // Brings the bar back into use after OnDeathFocus has emptied the handle. It is filled here
    // but not shown; callers follow up with ShowHealthBar.
    uiHealthObject = healthBar;
    if (engine::WorldHealthBar* bar = uiHealthObject.get()) {
        bar->offset = kBarOffset;
        bar->icon = engine::Icon::None;
        bar->fill = 1.0f;
    }
}

void PlayerBase::ShowHealthBar(bool shown) {
    engine::WorldHealthBar* bar = uiHealthObject.get();
    // After OnDeathFocus the handle is empty, so this return keeps the bar away until
    // SetUpHealthBar runs again.
    if (!bar) return;
    bar->shown = shown;
    const float max = MaxHealth();
    // The fill is refreshed even when hiding the bar. 30 health of 120 gives 0.25, and a maximum
    // of zero gives an empty bar instead of a division by zero.
    bar->fill = max > 0.0f ? currentHealth / max : 0.0f;
}

// ---- each frame ------------------------------------------------------------

void PlayerBase::update() {
    const float dt = engine().time().deltaTime();
    const double now = engine().time().time();
    // Recoil runs on the unscaled clock, so slowed or paused game time does not hold the barrels
    // in it, while the flash below runs on game time. In both, -1 means nothing is pending.
    if (recoilEndsAt_ >= 0.0 && engine().time().unscaledTime() >= recoilEndsAt_) {
        recoilEndsAt_ = -1.0;
        BarrelsTo(kIdle, kIdleFade);
    }
    if (flashEndsAt_ >= 0.0 && now >= flashEndsAt_) {
        flashEndsAt_ = -1.0;
        Flash(false);
    }
    // Shooting: the barrels turn to the target, one fires every
    // fire interval / barrel count.
    if (nearestTarget.get()) TurnBarrels(dt);
    fireRateCounter += dt;
    const PayloadData* d = Data();
    // The rate is the time for one full round of barrels: without data, 1.5 seconds over 3 barrels
    // gives a shot every 0.5 seconds. At least one barrel is assumed to keep the divisor from
    // being zero.
    const float cycle = d ? d->GetFireRate() : 1.5f;
    const std::size_t barrels = std::max<std::size_t>(1, BarrelCount());
    if (fireRateCounter >= cycle / static_cast<float>(barrels)) {
        Fire();
        // Reset whether or not a shot left, so a target that appears between two ticks waits for
        // the next one. The overshoot is dropped too, which means a long frame yields one shot and
        // no burst.
        fireRateCounter = 0.0f;
    }
    // Healing after a quiet spell.
    if (!destroyed_ && currentHealth < MaxHealth() && canHeal && now - currentHealWaitTime >= healStartWaitTime) {
        // Clearing canHeal makes one quiet spell start one healing run; the next hit sets it
        // again. With the default wait of 5 seconds, a hit at 20 starts healing at 25 if no other
        // follows.
        canHeal = false;
        currentHealWaitTime = now;
        StartHealing();
    }
    // The caution marker goes once the payload has been left alone.
    if (!isCautionHidden && now - cautionStartTime > cautionHideDelay) HideCaution();
}

void PlayerBase::TurnBarrels(float dt) {
    const engine::GameObject* target = nearestTarget.get();
    if (!target) return;
    // The share of the remaining turn made this frame. At a speed of 30 and a frame of 0.016
    // seconds it is 0.48, about half the way; from 1/30 of a second on it is clamped to 1 and the
    // gun snaps round without overshooting.
    const float t = std::clamp(dt * rotationSpeed, 0.0f, 1.0f);
    for (const engine::ObjectHandle& g : guns) {
        engine::GameObject* gun = g.get();
        if (!gun) continue;
        glm::vec3 flat = target->transform().position() - gun->transform().position();
        // Height is dropped so that the guns turn about the vertical axis and do not tip towards a
        // target on other ground.
        flat.y = 0.0f;
        // A target straight above or below leaves no direction, and normalising a zero vector
        // would give an invalid rotation.
        if (glm::dot(flat, flat) < 1e-8f) continue;
        const glm::quat look = engine::lookRotation(glm::normalize(flat), glm::vec3(0.0f, 1.0f, 0.0f));
        gun->transform().setRotation(glm::slerp(gun->transform().rotation(), look, t));
    }
}

void PlayerBase::Fire() {
    engine::GameObject* target = nearestTarget.get();
    // The target can stop being targetable without its death event having been handled here. It is
    // replaced on the spot, so the same tick can still fire at the next one.
    if (target && !IsTargetable(*target)) {
        DropTarget();
        target = nearestTarget.get();
    }
    // A fallen or travelling payload holds its fire.
    if (!isActive || !target || destroyed_ || isTravelling) return;
    const std::size_t barrels = BarrelCount();
    if (barrels == 0) return;
    const std::size_t i = static_cast<std::size_t>(currentShootPointIdx) % barrels;
    // Barrel i may lack an animator, shoot point or flash. Each list is checked on its own, so a
    // short one costs that effect and not the shot.
    if (i < animators.size())
        if (engine::Animator* a = animators[i].get()) a->crossFadeInFixedTime(kRecoil, kRecoilFade);
    recoilEndsAt_ = engine().time().unscaledTime() + kRecoilHold;
    if (engine::GameObject* shot = combat_pool::Take(projectilePrefab)) {
        Projectile* projectile = shot->getComponent<Projectile>();
        const engine::GameObject* point = i < shootPoints.size() ? shootPoints[i].get() : nullptr;
        // Falls back from the shoot point to the gun and then to the payload itself, so a shot has
        // a place to start from.
        if (!point) point = i < guns.size() && guns[i].get() ? guns[i].get() : &gameObject();
        if (projectile) {
            projectile->Initialize(projectileSpeed, impactParticlePrefab, Damage(), false);
            hero_feedback::ShootSfx(shootSound);
            if (i < muzzleFlashes.size())
                if (engine::ParticleSystem* flash = muzzleFlashes[i].get()) flash->play();
            // The shot is placed before it is switched on, so it does not show up for a moment
            // where it was last used.
            shot->transform().setPositionAndRotation(point->transform().position(), point->transform().rotation());
            shot->setActive(true);
            projectile->SetTarget(target, true);
            ++shotsFired;
        } else {
            // A template without a Projectile cannot be fired, so the object goes back to the pool
            // instead of being left out of it.
            combat_pool::Return(shot);
        }
    }
    // Moves on even if no shot came out of the pool. With 3 barrels the order is 0, 1, 2, 0.
    currentShootPointIdx = static_cast<std::int32_t>((i + 1) % barrels);
}

void PlayerBase::BarrelsTo(std::int32_t stateHash, float seconds) {
    for (const auto& h : animators)
        if (engine::Animator* a = h.get()) a->crossFadeInFixedTime(stateHash, seconds);
}

// ---- targets ---------------------------------------------------------------

void PlayerBase::onTriggerEnter(engine::Collider& other) {
    // Sends the arriving unit to an attack position and lists it as a target. A new choice is made
    // only when there is no current target, so a nearer newcomer does not draw fire away from the
    // one being shot at.
    engine::GameObject& o = other.gameObject();
    IEnemy* enemy = o.getComponentInParent<IEnemy>(true);
    if (!enemy || !IsTargetable(o)) return;
    if (auto* taker = o.getComponentInParent<IAttackPositionTaker>(true); taker && taker->TakesAttackPosition())
        taker->GoToAttackPosition(GetRandomAttackPositionForEnemies());
    const engine::ObjectHandle h(o);
    if (std::find(potentialTargets.begin(), potentialTargets.end(), h) == potentialTargets.end())
        potentialTargets.push_back(h);
    if (!nearestTarget.get()) {
        isActive = false;
        BarrelsTo(kIdle, kIdleFade);
        ChooseNearestTarget();
    }
}

void PlayerBase::OnEnemyDeath(engine::GameObject& unit) {
    // Removes the entries that belong to the dead unit, along with those whose object is gone.
    // This comes before the new choice below, which could otherwise pick the same unit again.
    std::erase_if(potentialTargets, [&unit](const engine::ObjectHandle& h) {
        const engine::GameObject* o = h.get();
        return !o || IsUnder(*o, unit);
    });
    if (const engine::GameObject* t = nearestTarget.get(); t && IsUnder(*t, unit)) {
        isActive = false;
        BarrelsTo(kIdle, kIdleFade);
        nearestTarget = engine::ObjectHandle();
        ChooseNearestTarget();
    }
}

void PlayerBase::DropTarget() {
    nearestTarget = engine::ObjectHandle();
    isActive = false;
    ChooseNearestTarget();
}

void PlayerBase::ChooseNearestTarget() {
    // Stale entries are cleared first, and the loop below relies on it: it uses h.get() without a
    // null check.
    std::erase_if(potentialTargets, [](const engine::ObjectHandle& h) {
        const engine::GameObject* o = h.get();
        return !o || !IsTargetable(*o);
    });
    if (potentialTargets.empty()) {
        isActive = false;
        nearestTarget = engine::ObjectHandle();
        return;
    }
    float best = std::numeric_limits<float>::max();
    const glm::vec3 at = transform().position();
    for (const engine::ObjectHandle& h : potentialTargets) {
        const float d = glm::distance(h.get()->transform().position(), at);
        if (d < best) {  // strictly nearer: the earlier entry wins a tie
            best = d;
            nearestTarget = h;
        }
    }
    // A fallen payload may still keep a target, but it is not set active for it. Revive works
    // isActive out again from that target.
    isActive = !destroyed_;
}

glm::vec3 PlayerBase::GetRandomAttackPositionForEnemies() const {
    // An empty list or a missing position object gives the payload's own position, so callers get
    // a usable point either way.
    if (enemyMoveReposition.empty()) return transform().position();
    const int i = engine::gameplayRandom().range(0, static_cast<int>(enemyMoveReposition.size()));
    const engine::GameObject* p = enemyMoveReposition[static_cast<std::size_t>(i)].get();
    return p ? p->transform().position() : transform().position();
}

// ---- damage ----------------------------------------------------------------

bool PlayerBase::TakeDamage(float damage) {
    // Returns false for the hit that brings the payload down and true otherwise. A hit that deals
    // nothing leaves here early, so it does not show the bar, restart the clocks or raise events.
    const float dealt = ClampedDamage(damage, currentHealth);
    currentHealth -= dealt;
    if (dealt <= 0.0f) return true;
    ShowHealthBar(true);
    const double now = engine().time().time();
    // Both waits start over with each hit: healing by default 5 seconds after the last one, hiding
    // the caution marker after 7.
    cautionStartTime = currentHealWaitTime = now;
    canHeal = true;
    // A hit breaks off a healing run in progress; canHeal, set just above, lets update() start a
    // new one after the next quiet spell.
    stopRoutine(regenCoroutine);
    regenCoroutine.reset();
    if (engine::ParticleSystem* p = healParticle.get()) p->stop();
    ShowCaution();
    onTakeDamage_.raise(dealt, transform().position() + glm::vec3(0.0f, 1.0f, 0.0f));
    Flash(true);
    flashEndsAt_ = now + flashTime;
    if (currentHealth <= 0.0f) {
        currentHealth = 0.0f;
        // Death() comes before the event, so listeners to onDeath_ already find IsDestroyed()
        // true.
        Death();
        onDeath_.raise();
        return false;
    }
    return true;
}

void PlayerBase::ShowCaution() {
    isCautionHidden = false;
    engine::WaypointIndicator* i = indicator.get();
    // While the marker is up, further hits end here, so the level flow hears of an attack once and
    // not at every hit.
    if (!i || i->isShown()) return;
    i->show();
    // The beat starts a moment later, as the marker settles in.
    after(0.1f, [marker = engine::Handle<engine::WaypointIndicator>(i)] {
        // The marker may have been hidden or destroyed within the 0.1 seconds, so it is looked up
        // and tested again.
        if (engine::WaypointIndicator* m = marker.get(); m && m->isShown()) m->startPulse();
    });
    if (LevelFlowLink* flow = engine::findLink<LevelFlowLink>()) flow->OnPlayerBaseAttack();
}

void PlayerBase::HideCaution() {
    isCautionHidden = true;
    if (engine::WaypointIndicator* i = indicator.get()) {
        i->stopPulse();
        i->hide();
    }
    if (LevelFlowLink* flow = engine::findLink<LevelFlowLink>()) flow->OnPlayerBaseAttackEnd();
}

void PlayerBase::Flash(bool on) {
    // Relies on start() having filled regularMats in the same order as renderers.
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        engine::MeshRenderer* r = renderers[i].get();
        if (!r) continue;
        if (on) r->setMaterial(flashMaterial_);
        else if (i < regularMats.size() && regularMats[i]) r->setMaterial(regularMats[i]);
    }
}

void PlayerBase::SetDissolve(float amount) {
    // An amount of 0 is the whole payload and 1 the fully dissolved one. The flash material is set
    // as well, so that both looks agree.
    for (const auto& m : regularMats)
        if (m) m->setFloat(kDissolveAmount, amount);
    flashMaterial_->setFloat(kDissolveAmount, amount);
}

// ---- healing ---------------------------------------------------------------

void PlayerBase::UpdateHealWaitTime() { currentHealWaitTime = engine().time().time(); }

void PlayerBase::StartHealing() {
    // Stops a run still going, so that two never add health side by side.
    stopRoutine(regenCoroutine);
    regenCoroutine = startRoutine(HealRoutine());
}

engine::Routine PlayerBase::HealRoutine() {
    engine::WaitSeconds pause{healDelay};
    if (currentHealth < MaxHealth())
        if (engine::ParticleSystem* p = healParticle.get()) p->play();
    while (!destroyed_ && currentHealth < MaxHealth()) {
        // The first step comes at once, the others healDelay apart. From 40 of 100 with a rate of
        // 25, health goes 65, 90, then 100 by the clamp; the bar is hidden one more pause later.
        currentHealth = std::clamp(currentHealth + healRate, 0.0f, MaxHealth());
        if (engine::WorldHealthBar* bar = uiHealthObject.get()) bar->fill = currentHealth / MaxHealth();
        co_await pause;
    }
    regenCoroutine.reset();
    ShowHealthBar(false);
    if (engine::ParticleSystem* p = healParticle.get()) p->stop();
}

// ---- the fall and the revive ---------------------------------------------

void PlayerBase::Death() {
    // Set before anything else, as firing, healing and the delayed steps of the fall test it.
    destroyed_ = true;
    canHeal = false;
    currentHealWaitTime = engine().time().time();
    stopRoutine(regenCoroutine);
    regenCoroutine.reset();
    isActive = false;
    LevelLoss::SetPayloadDown(true);
    engine::Handle<PlayerBase> self(this);
    // The camera may arrive after the payload has been destroyed, so the callback holds a handle
    // and not a bare pointer. Without a camera it runs at once, inside Death().
    const auto arrived = [self] {
        if (PlayerBase* p = self.get()) p->OnDeathFocus();
    };
    if (CameraFollow* camera = CameraFollow::GetInstance())
        camera->FocusOnObject(gameObject(), kDeathFocusSeconds, arrived, nullptr);
    else
        arrived();
}

void PlayerBase::OnDeathFocus() {
    if (!destroyed_) return;  // revived meanwhile
    if (engine::GameObject* blast = combat_pool::Take(explosionPrefab)) {
        blast->transform().setPosition(transform().position() + glm::vec3(0.0f, 2.0f, 0.0f));
        blast->setActive(true);
    }
    hero_feedback::Sfx(Sound::PlayerBaseDestroy);
    hero_feedback::CameraShake(0.15f, 2.0f, 10, 90.0f);
    canHeal = false;
    HideCaution();
    // The bar is put away: nothing shows it until the payload stands again.
    if (engine::WorldHealthBar* bar = uiHealthObject.get()) bar->shown = false;
    // From here on ShowHealthBar does nothing, until SetUpHealthBar in a revive or a drive sets
    // the handle again.
    uiHealthObject = engine::Handle<engine::WorldHealthBar>();
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    // The tweens carry the object's id, which Revive uses to stop them. The ease starts slowly, so
    // most of the dissolve falls late in the second.
    for (const auto& m : regularMats)
        if (m) engine::tweenMaterialFloat(tweens, m, kDissolveAmount, 1.0f, kDissolveSeconds, gameObject().id()).setEase(engine::Ease::InQuint);
    engine::Handle<PlayerBase> self(this);
    after(kDissolveSeconds, [self] {
        // A revive during the dissolve clears destroyed_, and then no lost screen opens.
        if (PlayerBase* p = self.get(); p && p->destroyed_) p->ShowLostPopup();
    });
}

void PlayerBase::ShowLostPopup() {
    LevelLoss::Report();
    OnLevelFailedAction.raise();
}

void PlayerBase::Revive() {
    // The dissolve tweens must stop before the amount is reset, or a running one would write over
    // the 0 on its next step.
    engine::TweenSystem::of(engine()).killTarget(gameObject().id());
    SetDissolve(0.0f);
    Flash(false);
    // Cleared before the rest is set up; a camera callback still on its way then returns early in
    // OnDeathFocus.
    destroyed_ = false;
    currentHealth = MaxHealth();
    SetUpHealthBar();  // the same bar as before, in use again
    ShowHealthBar(false);
    if (engine::WaypointIndicator* i = indicator.get(); i && i->isShown()) {
        i->stopPulse();
        i->hide();
    }
    isCautionHidden = true;
    // A target kept through the fall is taken up again. Without one, the next unit to enter the
    // range leads to a new choice.
    isActive = nearestTarget.get() != nullptr;
    LevelLoss::SetPayloadDown(false);
    OnPlayerBaseRevive.raise();
}

void PlayerBase::OnBossAttacked() {
    engine::ShakeParams shake;
    shake.duration = 0.5f;
    shake.strength = glm::vec3(0.1f);
    shake.vibrato = 5;
    shake.randomness = 15.0f;
    shake.fadeOut = false;
    engine::shakeScale(engine::TweenSystem::of(engine()), transform(), shake);
}

// ---- the track -----------------------------------------------------------

bool PlayerBase::IsDriving() const { return engine::TweenSystem::of(engine()).isActive(ride_); }

void PlayerBase::ResetPlayerBase(float trackPosition) {
    // A quick jump and not a journey: colliders, targets and health stay as they are, and
    // OnArrived is not called.
    isCautionHidden = true;
    RideTo(trackPosition, kJumpSeconds, false);
}

void PlayerBase::MovePlayerBase(float trackPosition) {
    // Holds fire in Fire() until OnArrived clears it. With the colliders off and the target list
    // emptied as well, the fight does not go on during the drive.
    isTravelling = true;
    for (const auto& c : pbColliders)
        if (engine::Collider* collider = c.get()) collider->setEnabled(false);
    nearestTarget = engine::ObjectHandle();
    potentialTargets.clear();
    isActive = false;
    // Each drive starts with full health, and the bar is hidden again until the next hit.
    currentHealth = MaxHealth();
    SetUpHealthBar();
    ShowHealthBar(false);
    // The identity rotation points the guns straight ahead relative to their parents.
    for (const engine::ObjectHandle& g : guns)
        if (engine::GameObject* gun = g.get()) gun->transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    BarrelsTo(kIdle, kIdleFade);
    engine::Handle<PlayerBase> self(this);
    FocusThen(gameObject(), [self, trackPosition] {
        PlayerBase* p = self.get();
        if (!p) return;
        if (engine::ParticleSystem* smoke = p->smokeParticle.get()) smoke->play();
        p->RideTo(trackPosition, p->driveSeconds, true);
    });
}

void PlayerBase::RideTo(float trackPosition, float seconds, bool travel) {
    engine::SplineTrackComponent* track = splineAnimate.get();
    if (!track) {
        // Without a track there is nothing to ride, but a drive must still count as arrived, or
        // isTravelling would stay set and the colliders off.
        if (travel) OnArrived();
        return;
    }
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    // An earlier ride is ended first, so that two tweens do not write the track time in turn.
    tweens.kill(ride_);
    engine::Handle<engine::SplineTrackComponent> rider(track);
    engine::Handle<PlayerBase> self(this);
    // Moves from the current normalised time to that of the stop: position 6 on an animation
    // lasting 8 gives 0.75. The track is held by handle, since it can go away during the ride.
    auto tween = tweens.to<float>([rider] { return rider ? rider->animation.normalizedTime() : 0.0f; },
                                  [rider](const float& t) {
                                      if (engine::SplineTrackComponent* r = rider.get()) r->animation.setNormalizedTime(t);
                                  },
                                  NormalizedTimeOf(trackPosition, track->animation), seconds);
    // Not the object's own target: a fall's tween kill must not stop the ride.
    if (travel)
        tween.onComplete([self] {
            if (PlayerBase* p = self.get()) p->OnArrived();
        });
    ride_ = tween.handle();
}

void PlayerBase::OnArrived() {
    isTravelling = false;
    for (const auto& c : pbColliders)
        if (engine::Collider* collider = c.get()) collider->setEnabled(true);
    HideCaution();
    if (engine::ParticleSystem* smoke = smokeParticle.get()) smoke->stop();
    const AreaController* areas = AreaController::GetInstance();
    const Area* won = areas ? areas->GetCurrentUnlockedArea() : nullptr;
    // Area ids are compared as counting from 0: with 5 areas, id 4 gives 5 >= 5 and is the last.
    // Without an area controller or unlocked area it counts as an ordinary stop.
    const bool last = won && areas && won->ID() + 1 >= static_cast<std::int32_t>(areas->AllAreas().size());
    // An ordinary stop gives the camera back. At the last one the focus stays on the payload for
    // the closing scene.
    if (!last) {
        if (CameraFollow* camera = CameraFollow::GetInstance()) camera->RemovePermanentFocusOnObject();
        return;
    }
    engine::Handle<PlayerBase> self(this);
    after(kWorldEndDelay, [self] {
        if (PlayerBase* p = self.get()) p->OnReachedWorldEnd();
    });
}

void PlayerBase::OnReachedWorldEnd() {
    // The turret is switched on before the hatch opens, so it is there when its rise begins.
    if (engine::GameObject* turret = turretTransform.get()) turret->setActive(true);
    CameraFollow* camera = CameraFollow::GetInstance();
    if (camera) camera->SetEndSeqProperty();
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    engine::Handle<PlayerBase> self(this);
    // Last link of the chain hatch, turret, beam: with both parts present it runs after two tweens
    // of 0.35 seconds. A missing part is skipped, so the beam still starts.
    const auto raised = [self] {
        PlayerBase* p = self.get();
        if (!p) return;
        hero_feedback::Sfx(Sound::PowerDraw);
        if (CameraFollow* c = CameraFollow::GetInstance()) {
            c->SetZoomInOut(60.0f, 3.0f);
            c->DoCameraShake(3.5f, 0.7f, 8, 90.0f);
        }
        if (engine::ParticleSystem* beam = p->laserBeam.get()) beam->play();
    };
    engine::GameObject* hatch = topCompartment.get();
    engine::GameObject* turret = turretTransform.get();
    // Holds the turret by handle, because it may be gone by the time the hatch has opened.
    const auto raiseTurret = [raised, turret = engine::ObjectHandle(turret)] {
        engine::GameObject* t = turret.get();
        if (!t) return raised();
        engine::tweenPositionAxis(engine::tweens(), t->transform(), engine::Axis::Y, 1.0f, 0.35f, true)
            .setEase(engine::Ease::OutQuint)
            .onComplete(raised);
    };
    if (hatch)
        engine::tweenLocalRotation(tweens, hatch->transform(), glm::vec3(0.0f, 0.0f, 135.0f), 0.35f)
            .setEase(engine::Ease::OutQuint)
            .onComplete(raiseTurret);
    else
        raiseTurret();
    // Timed apart from the tweens above and on the real clock: the shot comes 4 seconds after this
    // call and OnMotherBaseShot another 1.5 later, 5.5 in total. Lengthening the hatch or turret
    // tweens does not move it.
    after(4.0f, [self] {
        if (!self.get()) return;
        hero_feedback::Sfx(Sound::LaserShot);
        if (CameraFollow* c = CameraFollow::GetInstance()) {
            c->SetZoomInOut(75.0f, 1.5f);
            c->DoCameraShake(4.5f, 0.3f, 7, 90.0f);
        }
        if (PlayerBase* p = self.get())
            p->after(1.5f, [] {
                if (AreaController* areas = AreaController::GetInstance()) areas->OnMotherBaseShot();
            }, engine::TimeKind::Real);
    }, engine::TimeKind::Real);
}
