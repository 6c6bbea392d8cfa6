/*
 * Builds one Sight, a plain snapshot of the world and the screen, afresh on each call of
 * Eyes::look. The screen state and the counters are filled first, and the look ends there when no
 * world is running. After that the see helpers each add their own part to the same Sight. Order
 * counts: the ground rectangles must be in place before pads and items are read, because areaAt
 * gives those their area, and the current locked area must be known before bases are picked.
 * Between looks only the grounds and the controller they were read under are kept.
 */
#include "app/autoplay/perception.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "game/combat/animation_controller.h"
#include "game/combat/health_manager.h"
#include "game/combat/movement_controller.h"
#include "game/combat/item.h"
#include "game/combat/player.h"
#include "game/combat/player_base.h"
#include "game/combat/shoot_controller.h"
#include "game/core/combat_events.h"
#include "game/core/game_manager.h"
#include "game/core/overlay_stack.h"
#include "game/enemies/base_enemy.h"
#include "game/powerups/powerup_card.h"
#include "game/powerups/powerup_controller.h"
#include "game/screens/lost_popup.h"
#include "game/screens/victory_popup.h"
#include "game/world/area.h"
#include "game/world/area_controller.h"
#include "game/world/building.h"
#include "game/world/building_area.h"
#include "game/world/generator.h"
#include "game/world/turret_pad.h"
#include "game/world/world_controller.h"
#include "game/world/world_layout.h"

