/*
 * Looks up the hero through the world controller on each call and keeps no pointer, so callers get
 * null instead of a stale hero.
 */
#include "game/screens/world_parts.h"

#include "engine/game_object.h"
#include "game/combat/animation_controller.h"
#include "game/combat/health_manager.h"
#include "game/combat/movement_controller.h"
#include "game/combat/player.h"
#include "game/combat/shoot_controller.h"
#include "game/world/world_controller.h"

namespace world_parts {

Player* Hero() {
    WorldController* world = WorldController::GetInstance();
    engine::GameObject* hero = world ? world->GetPlayer() : nullptr;
    return hero ? hero->getComponent<Player>() : nullptr;
}

void SetHeroShooting(bool active) {
    Player* hero = Hero();
    // A hero without a shoot controller is passed over in the same way as no hero.
    if (ShootController* shooter = hero ? hero->GetShootController() : nullptr) shooter->SetIsActive(active);
}

}  // namespace world_parts
