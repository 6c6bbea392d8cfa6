#pragma once
// The world-scene parts the end-of-fight screens act on, found at the moment
// of use (each may be absent: a screen test, a scene without a hero).
class Player;
class ShootController;

namespace world_parts {
Player* Hero();
// Switches the hero's automatic fire on or off (nothing without a hero).
void SetHeroShooting(bool active);
}  // namespace world_parts
