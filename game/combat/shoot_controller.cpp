/*
 * Finds targets for the hero, aims, fires and switches guns. Contacts with the detection sphere
 * fill targetsInRange, from which ShootController keeps one _nearestTarget; exits, deaths and
 * destroyed bases take entries out and lead to a new choice. Each frame Shoot aims and, once
 * facing and cooldown allow, starts the shooting animation; the projectile leaves later, when the
 * animation event reaches ShootProjectile. GunController supplies the weapon data and gun model
 * through AssignGun, which also resizes the sphere. Targets are held as handles and looked up
 * again at each use, since they can vanish in between.
 */
#include "game/core/links/powerup_links.h"
#include "game/combat/shoot_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics/physics_system.h"
#include "engine/rotation.h"
#include "engine/template_library.h"
#include "game/combat/animation_controller.h"
#include "game/combat/player.h"
#include "game/core/combat_events.h"
#include "game/combat/combat_pool.h"
#include "game/core/damageable.h"
#include "game/core/meta/weapon_shop.h"
#include "game/combat/game_layers.h"
#include "game/combat/hero_feedback.h"
#include "game/combat/movement_controller.h"
#include "game/combat/projectile.h"
#include "game/core/links/game_manager_link.h"
#include "game/core/live_progress.h"
#include "game/core/statics.h"
#include "game/core/targeting.h"
#include "game/core/links/tutorial_link.h"
#include "game/world/world_controller.h"

namespace {
// Bases and bosses count as priority: UpdateNearestTarget takes them before ordinary units
// whatever the distance.
bool IsPriority(const engine::GameObject& o) {
    return o.getComponentInParent<IEnemyBase>(true) || o.getComponentInParent<IBoss>(true);
}
bool IsTargetKind(const engine::GameObject& o) {
    return IsPriority(o) || o.getComponentInParent<IEnemy>(true);
}
// Climbs the parent chain, and the root itself counts as within. It is needed because the target
// list holds the collider's object, which may be a child of the unit an event names.
bool IsWithin(const engine::GameObject& o, const engine::GameObject& root) {
    for (const engine::GameObject* at = &o; at; at = at->parent())
        if (at == &root) return true;
    return false;
}
}  // namespace

// ---- shooter ----

void ShootController::visitHandles(engine::HandleVisitor& v) {
    engine::visitAll(v, detectionCollider, detectionRangeSprite, vfxHead, _nearestTarget, _shootPoint, currentGun,
                     animationController, movementController);
    engine::visitAll(v, targetsInRange);
}

void ShootController::awake() {
    animationController = getComponent<AnimationController>();
    movementController = getComponent<MovementController>();
}

void ShootController::onEnable() {
    CombatEvents::OnEnemyDeath.add(this, &ShootController::EnemyDeathResponse);
    CombatEvents::OnEnemyBaseDestroyed.add(this, &ShootController::EnemyBase_OnEnemyBaseDestroyed);
    // Frenzy fires faster and harder while it runs.
    PowerupEvents::FrenzyStatus.add(this, &ShootController::OnFrenzyStatus);
}

// Has to mirror onEnable line for line, or an event would still call a disabled shooter. A frenzy
// change sent while disabled is not seen, so isFrenzy keeps its last value.
void ShootController::onDisable() {
    CombatEvents::OnEnemyDeath.remove(this, &ShootController::EnemyDeathResponse);
    CombatEvents::OnEnemyBaseDestroyed.remove(this, &ShootController::EnemyBase_OnEnemyBaseDestroyed);
    PowerupEvents::FrenzyStatus.remove(this, &ShootController::OnFrenzyStatus);
}

void ShootController::OnFrenzyStatus(bool status) { isFrenzy = status; }

float ShootController::Range() const { return _shooterData ? _shooterData->GetRange(LiveProgress::Get()) : 0.0f; }

float ShootController::FireRate() const {
    const float rate = _shooterData ? _shooterData->GetFireRate(LiveProgress::Get()) : 0.0f;
    // The cap is applied after the frenzy factor, so frenzy cannot push the rate past
    // kMaxShotsPerSecond. Without weapon data the rate is 0, which Shoot treats as no firing.
    return std::min(rate * (isFrenzy ? frenzyFactor : 1.0f), kMaxShotsPerSecond);
}

