#pragma once
// The numbers and choices of the victory screen, apart from its animation:
// the token count-up, the conversion of tokens over the area's cap into
// coin flights, the chest size roll, what the next zone announces, and
// which buttons the screen ends with.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/core/data/data_records.h"
#include "game/core/enums.h"

namespace victory_rules {

// Tokens added per step of the count-up.
inline constexpr std::int32_t kCountDownRate = 50;
// Tokens taken per converted coin flight, and the coins each flight pays.
inline constexpr std::int32_t kConversionRate = 100;
inline constexpr std::int32_t kCoinsPerFlight = 4;

// The numbers the count-up shows, in order: 50, 100, ... and the remainder
// last (130 -> 50, 100, 130); none for 0 or less.
std::vector<std::int32_t> CountUpSteps(std::int32_t collected);

// The token number after each coin flight while it is above what was kept:
// 550 over a cap of 300 -> 450, 350, 300 (three flights, 12 coins).
std::vector<std::int32_t> ConversionSteps(std::int32_t collected, std::int32_t kept);

// A roll r in 0..99: SMALL up to 70, MEDIUM 71..90, LARGE from 91.
CHEST_TYPE ChestForRoll(std::int32_t roll);

struct Announcement {
    enum class Kind { Weapon, Turret, Powerup };
    Kind kind = Kind::Weapon;
    std::int32_t weaponId = 0;
    TURRET_TYPE turretType = TURRET_TYPE::NONE;
    POWERUP_TYPE powerupType = POWERUP_TYPE::DRONE;
    std::string name;
    // "Weapon", "Turret" or "Powerup".
    const char* indicator() const;
};

// What becomes available after winning zone `n` of world `world` (`last`:
// that zone was the world's final one). Weapons first, then turrets, then
// power-ups, each in the order of its list.
std::vector<Announcement> Announcements(std::span<const ShooterData> weapons, std::span<const TurretSpawnData> turrets,
                                        std::span<const PowerupData> powerups, std::int32_t n, std::int32_t world,
                                        bool last);

// The weapon-upgrade exit is offered from world 2 on, never after a final zone.
inline bool ShowsWeaponButton(std::int32_t world, bool last) { return world != 1 && !last; }
// After a final zone the payload stays where it is (the world is left).
inline bool MovesPayload(bool last) { return !last; }

}  // namespace victory_rules
