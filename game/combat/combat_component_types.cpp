/*
 * Registers the fight's component types by string name and ties each authored key to a member or a
 * setter of the component. One function does it all: it defines the layer names, then opens one
 * block per type, where registry.add makes the entry and a short-lived field list fills it. Plain
 * values are bound through member pointers, while values that need a setter call or a conversion
 * go through lambdas. Layer masks are authored as lists of names and folded into bits by a helper,
 * and the projectile types share another helper for their common fields.
 */
#include "game/combat/combat_component_types.h"

#include <string>
#include <vector>

#include "engine/authored_fields.h"
#include "engine/layers.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/combat/animation_controller.h"
#include "game/combat/game_layers.h"
#include "game/combat/health_manager.h"
#include "game/combat/hero_health_bar.h"
#include "game/combat/item.h"
#include "game/combat/movement_controller.h"
#include "game/combat/player.h"
#include "game/combat/player_trigger_interaction.h"
#include "game/combat/pooled_lifetime.h"
#include "game/combat/projectile.h"
#include "game/combat/shoot_controller.h"
#include "game/ui/hero_hud.h"

namespace {

// Layer masks are written as lists of layer names.
std::uint32_t maskOf(const std::vector<std::string>& names) {
    // Starting from zero means an empty list gives a mask that HealthManager::onCollisionEnter
    // matches against no layer. With Enemy at index 1 and groundHole at 2, the two names give 2 |
    // 4 = 6; a name listed twice changes nothing, because the bits are ORed.
    std::uint32_t mask = 0;
    for (const std::string& n : names) mask |= engine::Layers::bit(engine::Layers::nameToLayer(n));
    return mask;
}

// T has to be Projectile or a type derived from it: the member pointers point into the base class,
// and C++ accepts them for a derived one too. The derived types call this before adding their own
// fields.
template <class T> void projectileFields(engine::ComponentFields<T>& f) {
    f.field("damage", &Projectile::damage)
        .field("speed", &Projectile::speed)
        .field("impactParticlePrefab", &Projectile::impactParticlePrefab);
}

}  // namespace

