/*
 * Runs a turret from landing through firing to upgrades. Trigger enter and exit keep a list of
 * accepted enemy colliders, and the nearest live one becomes the target that the per-frame step
 * turns to and shoots at with pooled projectiles. The current level selects the stats, model, gun
 * and shoot points, so a level change also has to refresh the detection radius and the head that
 * turns. Setup must come first, since landing and restoring read the spawn data stored there; both
 * end by making the turret active. Fight notices only switch the separate suspended flag.
 */
#include "game/combat/turret.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/rotation.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/combat/combat_pool.h"
#include "game/combat/hero_feedback.h"
#include "game/combat/inferno_turret.h"
#include "game/combat/turret_kinds.h"
#include "game/combat/level_loss.h"
#include "game/combat/player.h"
#include "game/combat/player_base.h"
#include "game/combat/projectile.h"
#include "game/core/combat_events.h"
#include "game/core/damageable.h"
#include "game/core/targeting.h"
#include "game/core/game_data.h"
#include "game/services/audio_manager.h"
#include "game/world/turret_upgrade_controller.h"

namespace {
const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

// A stat as the attribute window shows it: plain, without trailing zeros.
std::string PlainNumber(float value) {
    // The %g format keeps six significant digits and drops trailing zeros: 1.50 becomes "1.5" and
    // 2.0 becomes "2", while 1234567 would turn into "1.23457e+06".
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}
}  // namespace

bool IsLiveTurretTarget(const engine::GameObject& target) { return IsTargetable(target); }

// Each kind registers the shared fields under its own type T, though the members all belong to
// Turret. The quoted names are separate from the C++ names, so renaming a member leaves its
// authored key as it is, odd spellings included.
template <class T> void Turret::describeTurretFields(engine::ComponentFields<T>& f) {
    f.field("levelWiseTurretData", &Turret::levelWiseTurretData)
        .field("controllerName", &Turret::controllerName)
        .field("audioSource", &Turret::audioSource)
        .field("shootSound", &Turret::shootSound)
        .field("volumn", &Turret::volumn)
        .field("shootAngleThreshold", &Turret::shootAngleThreshold)
        .field("rotationSpeedTowardsTarget", &Turret::rotationSpeedTowardsTarget)
        .field("turretUpgradeController", &Turret::turretUpgradeController)
        .field("sphereCollider", &Turret::sphereCollider)
        .field("unlockParticles", &Turret::unlockParticles)
        .field("upgradeParticles", &Turret::upgradeParticles)
        .field("targetableEnemies", &Turret::targetableEnemies)
        .field("projectilePrefab", &Turret::projectilePrefab)
        .field("impactParticlePrefab", &Turret::impactParticlePrefab)
        .field("projectileSpeed", &Turret::projectileSpeed)
        .field("arrow", &Turret::arrow)
        .field("attributeWindowParent", &Turret::attributeWindowParent)
        .field("attributeWindow", &Turret::attributeWindow)
        .field("fireRateAttributeText", &Turret::fireRateAttributeText)
        .field("damageAttributeText", &Turret::damageAttributeText)
        .field("rangeAttributeText", &Turret::rangeAttributeText);
}
// The header only declares the template and its body lives here, so each type that uses it needs
// an explicit instantiation. A new kind without its own line fails at link time.
template void Turret::describeTurretFields<Turret>(engine::ComponentFields<Turret>&);
template void Turret::describeTurretFields<CannonTurret>(engine::ComponentFields<CannonTurret>&);
template void Turret::describeTurretFields<MachineGunTurret>(engine::ComponentFields<MachineGunTurret>&);
template void Turret::describeTurretFields<MissileTurret>(engine::ComponentFields<MissileTurret>&);
template void Turret::describeTurretFields<AirCanonTurret>(engine::ComponentFields<AirCanonTurret>&);
template void Turret::describeTurretFields<PlasmaTurret>(engine::ComponentFields<PlasmaTurret>&);
template void Turret::describeTurretFields<MortarTurret>(engine::ComponentFields<MortarTurret>&);
template void Turret::describeTurretFields<InfernoTurret>(engine::ComponentFields<InfernoTurret>&);

