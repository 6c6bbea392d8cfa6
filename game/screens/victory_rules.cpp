/*
 * Pure functions behind the victory screen, with no stored state: the results depend on the
 * arguments and the constants in the header. Two of them turn a token total into the list of
 * numbers to show, one maps a chest roll to a size, and Announcements filters the weapon, turret
 * and power-up lists down to what a won zone brings.
 */
#include "game/screens/victory_rules.h"

#include <algorithm>

namespace victory_rules {

std::vector<std::int32_t> CountUpSteps(std::int32_t collected) {
    std::vector<std::int32_t> shown;
    if (collected <= 0) return shown;
    // Whole division gives the full steps, and the total is added only when a remainder is left.
    // So 100 yields 50, 100 without showing 100 twice, and 30 yields just 30.
    const std::int32_t steps = collected / kCountDownRate;
    for (std::int32_t i = 1; i <= steps; ++i) shown.push_back(i * kCountDownRate);
    if (collected % kCountDownRate != 0) shown.push_back(collected);
    return shown;
}

std::vector<std::int32_t> ConversionSteps(std::int32_t collected, std::int32_t kept) {
    std::vector<std::int32_t> after;
    for (std::int32_t current = collected; current > kept;) {
        // The clamp makes the last step a short one: from 350 with 300 kept, the next number is
        // 300 and not 250, so a started hundred still makes one flight.
        current = std::max(kept, current - kConversionRate);
        after.push_back(current);
    }
    return after;
}

CHEST_TYPE ChestForRoll(std::int32_t roll) {
    if (roll <= 70) return CHEST_TYPE::SMALL;
    if (roll <= 90) return CHEST_TYPE::MEDIUM;
    return CHEST_TYPE::LARGE;
}

const char* Announcement::indicator() const {
    switch (kind) {
    case Kind::Weapon: return "Weapon";
    case Kind::Turret: return "Turret";
    case Kind::Powerup: return "Powerup";
    }
    return "";
}

std::vector<Announcement> Announcements(std::span<const ShooterData> weapons, std::span<const TurretSpawnData> turrets,
                                        std::span<const PowerupData> powerups, std::int32_t n, std::int32_t world,
                                        bool last) {
    std::vector<Announcement> out;
    for (const ShooterData& w : weapons) {
        const bool nextWorldsFirst = last && w._unlockAreaId == n + 1 && w._unlockWorldId == world;
        // Weapons normally match on zone n itself, turrets and power-ups on n + 1: after zone 3, a
        // weapon needs area 3 and a turret area 4.
        const bool thisZone = n >= 2 && w._unlockAreaId == n && w._unlockWorldId == world;
        if (nextWorldsFirst || thisZone) {
            Announcement a;
            a.kind = Announcement::Kind::Weapon;
            a.weaponId = w.weaponId;
            a.name = w.weaponName;
            out.push_back(std::move(a));
        }
    }
    for (const TurretSpawnData& t : turrets) {
        const bool carried = last && t.unlockAreaId == n + 1 && t.unlockWorldId == world - 1;
        const bool next = t.unlockAreaId == n + 1 && t.unlockWorldId == world;
        if (carried || next) {
            Announcement a;
            a.kind = Announcement::Kind::Turret;
            a.turretType = t.turretType;
            a.name = t.GetTurretName();
            out.push_back(std::move(a));
        }
    }
    for (const PowerupData& p : powerups) {
        const bool carried = last && p._requiredUnlockAreaId == n + 1 && p._requiredUnlockWorldId == world - 1;
        const bool next = p._requiredUnlockAreaId == n + 1 && p._requiredUnlockWorldId == world;
        if (carried || next) {
            Announcement a;
            a.kind = Announcement::Kind::Powerup;
            a.powerupType = p._powerupType;
            a.name = p.GetPowerupName();
            out.push_back(std::move(a));
        }
    }
    return out;
}

}  // namespace victory_rules