// The data is kept as a plain pointer and must outlive its use here. A null gun is accepted:
// aiming then starts from the hero's position and ShootProjectile launches nothing.
void ShootController::AssignGun(const ShooterData* shooterData, Gun* gun) {
    _shooterData = shooterData;
    currentGun = gun;
    _shootPoint = gun && gun->MuzzlePoint() ? engine::ObjectHandle(*gun->MuzzlePoint()) : engine::ObjectHandle();
    Activate();
}

void ShootController::Activate() {
    // Set even without weapon data; the zero fire rate then holds back the shots.
    isActive_ = true;
    if (!_shooterData) return;
    if (engine::SphereCollider* sphere = detectionCollider.get()) sphere->setRadius(Range());
    UpdateRangeSprite();
}

void ShootController::UpdateRangeSprite() {
    engine::GameObject* sprite = detectionRangeSprite.get();
    const engine::SphereCollider* sphere = detectionCollider.get();
    if (!sprite || !sphere) return;
    // The disc is one unit across: its diameter is the sphere's.
    const float d = 2.0f * sphere->radius();
    glm::vec3 scale = sprite->transform().localScale();
    // The sprite's own y scale is kept; a sphere radius of 6 sets x and z to 12.
    sprite->transform().setLocalScale({d, scale.y, d});
}

void ShootController::OnTargetAssigned() {
    if (AnimationController* anim = animationController.get()) anim->SetPlayerState(PlayerState::shoot);
}

void ShootController::OnTargetRemoved() {
    AnimationController* anim = animationController.get();
    // Only the shoot state is replaced, so any other state the animation has reached in the
    // meantime is left alone.
    if (!anim || anim->GetPlayerState() != PlayerState::shoot) return;
    const MovementController* move = movementController.get();
    anim->SetPlayerState(move && move->isRunning ? PlayerState::walk : PlayerState::idle);
}

void ShootController::OnEnemyEntered(engine::GameObject& other, bool canSetTargetDirectly) {
    if (!IsTargetable(other)) return;
    const engine::ObjectHandle h(other);
    // Several contacts of one object must not list it twice, because CheckIfEnemiesExitedRange
    // erases a single entry.
    if (std::find(targetsInRange.begin(), targetsInRange.end(), h) != targetsInRange.end()) return;
    targetsInRange.push_back(h);
    if (_nearestTarget.get()) return;  // the shooter keeps its target
    // The detection sphere passes true for bases and bosses, which become the target at once.
    // Ordinary units go through the full choice, which also clears stale entries.
    if (canSetTargetDirectly) {
        _nearestTarget = h;
        OnTargetAssigned();
    } else {
        UpdateNearestTarget();
    }
}

// Touches only the list: if the removed object is the current target, _nearestTarget still points
// to it until the next choice.
void ShootController::RemoveFromList(const engine::GameObject& gone) {
    const engine::ObjectHandle h(gone);
    std::erase(targetsInRange, h);
}

void ShootController::CheckIfEnemiesExitedRange(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    // Tests the kind rather than IsTargetable, so an object that can no longer be targeted is
    // still taken off the list when it leaves.
    if (!IsTargetKind(o)) return;
    const engine::ObjectHandle h(o);
    const auto it = std::find(targetsInRange.begin(), targetsInRange.end(), h);
    if (it == targetsInRange.end()) return;
    targetsInRange.erase(it);
    if (_nearestTarget == h) {
        // The target is cleared and the shoot state left first; UpdateNearestTarget then sets that
        // state again if another target remains.
        _nearestTarget = engine::ObjectHandle();
        OnTargetRemoved();
        UpdateNearestTarget();
    }
}

void ShootController::EnemyDeathResponse(engine::GameObject& enemy) {
    // A unit may be listed by a collider on one of its children.
    std::erase_if(targetsInRange, [&enemy](const engine::ObjectHandle& h) {
        const engine::GameObject* o = h.get();
        return o && IsWithin(*o, enemy);
    });
    if (const engine::GameObject* t = _nearestTarget.get(); t && IsWithin(*t, enemy)) _nearestTarget = engine::ObjectHandle();
    // Runs after any enemy's death, so the shooter may move to a nearer unit even though its own
    // target is alive.
    UpdateNearestTarget();
}