// Covers the handles gathered at run time; the authored ones are listed in describeTurretFields
// instead.
void Turret::visitHandles(engine::HandleVisitor& v) {
    engine::visitAll(v, nearestTarget, vfxHead);
    engine::visitAll(v, potentialTargets);
}

void Turret::awake() {
    // With no controller name, or one that is not found, the levels' animators keep whatever
    // controller they already have.
    if (!controllerName.empty()) {
        if (auto controller = GameData::Controllers().find(controllerName)) {
            for (const TurretDataLevelWise& level : levelWiseTurretData)
                if (engine::Animator* animator = level.animator.get()) animator->setController(controller);
        }
    }
    // Room for 16 colliders up front, so entries up to that number are added without allocating.
    // Clearing the list on disable keeps this capacity.
    potentialTargets.reserve(16);
}

// Four different notices share one handler because it reads the fight's state itself and does not
// care which notice arrived. Each subscription holds a raw this, so every add here needs its
// matching remove in onDisable.
void Turret::onEnable() {
    Player::OnPlayerDeadCall.add(this, &Turret::FollowFightState);
    Player::OnPlayerSpawnCall.add(this, &Turret::FollowFightState);
    PlayerBase::OnLevelFailedAction.add(this, &Turret::FollowFightState);
    PlayerBase::OnPlayerBaseRevive.add(this, &Turret::FollowFightState);
    CombatEvents::OnEnemyDeath.add(this, &Turret::EnemyDeathResponse);
    // The notices only tell of changes: a turret shown mid-stop starts stopped.
    suspended = LevelLoss::IsFightStopped();
}

void Turret::onDisable() {
    Player::OnPlayerDeadCall.remove(this, &Turret::FollowFightState);
    Player::OnPlayerSpawnCall.remove(this, &Turret::FollowFightState);
    PlayerBase::OnLevelFailedAction.remove(this, &Turret::FollowFightState);
    PlayerBase::OnPlayerBaseRevive.remove(this, &Turret::FollowFightState);
    CombatEvents::OnEnemyDeath.remove(this, &Turret::EnemyDeathResponse);
    // Targets from before are forgotten, so after being enabled again the turret depends on new
    // trigger enters to fill the list. isActive is left as it was.
    potentialTargets.clear();
    nearestTarget.reset();
}

void Turret::StartAction() {
    suspended = false;
    // A turret still landing or in the middle of an upgrade only loses its suspended flag here;
    // BecomeActive calls OnActive for it later.
    if (isActive) OnActive();
}

void Turret::FollowFightState() {
    // Read, not flipped per notice: a hero respawned beside a payload that
    // is still down keeps the turrets stopped.
    if (LevelLoss::IsFightStopped()) StopAction();
    else if (suspended) StartAction();
}

// A level counts only if it has both stats and model parts: 5 levels of stats with 3 sets of parts
// give 3. Without stats the parts alone decide, and the result is at least 1 even when both are
// empty.
std::int32_t Turret::LevelCount() const {
    const std::int32_t stats = turretSpawnData.LevelCount();
    const auto parts = static_cast<std::int32_t>(levelWiseTurretData.size());
    return std::max(1, stats > 0 ? std::min(stats, parts) : parts);
}

const TurretDataLevelWise* Turret::CurrentTurretData() const {
    // Besides avoiding an empty lookup, this return keeps the upper bound of the clamp below from
    // dropping under its lower bound of 1, which std::clamp does not allow.
    if (levelWiseTurretData.empty()) return nullptr;
    const auto i = static_cast<std::size_t>(std::clamp(currentLevel, 1, static_cast<std::int32_t>(levelWiseTurretData.size())) - 1);
    return &levelWiseTurretData[i];
}

std::int32_t Turret::ShootPointCount() const {
    const TurretDataLevelWise* data = CurrentTurretData();
    return data ? static_cast<std::int32_t>(data->shootPoints.size()) : 0;
}

// fireRate is a period in seconds, not shots per second, so a smaller value fires faster. A period
// of 1.2 with 2 shoot points gives a shot every 0.6 s, and each point fires once per 1.2 s. A
// level without points divides by 1.
float Turret::ShotInterval() const { return CurrentStats().fireRate / static_cast<float>(std::max(1, ShootPointCount())); }

