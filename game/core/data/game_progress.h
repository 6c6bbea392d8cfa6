#pragma once
// What the data formulas need to know about the player's saved progress.
// The save records implement this (or a snapshot of them is taken), so the
// formulas never depend on how the records are stored.
#include <array>
#include <cstdint>
#include <optional>

#include "game/core/enums.h"

// One weapon's saved state as stored in the player's weapon table; the rank is
// the raw saved number, which may be outside WEAPON_RANK in a damaged save.
struct WeaponProgress {
    std::int32_t rank = 0;
    std::int32_t weaponLevel = 1;
};

class GameProgress {
public:
    virtual ~GameProgress() = default;
    virtual std::int32_t currentWorldId() const = 0;
    virtual std::int32_t currentAreaId() const = 0;
    // The hero's upgrade level (1 for a new player).
    virtual std::int32_t upgradeLevel() const = 0;
    // Nothing when the weapon table has no entry for the id.
    virtual std::optional<WeaponProgress> weaponProgress(std::int32_t weaponId) const = 0;
    // The attribute's skill level, 1 when it was never raised.
    virtual std::int32_t skillAttributeLevel(SKILL_TREE_ATTRIBUTE_TYPE attribute) const = 0;
};

// Plain values, for tools, bots and tests that have no save records.
struct ProgressSnapshot final : GameProgress {
    std::int32_t worldId = 1;
    std::int32_t areaId = 1;
    std::int32_t playerUpgradeLevel = 1;
    // Indexed by weapon id; weapons beyond the end have no entry.
    std::array<std::optional<WeaponProgress>, 8> weapons{};
    std::array<std::int32_t, 9> skillLevels{1, 1, 1, 1, 1, 1, 1, 1, 1};

    std::int32_t currentWorldId() const override { return worldId; }
    std::int32_t currentAreaId() const override { return areaId; }
    std::int32_t upgradeLevel() const override { return playerUpgradeLevel; }
    std::optional<WeaponProgress> weaponProgress(std::int32_t weaponId) const override {
        if (weaponId < 0 || weaponId >= static_cast<std::int32_t>(weapons.size())) return std::nullopt;
        return weapons[static_cast<std::size_t>(weaponId)];
    }
    std::int32_t skillAttributeLevel(SKILL_TREE_ATTRIBUTE_TYPE attribute) const override {
        const auto i = static_cast<std::size_t>(toInt(attribute));
        return i < skillLevels.size() ? skillLevels[i] : 1;
    }
};