namespace autoplay {

// The index in `grounds` is returned as the area id, so the list has to stay in id order. Edges
// count as inside and the first match wins: with grounds from z 0 to 20 and 20 to 40, a point at z
// 20 belongs to area 0.
std::int32_t Sight::areaAt(const glm::vec3& p) const {
    for (std::size_t i = 0; i < grounds.size(); ++i)
        if (grounds[i].contains(p)) return static_cast<std::int32_t>(i);
    return -1;
}

// Distance is taken flat over x and z, so height plays no part. The margin shrinks the dome: with
// radius 6 and margin 1, a point 4.9 from the centre is inside and one at exactly 5 is not.
bool Sight::insideDome(const glm::vec3& p, float margin) const {
    return std::any_of(domes.begin(), domes.end(), [&](const SeenDome& d) {
        const glm::vec2 offset(p.x - d.centre.x, p.z - d.centre.z);
        return std::hypot(offset.x, offset.y) + margin < d.radius;
    });
}

// Outside every area areaAt gives -1, which the first test rejects, so such a point is safe only
// under a dome. The margin of 1 keeps the rim of a dome from counting.
bool Sight::safeAt(const glm::vec3& p) const {
    const std::int32_t area = areaAt(p);
    return (area >= 0 && area <= lastUnlocked) || insideDome(p, 1.0f);
}

namespace {

// A type with no entry reads as 0, so seePads treats "not listed" and "fully paid" alike.
std::int32_t pending(const ItemAmounts& amounts, ITEM_TYPE type) {
    for (const auto& [kind, amount] : amounts.entries())
        if (kind == type) return amount;
    return 0;
}

// Without an active hero every hero field keeps its default, and heroSafe defaults to true, so
// heroPresent has to be checked before the others mean anything. Each component is optional in the
// same way.
void seeHero(Sight& s, const WorldController& world) {
    const engine::GameObject* hero = world.GetPlayer();
    if (!hero || !hero->activeInHierarchy()) return;
    s.heroPresent = true;
    s.hero = hero->transform().position();
    s.heroForward = hero->transform().forward();
    if (const HealthManager* health = hero->getComponent<HealthManager>()) {
        s.heroAlive = !health->IsDead();
        s.health = health->CurrentHealth();
        // Held at 1 or more so that a health share can be worked out without dividing by zero.
        s.maxHealth = std::max(1.0f, health->MaxHealth());
        s.heroDeaths = health->deaths;
    }
    if (const Player* player = hero->getComponent<Player>()) {
        s.heroSafe = player->IsSafe();
        s.forceFieldActive = player->IsForceFieldActive();
        s.forceFieldLeft = player->CurrentForceFieldTime();
        s.heroPaying = player->IsPaying();
        if (const ShootController* shooter = player->GetShootController()) {
            s.shootRange = shooter->Range();
            s.heroShots = shooter->shotsFired;
        }
    }
}

void seeDomes(Sight& s, const Area& area) {
    for (const auto& handle : area.Generators()) {
        const Generator* generator = handle.get();
        if (!generator || !generator->IsBuildingOpen()) continue;
        const engine::GameObject* dome = generator->forceField.get();
        // The handle may hold another collider shape. The cast then gives null and the generator
        // is skipped, since only a sphere has a radius to read.
        const auto* sphere = dynamic_cast<const engine::SphereCollider*>(generator->forceFieldCollider.get());
        if (!dome || !dome->activeInHierarchy() || !sphere || !sphere->isActiveAndEnabled()) continue;
        const engine::Transform& t = sphere->transform();
        // An uneven scale counts by its largest axis: radius 2 under scale (1, 1, 3) becomes 6.
        // Taking absolute values first keeps a mirrored axis from making the radius negative.
        const glm::vec3 scale = glm::abs(t.lossyScale());
        SeenDome d;
        d.centre = t.transformPoint(sphere->center());
        d.radius = sphere->radius() * std::max({scale.x, scale.y, scale.z});
        d.area = area.ID();
        // With the margin of 1 that safeAt uses, no point could lie inside a dome this small
        // anyway.
        if (d.radius > 0.5f) s.domes.push_back(d);
    }
}

void seeBases(Sight& s, const Area& area) {
    for (const auto& handle : area.EnemyBases()) {
        const EnemyBaseLink* base = handle.get();
        // The link type is not used as a component directly, so the cast crosses over to reach its
        // transform and game object. Casting a null pointer yields null, which lets one condition
        // below cover both.
        const auto* component = dynamic_cast<const engine::Component*>(base);
        if (!base || !component || base->IsDestroyed() || !component->gameObject().activeInHierarchy()) continue;
        s.bases.push_back({component->transform().position(), area.ID()});
    }
}

void seePads(Sight& s, engine::Engine& engine) {
    std::vector<BuildingArea*> pads;
    engine.findAllActive(pads);
    for (const BuildingArea* pad : pads) {
        if (!pad->enabled() || !pad->IsSwitchedOn()) continue;
        const BUILDING_AREA_TYPE kind = pad->GetBuildingAreaType();
        if (kind != BUILDING_AREA_TYPE::UNLOCK_AREA && kind != BUILDING_AREA_TYPE::UPGRADE_AREA) continue;
        const Building* building = pad->GetParentBuilding();
        if (!building) continue;
        // The building holds the debt, not the pad, with separate amounts for unlocking and
        // upgrading. The kind was narrowed to these two above, so the second branch can only mean
        // an upgrade.
        const ItemAmounts& owed = kind == BUILDING_AREA_TYPE::UNLOCK_AREA ? building->pendingUnlockItemDict
                                                                          : building->pendingUpgradeItemDict;
        SeenPad seen;
        seen.position = pad->transform().position();
        seen.area = s.areaAt(seen.position);
        seen.coins = pending(owed, ITEM_TYPE::COIN);
        seen.tokens = pending(owed, ITEM_TYPE::RADIATION_TOKEN);
        seen.heroOn = pad->IsPlayerOnPad();
        if (seen.coins > 0 || seen.tokens > 0) s.pads.push_back(seen);
    }
    // Turret pads follow the building pads in the same list. They owe tokens only, so `coins`
    // stays 0.
    std::vector<TurretPad*> turretPads;
    engine.findAllActive(turretPads);
    for (const TurretPad* pad : turretPads) {
        if (!pad->enabled() || !pad->AcceptsHero() || pad->PendingTokens() <= 0) continue;
        SeenPad seen;
        seen.kind = PadKind::Turret;
        seen.position = pad->transform().position();
        seen.area = s.areaAt(seen.position);
        seen.tokens = pad->PendingTokens();
        seen.heroOn = pad->IsPlayerOnPad();
        s.pads.push_back(seen);
    }
}

void seeItems(Sight& s, engine::Engine& engine) {
    std::vector<Item*> items;
    engine.findAllActive(items);
    for (const Item* item : items) {
        if (!item->enabled() || !item->canCollect) continue;
        const engine::Collider* trigger = item->collectionTrigger.get();
        // An item with no trigger at all is still listed; only one whose trigger is switched off
        // is passed over.
        if (trigger && !trigger->isActiveAndEnabled()) continue;
        const glm::vec3 p = item->transform().position();
        s.items.push_back({p, item->GetItemType(), s.areaAt(p)});
    }
}

void seeUnits(Sight& s, engine::Engine& engine) {
    std::vector<BaseEnemy*> units;
    engine.findAllActive(units);
    for (const BaseEnemy* unit : units) {
        if (!unit->enabled() || unit->IsDead() || unit->IsDying()) continue;
        s.units.push_back({unit->transform().position(), unit->IsBossEnemy()});
    }
}

void seeCards(Sight& s) {
    const PowerUpController* controller = PowerUpController::Find();
    if (!controller || !controller->IsBoxShown()) return;
    for (const auto& handle : controller->powerupCards) {
        const PowerupCard* card = handle.get();
        if (card && !card->isLocked && card->isPowerupReadyToUse && card->gameObject().activeInHierarchy())
            s.readyCards.push_back({card->powerupType});
    }
}

std::vector<SeenGround> readGrounds(engine::Engine& engine) {
    const WorldLayout layout = ReadWorldLayout(engine.rootObjects());
    std::vector<SeenGround> grounds;
    // The ground corners are flat vectors, so their y is the world's z. The order of the layout's
    // areas becomes the id that areaAt returns.
    for (const LayoutArea& area : layout.areas)
        grounds.push_back({area.groundMin.x, area.groundMin.y, area.groundMax.x, area.groundMax.y});
    return grounds;
}

}  // namespace

Sight Eyes::look(engine::Engine& engine) {
    Sight s;
    s.scene = engine.scenes().activeSceneIndex();
    s.gameSeconds = engine.time().time();
    s.overlays = OverlayStack::Names();
    s.kills = CombatTally::kills;
    if (const VictoryPopup* victory = engine.findFirstActive<VictoryPopup>()) s.victoryShown = victory->IsShown();
    if (const LostPopup* lost = engine.findFirstActive<LostPopup>()) s.lossShown = lost->IsShown();
    if (GameManager* manager = GameManager::GetInstance()) {
        s.coins = manager->GetCoinAmount();
        s.tokens = manager->GetRadiationTokenAmount();
        s.playerFragments = manager->GetPlayerFragment();
        s.weaponFragments = manager->GetWeaponFragment();
        s.worldId = manager->GetPlayerData().currentWorldId;
        s.recordArea = manager->GetPlayerData().currentAreaId;
        s.worldComplete = manager->GetIsWorldComplete();
    }
    const WorldController* world = WorldController::GetInstance();
    const AreaController* areas = AreaController::GetInstance();
    // Overlays, popups and counters are already filled at this point, so a look outside a world
    // still returns them, with inWorld left false.
    if (!world || !areas) return s;
    s.inWorld = true;
    // A different controller object means another scene, so the layout is read again. The
    // const_cast is needed only because the handle is declared over a non-const type.
    if (areas != controllerSeen_.get()) {
        grounds_ = readGrounds(engine);
        controllerSeen_ = engine::Handle<AreaController>(const_cast<AreaController*>(areas));
    }
    s.grounds = grounds_;
    s.areaCount = static_cast<std::int32_t>(areas->AllAreas().size());
    s.lastUnlocked = areas->LastUnlockedAreaId();
    s.currentLocked = areas->GetCurrentLockAreaId();
    s.worldComplete = s.worldComplete || areas->isWorldComplete;
    seeHero(s, *world);

    for (const auto& handle : areas->AllAreas()) {
        const Area* area = handle.get();
        if (!area) continue;
        seeDomes(s, *area);
        // Domes are gathered from every area, but bases and the attack pad only from the one being
        // fought for.
        if (area->ID() != s.currentLocked) continue;
        seeBases(s, *area);
        if (const BuildingArea* attack = area->GetAttackArea()) {
            const bool shown = attack->gameObject().activeInHierarchy() && attack->IsSwitchedOn();
            if (shown) s.attackPad = attack->transform().position();
            // A pad that is switched off reads as a fight under way. A hidden pad that is still
            // switched on gives neither a position nor a fight, and an area without a pad leaves
            // fightOn false.
            s.fightOn = !attack->IsSwitchedOn();
        }
    }
    if (const engine::GameObject* mother = areas->motherBase.get(); mother && mother->activeInHierarchy())
        s.motherBase = mother->transform().position();
    if (const PlayerBase* payload = PlayerBase::Instance()) {
        s.payloadPresent = true;
        s.payload = payload->transform().position();
        s.payloadHealth = payload->CurrentHealth();
        s.payloadMaxHealth = std::max(1.0f, payload->MaxHealth());
        s.payloadDriving = payload->IsDriving();
        s.payloadDestroyed = payload->IsDestroyed();
    }
    seePads(s, engine);
    seeItems(s, engine);
    seeUnits(s, engine);
    seeCards(s);
    return s;
}

}  // namespace autoplay