engine::GameObject* Turret::ShootPoint(std::int32_t index) const {
    const TurretDataLevelWise* data = CurrentTurretData();
    if (!data) return nullptr;
    const std::int32_t count = ShootPointCount();
    if (count > 0) {
        // The double modulo keeps any index inside the list, negative ones too: with 3 points,
        // index 4 gives 1 and index -1 gives 2. An index left over from a level with more barrels
        // is therefore still usable.
        const auto i = static_cast<std::size_t>(((index % count) + count) % count);
        if (engine::GameObject* point = data->shootPoints[i].get()) return point;
    }
    return data->gun.get();
}

void Turret::PlayMuzzleFlash(std::int32_t index) const {
    const TurretDataLevelWise* data = CurrentTurretData();
    if (!data || data->muzzleFlash.empty()) return;
    // Wraps by the number of flashes, not of shoot points, as the two lists may differ in length:
    // with a single flash, every shoot point plays that one.
    const auto count = static_cast<std::int32_t>(data->muzzleFlash.size());
    if (engine::ParticleSystem* flash = data->muzzleFlash[static_cast<std::size_t>(((index % count) + count) % count)].get())
        flash->play();
}

void Turret::PlayShotSound() const { hero_feedback::ShootSfx(shootSound); }

void Turret::CrossFade(const char* state) const {
    const TurretDataLevelWise* data = CurrentTurretData();
    if (engine::Animator* animator = data ? data->animator.get() : nullptr) animator->crossFade(state, kCrossFade);
}

// The return to idle runs on real time, so it does not follow the game's time scale. CrossFade
// looks up the animator when it runs, so after a level change in between, the idle state goes to
// the new level's animator.
void Turret::RecoilAndBack(const char* state) {
    CrossFade(state);
    invoke("RecoilIdle", kRecoilBackToIdle, [this] { CrossFade("Idle"); }, engine::TimeKind::Real);
}

// ---- targets ----

bool Turret::Accepts(const engine::Collider& collider) const {
    // The enemy is searched for up the parents because the collider may sit on a child object of
    // the unit. An empty targetableEnemies list accepts nothing.
    const IEnemy* enemy = collider.gameObject().getComponentInParent<IEnemy>();
    if (!enemy) return false;
    return std::find(targetableEnemies.begin(), targetableEnemies.end(), enemy->GetEnemyActionArea()) !=
           targetableEnemies.end();
}

void Turret::onTriggerEnter(engine::Collider& other) {
    if (!Accepts(other) || !IsLiveTurretTarget(other.gameObject())) return;
    // A collider already listed is not added twice; the exit handler erases a single entry, so a
    // duplicate would stay behind after the unit left.
    for (const auto& entry : potentialTargets)
        if (entry.get() == &other) return;
    potentialTargets.emplace_back(&other);
    // A newcomer triggers a new choice only when there is no live target. One that enters closer
    // than the current target does not take the aim away from it.
    if (!LiveTarget()) FindNearestTarget();
}

void Turret::onTriggerExit(engine::Collider& other) {
    const auto it = std::find_if(potentialTargets.begin(), potentialTargets.end(),
                                 [&other](const engine::Handle<engine::Collider>& h) { return h.get() == &other; });
    if (it == potentialTargets.end()) return;
    potentialTargets.erase(it);
    if (nearestTarget.get() == &other.gameObject()) {
        nearestTarget.reset();
        FindNearestTarget();
    }
}

void Turret::EnemyDeathResponse(engine::GameObject& enemy) {
    // The notice names the dead unit's object while the list holds colliders that may sit on its
    // children, so both the object and everything below it are dropped. Empty handles go in the
    // same pass.
    std::erase_if(potentialTargets, [&enemy](const engine::Handle<engine::Collider>& h) {
        const engine::Collider* c = h.get();
        return !c || &c->gameObject() == &enemy || c->gameObject().isChildOf(enemy);
    });
    engine::GameObject* target = nearestTarget.get();
    // Choosing again is limited to a lost target or one belonging to the dead unit; the death of
    // some other enemy leaves the aim alone.
    if (!target || target == &enemy || target->isChildOf(enemy)) {
        nearestTarget.reset();
        FindNearestTarget();
    }
}

