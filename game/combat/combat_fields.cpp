// The field lists of the combat types, declared in their classes.
#include <string>
#include <vector>

#include "engine/authored_fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/combat/animation_controller.h"
#include "game/combat/health_manager.h"
#include "game/combat/item.h"
#include "game/combat/movement_controller.h"
#include "game/combat/player.h"
#include "game/combat/player_trigger_interaction.h"
#include "game/combat/pooled_lifetime.h"
#include "game/combat/projectile.h"
#include "game/combat/shoot_controller.h"

namespace {

// Holds the same three keys as the helper in combat_component_types.cpp. Both sit in unnamed
// namespaces, so each file has its own copy, and a new shared projectile field has to be added to
// both.
template <class T> void projectileFields(engine::ComponentFields<T>& f) {
    f.field("damage", &Projectile::damage)
        .field("speed", &Projectile::speed)
        .field("impactParticlePrefab", &Projectile::impactParticlePrefab);
}

}  // namespace

// Like the other describeFields functions below, this only adds entries to the list handed in. It
// creates no list and keeps no state, so the caller decides which list is filled and when.
void Player::describeFields(engine::ComponentFields<Player>& f) {
    f.field("playerDataSO", &Player::playerDataSO)
        .field("shootController", &Player::shootController)
        .field("coinPrefab", &Player::coinPrefab)
        .field("radiationTokenPrefab", &Player::radiationTokenPrefab)
        .field("forceField", &Player::forceField)
        .field("playerTriggerInteractionController", &Player::playerTriggerInteractionController)
        .field("playerInnerObject", &Player::playerInnerObject);
}

void MovementController::describeFields(engine::ComponentFields<MovementController>& f) {
    f.field("frenzyFactor", &MovementController::frenzyFactor)
        .field("rb", &MovementController::rb)
        .field("multiplier", &MovementController::multiplier)
        .field("rotationSpeed", &MovementController::rotationSpeed)
        .field("frenzyParticle", &MovementController::frenzyParticle);
}

void AnimationController::describeFields(engine::ComponentFields<AnimationController>& f) {
    f.field("animatorObject", &AnimationController::animatorObject).field("controllerName", &AnimationController::controllerName);
}

// enemyCollisionLayer is the one entry here not bound straight to its member: the getter wraps the
// raw bits in a LayerSet and the setter unpacks them, so a value read and written back leaves the
// mask unchanged. A mask of Enemy alone, index 1, is bits = 2 in both directions. The registration
// in combat_component_types.cpp takes a list of names instead.
void HealthManager::describeFields(engine::ComponentFields<HealthManager>& f) {
    // Keys are spelled exactly as the members are, healThObject and cooldownTimeForCollsiion
    // included. Data that uses a key stops matching if it is respelled here alone.
    f.field("healInterval", &HealthManager::healInterval)
        .field("healThObject", &HealthManager::healThObject)
        .field("healParticle", &HealthManager::healParticle)
        .field("toxicDamageStartTimer", &HealthManager::toxicDamageStartTimer)
        .field("toxicDamage", &HealthManager::toxicDamage)
        .field("toxicDamageInterval", &HealthManager::toxicDamageInterval)
        .field("knockbackForce", &HealthManager::knockbackForce)
        .field("damageAppliedToEnemy", &HealthManager::damageAppliedToEnemy)
        .field("cooldownTimeForCollsiion", &HealthManager::cooldownTimeForCollsiion)
        .property<engine::LayerSet>(
            "enemyCollisionLayer", [](const HealthManager& h) { return engine::LayerSet{h.enemyCollisionLayer}; },
            [](HealthManager& h, engine::LayerSet m) { h.enemyCollisionLayer = m.bits; })
        .field("colliders", &HealthManager::colliders);
}

void PlayerTriggerInteractionController::describeFields(engine::ComponentFields<PlayerTriggerInteractionController>& f) {
    f.field("player", &PlayerTriggerInteractionController::player);
}