void ShootController::EnemyBase_OnEnemyBaseDestroyed(std::int32_t id) {
    const WorldController* world = WorldController::GetInstance();
    const engine::Transform* base = world ? world->GetBuildingTransform(id) : nullptr;
    // An id without a building, or no world at all, leaves list and target as they are.
    if (!base) return;
    engine::GameObject& baseObject = base->gameObject();
    if (const engine::GameObject* t = _nearestTarget.get(); t && IsWithin(*t, baseObject)) _nearestTarget = engine::ObjectHandle();
    std::erase_if(targetsInRange, [&baseObject](const engine::ObjectHandle& h) {
        const engine::GameObject* o = h.get();
        return o && IsWithin(*o, baseObject);
    });
    UpdateNearestTarget();
}

// Clears the targets without calling OnTargetRemoved, so the animation state is not changed here.
void ShootController::ResetShootController() {
    targetsInRange.clear();
    _nearestTarget = engine::ObjectHandle();
}

// Prunes the list, then takes the first listed base or boss, and only without one the closest
// unit. With a unit at distance 2 and a base at 8, the base is chosen. An empty list clears the
// target and ends the shoot state.
void ShootController::UpdateNearestTarget() {
    // Gone, switched off (a base removed with its conquered zone) or down.
    std::erase_if(targetsInRange, [](const engine::ObjectHandle& h) {
        const engine::GameObject* o = h.get();
        return !o || !IsTargetable(*o);
    });
    if (targetsInRange.empty()) {
        _nearestTarget = engine::ObjectHandle();
        OnTargetRemoved();
        return;
    }
    for (const engine::ObjectHandle& h : targetsInRange) {
        if (const engine::GameObject* o = h.get(); o && IsPriority(*o)) {
            _nearestTarget = h;
            OnTargetAssigned();
            return;
        }
    }
    float best = std::numeric_limits<float>::max();
    engine::ObjectHandle nearest;
    for (const engine::ObjectHandle& h : targetsInRange) {
        const engine::GameObject* o = h.get();
        if (!o) continue;
        const float d = glm::distance(o->transform().position(), transform().position());
        // The strict comparison lets the entry listed earlier win when two are equally far.
        if (d < best) {
            best = d;
            nearest = h;
        }
    }
    _nearestTarget = nearest;
    OnTargetAssigned();
}

// Compares the angle between the hero's forward and the target with a tolerance that widens with
// distance, from shootAngleThreshold close up to threshold times range at full range. With
// threshold 5, range 10 and a target 5 away it is 5 + 45 * 0.5 = 27.5 degrees. A target at the
// hero's exact position counts as faced, because the angle stays 0.
bool ShootController::IsFacingTarget(const engine::GameObject& target) const {
    const glm::vec3 forward = transform().forward();
    const glm::vec3 to = target.transform().position() - transform().position();
    float angle = 0.0f;
    if (glm::length(forward) > 0.0f && glm::length(to) > 0.0f) {
        // Rounding can carry the dot product slightly beyond 1 or -1, where acos has no result.
        const float c = std::clamp(glm::dot(glm::normalize(forward), glm::normalize(to)), -1.0f, 1.0f);
        angle = glm::degrees(std::acos(c));
    }
    const float range = Range();
    const float t = range > 0.0f ? std::clamp(glm::length(to) / range, 0.0f, 1.0f) : 0.0f;
    return angle <= shootAngleThreshold + (shootAngleThreshold * range - shootAngleThreshold) * t;
}

engine::Animator* ShootController::HeroAnimator() const {
    const AnimationController* anim = animationController.get();
    return anim ? anim->Animator() : nullptr;
}

void ShootController::update() {
    if (isActive_) Shoot();
}