void Turret::PrunePotentialTargets() {
    std::erase_if(potentialTargets, [](const engine::Handle<engine::Collider>& h) {
        const engine::Collider* c = h.get();
        // A collider must still exist, have a physics id and sit on a targetable object to stay
        // listed. This catches units that stopped being live without a trigger exit or a death
        // notice.
        return !c || !c->physicsId() || !IsLiveTurretTarget(c->gameObject());
    });
}

void Turret::FindNearestTarget() {
    // Pruning has to come first: the loop below dereferences each handle without a null check.
    PrunePotentialTargets();
    const glm::vec3 here = transform().position();
    engine::GameObject* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& entry : potentialTargets) {
        engine::GameObject& o = entry.get()->gameObject();
        const float d = glm::length(o.transform().position() - here);
        // The strict comparison means that of two equally distant units the one listed earlier
        // wins. Distance is measured in three dimensions, height included.
        if (!best || d < bestDistance) {
            best = &o;
            bestDistance = d;
        }
    }
    nearestTarget = best ? engine::ObjectHandle(*best) : engine::ObjectHandle();
}

engine::GameObject* Turret::LiveTarget() {
    engine::GameObject* target = nearestTarget.get();
    if (target && IsLiveTurretTarget(*target)) return target;
    // Scans when a held target has stopped being live or when there are candidates to choose from.
    // With no target and an empty list the scan is skipped, so an idle turret does almost no work
    // per frame.
    if (target || !potentialTargets.empty()) FindNearestTarget();
    return nearestTarget.get();
}

// ---- firing ----

void Turret::update() {
    if (!CanFire()) return;
    // Must run before turning and shooting, since both read nearestTarget and this call replaces a
    // target that is no longer live. Returning here also holds the fire counter, so time without a
    // target does not count towards the next shot.
    if (!LiveTarget()) return;
    RotateTowardsTarget();
    fireRateCounter += engine().time().deltaTime();
    if (fireRateCounter >= ShotInterval()) {
        Shoot();
        // Reset to zero instead of reduced by the interval, so a frame fires one shot at most and
        // a long frame is not made up for: at an interval of 0.5 s, a counter of 1.3 gives one
        // shot and the other 0.8 s is dropped.
        fireRateCounter = 0.0f;
    }
}

void Turret::RotateTowardsTarget() {
    engine::GameObject* head = vfxHead.get();
    engine::GameObject* target = nearestTarget.get();
    if (!head || !target) return;
    glm::vec3 d = target->transform().position() - head->transform().position();
    // Flattening the direction makes the head turn about the vertical axis only, whatever the
    // target's height.
    d.y = 0.0f;
    // A target straight above or below leaves a direction of almost zero length, which cannot be
    // normalized, so the head keeps its rotation.
    if (glm::length(d) <= 1e-4f) return;
    const glm::quat facing = engine::lookRotation(glm::normalize(d));
    // The share of the remaining turn made this frame is the frame time times the speed: 0.016 s
    // at speed 20 turns 32 percent of the way. The cap at 1 stops a frame longer than 0.05 s from
    // overshooting.
    head->transform().setRotation(engine::slerpRotation(
        head->transform().rotation(), facing, std::min(1.0f, engine().time().deltaTime() * rotationSpeedTowardsTarget)));
}

void Turret::Shoot() {
    if (!nearestTarget.get() || !CanFire()) return;
    AnimateShooting();
    ShootProjectile();
}