void ShootController::describeFields(engine::ComponentFields<ShootController>& f) {
    f.field("frenzyFactor", &ShootController::frenzyFactor)
        .field("detectionCollider", &ShootController::detectionCollider)
        .field("detectionRangeSprite", &ShootController::detectionRangeSprite)
        .field("shootAngleThreshold", &ShootController::shootAngleThreshold)
        .field("vfxHead", &ShootController::vfxHead);
}

void GunController::describeFields(engine::ComponentFields<GunController>& f) {
    f.field("gunHolder", &GunController::gunHolder)
        .field("shootController", &GunController::shootController)
        .field("gunModules", &GunController::gunModules);
}

void Gun::describeFields(engine::ComponentFields<Gun>& f) {
    f.field("muzzlePoint", &Gun::muzzlePoint).field("shellPoint", &Gun::shellPoint).field("projectilePoint", &Gun::projectilePoint);
}

void PlayerAnimEventHandler::describeFields(engine::ComponentFields<PlayerAnimEventHandler>& f) {
    f.field("shootController", &PlayerAnimEventHandler::shootController);
}

// The link to the shooter is authored, as it is in Player, GunController and
// PlayerAnimEventHandler, whereas HealthManager finds its shooter with getComponent in awake.
void PlayerRangeTriggerInteraction::describeFields(engine::ComponentFields<PlayerRangeTriggerInteraction>& f) {
    f.field("shootController", &PlayerRangeTriggerInteraction::shootController);
}

void Item::describeFields(engine::ComponentFields<Item>& f) {
    f.field("itemType", &Item::itemType)
        .field("collectionTrigger", &Item::collectionTrigger)
        .field("itemModel", &Item::itemModel)
        .field("perItemValue", &Item::perItemValue)
        .field("lyingFromStart", &Item::lyingFromStart);
}

void Projectile::describeFields(engine::ComponentFields<Projectile>& f) {
    projectileFields(f);
}

void MissileProjectile::describeFields(engine::ComponentFields<MissileProjectile>& f) {
    // T becomes MissileProjectile here, so the base members are bound on the derived type.
    // Projectile::describeFields would not do in its place, since it takes a list typed for
    // Projectile.
    projectileFields(f);
    // targetLayer is wrapped and unwrapped in the same way as the hero's enemyCollisionLayer, and
    // its setter overwrites the full mask.
    f.field("vfx", &MissileProjectile::vfx)
        .field("damageRadius", &MissileProjectile::damageRadius)
        .property<engine::LayerSet>(
            "targetLayer", [](const MissileProjectile& m) { return engine::LayerSet{m.targetLayer}; },
            [](MissileProjectile& m, engine::LayerSet mask) { m.targetLayer = mask.bits; });
}

// gravity is a number of the mortar itself, separate from the useGravity switch registered for
// Rigidbody.
void MortarProjectile::describeFields(engine::ComponentFields<MortarProjectile>& f) {
    projectileFields(f);
    f.field("maxHeight", &MortarProjectile::maxHeight)
        .field("gravity", &MortarProjectile::gravity)
        .field("innerProjectileObject", &MortarProjectile::innerProjectileObject)
        .field("targeYOffset", &MortarProjectile::targeYOffset)
        .field("damageRadius", &MortarProjectile::damageRadius)
        .field("maxStayTime", &MortarProjectile::maxStayTime);
}

// The type's own entries follow the shared ones: three from the helper and one here, so the list
// ends up with four.
void PlasmaProjectile::describeFields(engine::ComponentFields<PlasmaProjectile>& f) {
    projectileFields(f);
    f.field("destroyTime", &PlasmaProjectile::destroyTime);
}

void PooledLifetime::describeFields(engine::ComponentFields<PooledLifetime>& f) {
    f.field("seconds", &PooledLifetime::seconds).field("growTo", &PooledLifetime::growTo);
}