void registerCombatComponentTypes(engine::ComponentRegistry& registry) {
    // The names have to exist before the mask setters below ask nameToLayer for them. Repeating
    // the definitions is allowed, so it does not matter whether game_layers::Apply ran first.
    game_layers::Define();
    {
        engine::ComponentFields<engine::Rigidbody> f(registry.add<engine::Rigidbody>("Rigidbody"));
        // Both values go through the body's setters rather than into members, so whatever a setter
        // does besides storing also happens for authored values.
        f.property<bool>("useGravity", [](engine::Rigidbody& b, bool g) { b.setUseGravity(g); })
            .property<float>("mass", [](engine::Rigidbody& b, float m) { b.setMass(m); });
    }
    {
        engine::ComponentFields<engine::CapsuleCollider> f(registry.add<engine::CapsuleCollider>("CapsuleCollider"));
        f.property<float>("radius", [](engine::CapsuleCollider& c, float r) { c.setRadius(r); })
            .property<float>("height", [](engine::CapsuleCollider& c, float h) { c.setHeight(h); })
            .property<glm::vec3>("center", [](engine::CapsuleCollider& c, glm::vec3 p) { c.setCenter(p); })
            .property<bool>("isTrigger", [](engine::CapsuleCollider& c, bool t) { c.setTrigger(t); });
    }
    {
        engine::ComponentFields<Player> f(registry.add<Player>("Player"));
        // The same keys stand in Player::describeFields in combat_fields.cpp, so adding or
        // renaming one means changing both lists. This holds for the other types with a
        // describeFields there as well.
        f.field("playerDataSO", &Player::playerDataSO)
            .field("shootController", &Player::shootController)
            .field("coinPrefab", &Player::coinPrefab)
            .field("radiationTokenPrefab", &Player::radiationTokenPrefab)
            .field("forceField", &Player::forceField)
            .field("playerTriggerInteractionController", &Player::playerTriggerInteractionController)
            .field("playerInnerObject", &Player::playerInnerObject);
    }
    {
        engine::ComponentFields<MovementController> f(registry.add<MovementController>("MovementController"));
        f.field("frenzyFactor", &MovementController::frenzyFactor)
            .field("rb", &MovementController::rb)
            .field("multiplier", &MovementController::multiplier)
            .field("rotationSpeed", &MovementController::rotationSpeed)
            .field("frenzyParticle", &MovementController::frenzyParticle);
    }
    {
        engine::ComponentFields<AnimationController> f(registry.add<AnimationController>("AnimationController"));
        f.field("animatorObject", &AnimationController::animatorObject).field("controllerName", &AnimationController::controllerName);
    }
    {
        engine::ComponentFields<HealthManager> f(registry.add<HealthManager>("HealthManager"));
        // healInterval and toxicDamageInterval are the waits in seconds between ticks, and
        // toxicDamageStartTimer is the wait before the first poison tick. Healing strength and
        // maximum health are not authored here: they arrive through HealthManager::SetProperties,
        // and the delay before healing begins is read from the player's data in start.
        f.field("healInterval", &HealthManager::healInterval)
            .field("healThObject", &HealthManager::healThObject)
            .field("healParticle", &HealthManager::healParticle)
            .field("toxicDamageStartTimer", &HealthManager::toxicDamageStartTimer)
            .field("toxicDamage", &HealthManager::toxicDamage)
            .field("toxicDamageInterval", &HealthManager::toxicDamageInterval)
            .field("knockbackForce", &HealthManager::knockbackForce)
            .field("damageAppliedToEnemy", &HealthManager::damageAppliedToEnemy)
            .field("cooldownTimeForCollsiion", &HealthManager::cooldownTimeForCollsiion)
            .property<std::vector<std::string>>("enemyCollisionLayer", [](HealthManager& h, std::vector<std::string> names) {
                // The member holds bits, not names, because onCollisionEnter tests it with one
                // shift and one AND. Names are resolved when the value is set, so the layers must
                // be defined by then.
                h.enemyCollisionLayer = maskOf(names);
            })
            .field("colliders", &HealthManager::colliders);
    }
    {
        engine::ComponentFields<HeroHealthBar> f(registry.add<HeroHealthBar>("HeroHealthBar"));
        f.field("offset", &HeroHealthBar::offset).colour("color", &HeroHealthBar::color);
    }
    {
        engine::ComponentFields<PlayerTriggerInteractionController> f(
            registry.add<PlayerTriggerInteractionController>("PlayerTriggerInteractionController"));
        f.field("player", &PlayerTriggerInteractionController::player);
    }
    {
        // The registered name differs from the class name: data has to say PlayerShooterController
        // to get a ShootController.
        engine::ComponentFields<ShootController> f(registry.add<ShootController>("PlayerShooterController"));
        f.field("frenzyFactor", &ShootController::frenzyFactor)
            .field("detectionCollider", &ShootController::detectionCollider)
            .field("detectionRangeSprite", &ShootController::detectionRangeSprite)
            .field("shootAngleThreshold", &ShootController::shootAngleThreshold)
            .field("vfxHead", &ShootController::vfxHead);
    }
    {
        engine::ComponentFields<GunController> f(registry.add<GunController>("GunController"));
        f.field("gunHolder", &GunController::gunHolder)
            .field("shootController", &GunController::shootController)
            .field("gunModules", &GunController::gunModules);
    }
    {
        engine::ComponentFields<Gun> f(registry.add<Gun>("Gun"));
        f.field("muzzlePoint", &Gun::muzzlePoint).field("shellPoint", &Gun::shellPoint).field("projectilePoint", &Gun::projectilePoint);
    }
    {
        engine::ComponentFields<PlayerAnimEventHandler> f(registry.add<PlayerAnimEventHandler>("PlayerAnimEventHandler"));
        f.field("shootController", &PlayerAnimEventHandler::shootController);
    }
    {
        engine::ComponentFields<PlayerRangeTriggerInteraction> f(
            registry.add<PlayerRangeTriggerInteraction>("PlayerRangeTriggerInteraction"));
        f.field("shootController", &PlayerRangeTriggerInteraction::shootController);
    }
    {
        engine::ComponentFields<Item> f(registry.add<Item>("Item"));
        f.field("itemType", &Item::itemType)
            .field("collectionTrigger", &Item::collectionTrigger)
            .field("itemModel", &Item::itemModel)
            .field("perItemValue", &Item::perItemValue)
            .field("lyingFromStart", &Item::lyingFromStart);
    }
    {
        // The base type is registered in its own right, so a plain projectile can be authored with
        // just the three shared fields.
        engine::ComponentFields<Projectile> f(registry.add<Projectile>("Projectile"));
        projectileFields(f);
    }
    {
        engine::ComponentFields<MissileProjectile> f(registry.add<MissileProjectile>("MissileProjectile"));
        projectileFields(f);
        // damageRadius is listed by the missile and the mortar but not by the base or the plasma
        // type, so it stays out of the shared helper.
        f.field("vfx", &MissileProjectile::vfx)
            .field("damageRadius", &MissileProjectile::damageRadius)
            .property<std::vector<std::string>>("targetLayer", [](MissileProjectile& m, std::vector<std::string> names) {
                // The list replaces the whole mask rather than adding to it, so layers set earlier
                // do not linger.
                m.targetLayer = maskOf(names);
            });
    }
    {
        engine::ComponentFields<MortarProjectile> f(registry.add<MortarProjectile>("MortarProjectile"));
        projectileFields(f);
        f.field("maxHeight", &MortarProjectile::maxHeight)
            .field("gravity", &MortarProjectile::gravity)
            .field("innerProjectileObject", &MortarProjectile::innerProjectileObject)
            .field("targeYOffset", &MortarProjectile::targeYOffset)
            .field("damageRadius", &MortarProjectile::damageRadius)
            .field("maxStayTime", &MortarProjectile::maxStayTime);
    }
    {
        engine::ComponentFields<PlasmaProjectile> f(registry.add<PlasmaProjectile>("PlasmaProjectile"));
        // A further projectile type would follow the same order: add it to the registry, bind the
        // shared fields, then its own.
        projectileFields(f);
        f.field("destroyTime", &PlasmaProjectile::destroyTime);
    }
    {
        engine::ComponentFields<PooledLifetime> f(registry.add<PooledLifetime>("PooledLifetime"));
        f.field("seconds", &PooledLifetime::seconds).field("growTo", &PooledLifetime::growTo);
    }
    {
        // HeroHud is declared under game/ui, yet it is registered along with the combat types, so
        // this one call covers it too.
        engine::ComponentFields<HeroHud> f(registry.add<HeroHud>("HeroHud"));
        f.field("joystick", &HeroHud::joystick);
    }
}