void Turret::ShootProjectile() {
    isShooting = true;
    engine::GameObject* point = ShootPoint(currentShootPointIdx);
    engine::GameObject* shot = combat_pool::Take(projectilePrefab.id);
    Projectile* projectile = shot ? shot->getComponent<Projectile>() : nullptr;
    if (!projectile || !point) {
        // A shot already taken from the pool must go back on this way out as well, or the pool
        // would lose it.
        if (shot) combat_pool::Return(shot);
        isShooting = false;
        return;
    }
    PlayShotSound();
    PlayMuzzleFlash(currentShootPointIdx);
    projectile->Initialize(projectileSpeed, impactParticlePrefab, CurrentStats().damage, false);
    engine::GameObject* target = nearestTarget.get();
    if (!target) {
        combat_pool::Return(shot);
    } else {
        // The order matters for overrides: PrepareShot sees a projectile that is initialized but
        // has no target yet. The shot is placed at the shoot point before it is activated, so it
        // does not show up for a moment where it was last used.
        PrepareShot(*projectile);
        projectile->SetTarget(target, true);
        shot->transform().setPositionAndRotation(point->transform().position(), point->transform().rotation());
        shot->setActive(true);
        ++shotsFired;
        const std::int32_t count = std::max(1, ShootPointCount());
        // The old index is wrapped before it is advanced, in step with ShootPoint. After a change
        // to 2 points, an old index of 3 fires point 1 and then moves on to point 0.
        currentShootPointIdx = (currentShootPointIdx % count + 1) % count;
    }
    isShooting = false;
}

// ---- placing, landing, upgrading ----

void Turret::ShowLevel(std::int32_t level, bool shown) const {
    // Levels start at 1, so level 0 would index before the list; levels outside the list are
    // ignored.
    if (level < 1 || level > static_cast<std::int32_t>(levelWiseTurretData.size())) return;
    if (engine::GameObject* visual = levelWiseTurretData[static_cast<std::size_t>(level - 1)].turretVisual.get())
        visual->setActive(shown);
}

void Turret::SetSpawnData(const TurretSpawnData& data, std::int32_t /*turretId*/, const TurretUnlockAreaData& padData) {
    turretSpawnData = data;
    turretUnlockAreaData = padData;
    // The level is set before the radius below, because CurrentStats reads currentLevel. The
    // turret stays inactive until OnTurretSpawned or RestoreAtLevel activates it.
    currentLevel = 1;
    isActive = false;
    fireRateCounter = 0.0f;
    currentShootPointIdx = 0;
    if (engine::SphereCollider* sphere = sphereCollider.get()) sphere->setRadius(CurrentStats().attackRange);
    for (std::int32_t level = 1; level <= static_cast<std::int32_t>(levelWiseTurretData.size()); ++level)
        ShowLevel(level, level == 1);
    if (TurretUpgradeController* pad = turretUpgradeController.get()) {
        pad->TurnAreaOn();
        pad->SetUpgradeAmount(turretSpawnData.UpgradeAmountFromLevel(1), padData);
        pad->ShowStars(1);
        // A turret with a single level has nothing to sell, so its upgrade pad is hidden
        // altogether.
        if (!CanUpgradeFurther()) pad->gameObject().setActive(false);
    }
    if (AudioSource* source = audioSource.get()) source->setVolume(volumn);
    const TurretDataLevelWise* first = CurrentTurretData();
    vfxHead = first ? first->gun : engine::ObjectHandle();
    HideAttributeWindowNow();
}

void Turret::OnTurretSpawned() {
    const TurretDataLevelWise* first = CurrentTurretData();
    engine::GameObject* visual = first ? first->turretVisual.get() : nullptr;
    if (!visual) {
        // Without a model there is nothing to drop, so the turret becomes active at once, without
        // the landing effects or the attribute window.
        BecomeActive();
        return;
    }
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    const glm::vec3 rest = visual->transform().localScale();
    // The model starts 15 units up and falls to its local origin in 0.25 s, is punched for 0.1 s,
    // and the turret becomes active 0.5 s later: roughly 0.85 s from spawn to the first possible
    // shot.
    visual->transform().setLocalPosition({0.0f, kLandHeight, 0.0f});
    engine::PunchParams punch;
    punch.strength = glm::vec3(0.3f);
    punch.duration = kLandPunchSeconds;
    punch.vibrato = 1;
    punch.elasticity = 0.5f;
    tweens.sequence()
        .append(engine::tweenLocalPosition(tweens, visual->transform(), glm::vec3(0.0f), kLandSeconds)
                    .setEase(engine::Ease::InQuint))
        .append(engine::punchScale(tweens, visual->transform(), punch).setEase(engine::Ease::OutBack))
        .appendCallback([this, handle = engine::Handle<Turret>(this), visualHandle = engine::ObjectHandle(*visual), rest] {
            // The turret may be gone by the time the sequence ends, so the handle is checked
            // before any use of this.
            if (!handle.get()) return;
            // Puts back the exact scale from before the punch, so no remainder of the effect stays
            // on the model.
            if (engine::GameObject* v = visualHandle.get()) v->transform().setLocalScale(rest);
            for (const auto& p : unlockParticles)
                if (engine::ParticleSystem* effect = p.get()) effect->play();
            hero_feedback::Sfx(Sound::TurretUnlockUpgrade);
            SetAttributeWindow();
            invoke("BecomeActive", kActiveAfterLanding, [this] { BecomeActive(); }, engine::TimeKind::Real);
        })
        .setTarget(gameObject().id());
}