void ShootController::Shoot() {
    engine::GameObject* target = _nearestTarget.get();
    // The target may have stopped being valid since the last event, so a replacement is chosen
    // within the same frame.
    if (target && !IsTargetable(*target)) {
        _nearestTarget = engine::ObjectHandle();
        UpdateNearestTarget();
        target = _nearestTarget.get();
    }
    if (!target) return;
    const glm::vec3 targetAt = target->transform().position();
    const float distance = glm::distance(targetAt, transform().position());
    const engine::GameObject* muzzle = _shootPoint.get();
    // Close up, the target can lie beside or behind the muzzle, where a direction taken from the
    // muzzle would swing away; the hero's own position is used instead.
    const glm::vec3 origin = distance <= kCloseAimDistance || !muzzle ? transform().position() : muzzle->transform().position();
    engine::GameObject* head = vfxHead.get();
    engine::Transform& aim = head ? head->transform() : transform();
    const glm::vec3 flat(targetAt.x - origin.x, 0.0f, targetAt.z - origin.z);
    if (glm::length(flat) > 0.0f) aim.setForward(flat);
    // Aiming above runs on each frame with a target, also during the cooldown. This test reads the
    // hero's own forward, so when vfxHead is set, turning the head alone does not satisfy it.
    if (!IsFacingTarget(*target)) return;
    const double now = engine().time().time();
    // lastShotTime really holds the earliest time for the next shot: firing at 10.0 with a rate of
    // 4 sets it to 10.25.
    if (now < lastShotTime) return;
    const float rate = FireRate();
    // Also protects the division below from a zero rate.
    if (rate <= 0.0f) return;
    if (engine::Animator* animator = HeroAnimator()) animator->crossFadeInFixedTime(Const::SHOOT, 0.1f, 1);
    lastShotTime = now + 1.0 / rate;
}

// Called from the animation event some time after Shoot, so target, gun and data are all checked
// again. A missing flash or shell effect does not stop the shot, while a missing muzzle or
// projectile does.
void ShootController::ShootProjectile() {
    engine::GameObject* target = _nearestTarget.get();
    Gun* gun = currentGun.get();
    if (!target || !target->activeInHierarchy() || !gun || !_shooterData || _shooterData->_projectilePrefab.empty()) return;
    engine::GameObject* muzzle = gun->MuzzlePoint();
    if (!muzzle) return;
    if (engine::GameObject* flash = combat_pool::Take(_shooterData->muzzleflare)) {
        flash->setParent(muzzle, false);
        // The flash comes from a pool and may carry an earlier pose, so its local position and
        // rotation are reset under the muzzle.
        flash->transform().setLocalPosition(glm::vec3(0.0f));
        flash->transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        flash->setActive(true);
    }
    if (_shooterData->hasShells)
        if (engine::GameObject* shell = combat_pool::Take(_shooterData->shellParticle)) {
            if (const engine::GameObject* at = gun->ShellPoint()) shell->transform().setPosition(at->transform().position());
            shell->setActive(true);
        }
    hero_feedback::ShootSfx(_shooterData->shootSound);
    engine::GameObject* shot = combat_pool::Take(_shooterData->_projectilePrefab);
    Projectile* projectile = shot ? shot->getComponent<Projectile>() : nullptr;
    if (!projectile) return;
    const engine::GameObject* from = gun->ProjectilePoint() ? gun->ProjectilePoint() : muzzle;
    // The order matters: the position must be set before SetTarget, which computes the facing from
    // it, and activation comes before Initialize so that enable hooks cannot overwrite the new
    // values.
    shot->transform().setPositionAndRotation(from->transform().position(), from->transform().rotation());
    shot->setActive(true);
    // Frenzy enters twice: the damage is raised here, and Projectile::OnProjectileHit then applies
    // its own factor of 0.75. A base damage of 10 with a frenzyFactor of 2 is stored as 20 and
    // lands as 15.
    projectile->Initialize(_shooterData->_projectileSpeed, _shooterData->impactParticle,
                           _shooterData->GetDamage(LiveProgress::Get()) * (isFrenzy ? frenzyFactor : 1.0f), isFrenzy);
    projectile->SetTarget(target, true);
    ++shotsFired;
}

// ---- gun controller ----

const ShooterData* GunController::GetGun(std::int32_t gunId) const {
    for (const auto& module : gunModules)
        if (const ShooterData* data = module.get(); data && data->weaponId == gunId) return data;
    return nullptr;
}

void GunController::start() {
    animationController = getComponent<AnimationController>();
    const IGameManager* gm = GameManagerLink::Get();
    // Without a game manager the weapon id defaults to 1.
    const std::int32_t saved = gm ? const_cast<IGameManager*>(gm)->GetPlayerData().currentWeaponId : 1;
    const ShooterData* weapon = GetGun(saved);
    // A saved weapon this hero has no model for: the first one, the save untouched.
    if (!weapon)
        for (const auto& module : gunModules)
            if ((weapon = module.get())) break;
    if (weapon) EquipGun(*weapon);
}

