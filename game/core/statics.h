#pragma once
// Game-wide constants and the hero's animator state ids.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "engine/hash.h"
#include "game/core/enums.h"
#include "game/core/world_table.h"

// The save files' date-time arrives with the save-file code; until both
// are in one tree the reset marker is only available as its tick count.
#include "engine/date_time.h"

class Statics {
public:
    Statics() = delete;

    // No further chest is granted while the chest record holds this many.
    static constexpr std::int32_t maxChestSlotCount = 3;
    static constexpr std::int32_t smallCrateOpenningTimeInSec = 1800;
    static constexpr std::int32_t mediumCrateOpenningTimeInSec = 3600;
    static constexpr std::int32_t largeCrateOpenningTimeInSec = 7200;

    // 1 January 2000, 12:00:00, unspecified zone, in 100-ns ticks since
    // 1 January of year 1: the "never collected" mark of the free rewards.
    // Compared by ticks only, so the kind never matters to the test.
    static constexpr std::int64_t resetDateTimeTicks = 630'823'248'000'000'000;
    static inline const engine::DateTime resetDateTime =
        engine::DateTime::fromTicks(resetDateTimeTicks, engine::DateTimeKind::Unspecified);

    static constexpr std::int32_t freeRewardResetTimeInSec = 21600;
    static constexpr std::int32_t freeChestResetTimeInSec = 86400;

    // Areas per world, indexed by world id - 1 (a view of worlds::kZonesPerWorld).
    // The last two entries belong to no world; they keep a reader one past
    // the last world in bounds.
    static constexpr std::array<std::int32_t, 6> worldWiseMaxArea = [] {
        std::array<std::int32_t, 6> out{};
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = worlds::kZonesPerWorld[std::min(i, worlds::kZonesPerWorld.size() - 1)];
        return out;
    }();

    // The highest world id (a view of worlds::kCount). Not writable: a
    // second, changeable statement of the number of worlds could only
    // disagree with the data checked against the first.
    static constexpr std::int32_t maxWorldId = worlds::kCount;

    // Opening time in seconds: LARGE and MEDIUM their own; SMALL, NONE and
    // any undeclared value the small chest's.
    static std::int32_t GetChestOpenningTime(CHEST_TYPE type);
    // "2H", "1H", "30Min"; "3H" for NONE and undeclared values.
    static std::string GetChestOpenningTimeInString(CHEST_TYPE type);
    // The group word of a skill card; empty outside 0..8.
    static std::string GetSkillAttributeNameString(SKILL_TREE_ATTRIBUTE_TYPE skillAttributeType);
    // Countdown "HH:MM:SS" (hours may take more digits). Negative, NaN: all zero.
    static std::string FormatTime(float totalSeconds);
};

// The hero's animator state ids. Computed with the animator's own name
// hash, so they equal the ids of the states "idle", "walk", "shoot" and
// "death" in the hero's controller.
struct Const {
    static constexpr std::int32_t IDLE = engine::animatorHash("idle");
    static constexpr std::int32_t WALK = engine::animatorHash("walk");
    static constexpr std::int32_t SHOOT = engine::animatorHash("shoot");
    static constexpr std::int32_t DEATH = engine::animatorHash("death");
};