void Turret::BecomeActive() {
    isActive = true;
    OnActive();
}

void Turret::RestoreAtLevel(std::int32_t level, std::int32_t paidTowardsNext) {
    const std::int32_t target = std::clamp(level, 1, LevelCount());
    // Called while currentLevel still holds the old level, so an override can clean up what
    // belongs to it. UpgradeTurret keeps the same order.
    OnLevelChanging();
    ShowLevel(currentLevel, false);
    currentLevel = target;
    ShowLevel(currentLevel, true);
    if (engine::SphereCollider* sphere = sphereCollider.get()) sphere->setRadius(CurrentStats().attackRange);
    const TurretDataLevelWise* data = CurrentTurretData();
    vfxHead = data ? data->gun : engine::ObjectHandle();
    if (TurretUpgradeController* pad = turretUpgradeController.get()) {
        pad->ShowStars(currentLevel);
        // Relies on currentLevel being set above. The next level's price goes to the pad before
        // the amount already paid towards it; at the top level that amount is not used.
        if (CanUpgradeFurther()) {
            pad->SetTurretAmountDelayed(turretSpawnData.UpgradeAmountFromLevel(currentLevel));
            pad->RestorePaid(paidTowardsNext);
        } else {
            pad->gameObject().setActive(false);
        }
    }
    // A restored turret skips the drop, the sound and the delay, and can fire as soon as the fight
    // is not suspended.
    BecomeActive();
}