void GunController::onEnable() { WeaponShop::OnWeaponEquip.add(this, &GunController::HandleGunEquip); }

void GunController::onDisable() { WeaponShop::OnWeaponEquip.remove(this, &GunController::HandleGunEquip); }

void GunController::HandleGunEquip(std::int32_t gunId) {
    // An id with no matching module is ignored and the current gun stays in hand.
    if (const ShooterData* weapon = GetGun(gunId)) EquipGun(*weapon);
}

// Replaces the model under gunHolder and passes data and gun on to the shooter. The module is kept
// by pointer, so it has to stay alive while equipped. If the holder or template is missing, the
// shooter still receives the data with a null gun: range and fire rate change, but no projectile
// leaves.
void GunController::EquipGun(const ShooterData& gunModule) {
    equippedGun = &gunModule;
    // The old model is destroyed and its handle cleared first, so a failed creation below leaves
    // no reference to the previous gun.
    if (engine::GameObject* old = currentGun.get()) engine().destroy(*old);
    currentGun = engine::ObjectHandle();
    engine::GameObject* holder = gunHolder.get();
    Gun* gun = nullptr;
    if (holder && !gunModule._gunPrefab.empty() && engine::templates().has(gunModule._gunPrefab)) {
        engine::GameObject& copy = engine::templates().instantiate(gunModule._gunPrefab, holder);
        currentGun = copy;
        gun = copy.getComponent<Gun>();
    }
    if (ShootController* shooter = shootController.get()) shooter->AssignGun(&gunModule, gun);
    if (AnimationController* anim = animationController.get()) anim->SetAnimations(gunModule.overrideController);
    if (holder) {
        // Each weapon brings its own grip pose, so the holder is moved even when no model was
        // created.
        holder->transform().setLocalPosition(gunModule.gunPosition);
        holder->transform().setLocalRotation(engine::eulerDegrees(gunModule.gunRotation));
    }
}

Gun* GunController::GetCurrentGun() const {
    engine::GameObject* g = currentGun.get();
    return g ? g->getComponent<Gun>() : nullptr;
}

// ---- animation event ----

void PlayerAnimEventHandler::FireAnimationTrigger(int id) {
    // Only id 1 launches a projectile; other ids are ignored.
    if (id != 1) return;
    if (ShootController* shooter = shootController.get()) shooter->ShootProjectile();
}

void PlayerAnimEventHandler::onAnimationEvent(const engine::AnimationEvent& event) {
    if (event.functionName == "FireAnimationTrigger") FireAnimationTrigger(event.intParameter);
}

// ---- detection sphere ----

void PlayerRangeTriggerInteraction::awake() {
    if (engine::PhysicsSystem* physics = engine::PhysicsSystem::current()) game_layers::Apply(*physics);
}

void PlayerRangeTriggerInteraction::onTriggerEnter(engine::Collider& other) {
    ShootController* shooter = shootController.get();
    if (!shooter) return;
    engine::GameObject& o = other.gameObject();
    // The order of the tests decides: something that is both a base and a unit is handled as a
    // base. The collider's own object is passed on, not the parent carrying the interface.
    if (o.getComponentInParent<IEnemyBase>(true)) {
        // The tutorial step starts only while the tutorial is running and its current step is
        // enemyBaseTutId, so bases met at other times leave it alone.
        if (TutorialManagerLink* t = engine::findLink<TutorialManagerLink>();
            t && !t->IsTutorialFinished() && t->GetCurrentTutorialId() == enemyBaseTutId)
            t->StartCurrentStepDelayed(0.0f);
        shooter->OnEnemyEntered(o, true);
    } else if (o.getComponentInParent<IBoss>(true)) {
        shooter->OnEnemyEntered(o, true);
    } else if (IEnemy* enemy = o.getComponentInParent<IEnemy>(true)) {
        // Health sits behind a separate interface, so the unit is cast across to it. A unit with
        // no health left is not listed, and one without IDamageable passes this test.
        if (const IDamageable* d = dynamic_cast<const IDamageable*>(enemy); d && d->CurrentHealth() <= 0.0f) return;
        shooter->OnEnemyEntered(o, false);
    }
}

void PlayerRangeTriggerInteraction::onTriggerExit(engine::Collider& other) {
    if (ShootController* shooter = shootController.get()) shooter->CheckIfEnemiesExitedRange(other);
}