void Turret::UpgradeTurret() {
    if (!CanUpgradeFurther()) return;
    OnLevelChanging();
    const std::int32_t previous = currentLevel;
    // The new level's stats, range and head apply at once, while the old model is still shrinking.
    // isActive is cleared below so that nothing fires until showNew has swapped the models.
    currentLevel += 1;
    if (engine::SphereCollider* sphere = sphereCollider.get()) sphere->setRadius(CurrentStats().attackRange);
    const TurretDataLevelWise* data = CurrentTurretData();
    vfxHead = data ? data->gun : engine::ObjectHandle();
    isActive = false;
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    const auto showNew = [this, handle = engine::Handle<Turret>(this), previous] {
        if (!handle.get()) return;
        ShowLevel(previous, false);
        const TurretDataLevelWise* now = CurrentTurretData();
        engine::GameObject* visual = now ? now->turretVisual.get() : nullptr;
        if (visual) {
            visual->setActive(true);
            engine::TweenManager& t = engine::TweenSystem::of(engine());
            const glm::vec3 own = visual->transform().localScale();
            // The authored size is read before the model is set to zero, since it is the size the
            // model grows back to.
            visual->transform().setLocalScale(glm::vec3(0.0f));
            engine::tweenScale(t, visual->transform(), own, kNewLevelGrow).setEase(engine::Ease::OutBack);
        }
        for (const auto& p : upgradeParticles)
            if (engine::ParticleSystem* effect = p.get()) effect->play();
        BecomeActive();
    };
    // Passing CanUpgradeFurther means there are at least two sets of parts, so the list cannot be
    // empty here.
    const TurretDataLevelWise& old = levelWiseTurretData[static_cast<std::size_t>(
        std::clamp(previous, 1, static_cast<std::int32_t>(levelWiseTurretData.size())) - 1)];
    if (engine::GameObject* oldVisual = old.turretVisual.get()) {
        const glm::vec3 own = oldVisual->transform().localScale();
        engine::tweenScale(tweens, oldVisual->transform(), 0.0f, kOldLevelShrink)
            .setEase(engine::Ease::InBack)
            .onComplete([showNew, visual = engine::ObjectHandle(*oldVisual), own] {
                // showNew hides the old model first; restoring its scale before that would flash
                // it at full size.
                showNew();
                // Kept at its own size while hidden, for a later restore.
                if (engine::GameObject* v = visual.get()) v->transform().setLocalScale(own);
            });
    } else {
        showNew();
    }
    hero_feedback::Sfx(Sound::TurretUnlockUpgrade);
    TurretUpgradeController* pad = turretUpgradeController.get();
    if (!CanUpgradeFurther()) {
        // At the top level the pad is closed for good and the window is not opened again. Killing
        // the window's tweens also drops the callback that would have hidden it, so it is hidden
        // directly below.
        if (pad) pad->TurnAreaOff();
        // A window still up from the level before would show old numbers.
        if (engine::GameObject* window = attributeWindow.get()) tweens.killTarget(window->id());
        HideAttributeWindowNow();
        return;
    }
    SetAttributeWindow();
    // Read now and captured by value, so the pad receives the price that belongs to this upgrade
    // when it reopens 0.5 s later.
    const std::int32_t nextPrice = turretSpawnData.UpgradeAmountFromLevel(currentLevel);
    invoke("SetUpgradeAmountDelayed", kReopenPadAfter, [this, nextPrice] {
        if (TurretUpgradeController* p = turretUpgradeController.get()) p->SetTurretAmountDelayed(nextPrice);
    });
}

// ---- attribute window ----

void Turret::HideAttributeWindowNow() const {
    if (engine::GameObject* a = arrow.get()) a->setActive(false);
    if (engine::GameObject* parent = attributeWindowParent.get()) parent->setActive(false);
}

void Turret::SetAttributeWindow() {
    const TurretAttribs stats = CurrentStats();
    if (engine::WorldText* t = fireRateAttributeText.get()) t->SetText(PlainNumber(stats.fireRate));
    if (engine::WorldText* t = damageAttributeText.get()) t->SetText(PlainNumber(stats.damage));
    if (engine::WorldText* t = rangeAttributeText.get()) t->SetText(PlainNumber(stats.attackRange));
    engine::GameObject* parent = attributeWindowParent.get();
    engine::GameObject* window = attributeWindow.get();
    if (!parent || !window) return;
    engine::GameObject* arrowObject = arrow.get();
    if (arrowObject) arrowObject->setActive(true);
    parent->setActive(true);
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    // Stops a sequence left from an earlier opening. Otherwise the closing step of one started 4 s
    // ago would hide this window about 6.5 s from now.
    tweens.killTarget(window->id());
    glm::vec3 scale = window->transform().localScale();
    // Only the height is animated, from 0 to 1 and back to 0; width and depth keep their authored
    // scale. The window is up for about 10.5 s, counting 0.25 s each for opening and closing.
    window->transform().setLocalScale({scale.x, 0.0f, scale.z});
    auto sequence = tweens.sequence();
    sequence.append(engine::tweenScaleAxis(tweens, window->transform(), engine::Axis::Y, 1.0f, 0.25f).setEase(engine::Ease::OutBack));
    if (arrowObject)
        sequence.join(engine::tweenScale(tweens, arrowObject->transform(), 0.25f, 0.25f).setEase(engine::Ease::OutBack));
    sequence.appendInterval(kAttributeWindowSeconds)
        .append(engine::tweenScaleAxis(tweens, window->transform(), engine::Axis::Y, 0.0f, 0.25f).setEase(engine::Ease::OutBack))
        .appendCallback([p = engine::ObjectHandle(*parent), a = arrow] {
            if (engine::GameObject* o = p.get()) o->setActive(false);
            if (engine::GameObject* o = a.get()) o->setActive(false);
        })
        .setTarget(window->id());
}
