#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/static_reset.h"
#include "game/core/save/save_records.h"
#include "game/core/statics.h"

namespace {

TEST(Statics, ChestOpeningTimesAndLabels) {
    struct Case {
        std::int32_t type;
        std::int32_t seconds;
        const char* label;
    };
    const Case cases[] = {
        {0, 1800, "30Min"},  // SMALL
        {1, 3600, "1H"},     // MEDIUM
        {2, 7200, "2H"},     // LARGE
        {3, 1800, "3H"},     // NONE: small chest's time, yet the label says 3H
        {42, 1800, "3H"},    // an undeclared value read from a damaged file
        {-1, 1800, "3H"},
    };
    for (const auto& c : cases) {
        const auto type = static_cast<CHEST_TYPE>(c.type);
        EXPECT_EQ(Statics::GetChestOpenningTime(type), c.seconds) << c.type;
        EXPECT_EQ(Statics::GetChestOpenningTimeInString(type), c.label) << c.type;
    }
}

TEST(Statics, SkillAttributeGroupWords) {
    const char* expected[] = {"DRONE", "DRONE", "ARTILLERY", "ARTILLERY", "GRANADE",
                              "GRANADE", "PAYLOAD", "PAYLOAD", "PAYLOAD"};
    for (int v = 0; v < 9; ++v) {
        EXPECT_EQ(Statics::GetSkillAttributeNameString(static_cast<SKILL_TREE_ATTRIBUTE_TYPE>(v)), expected[v]) << v;
    }
    for (int v : {9, -1, 1000}) {
        EXPECT_EQ(Statics::GetSkillAttributeNameString(static_cast<SKILL_TREE_ATTRIBUTE_TYPE>(v)), "") << v;
    }
}

TEST(Statics, FormatTime) {
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "00:00:00"},
        {59.9f, "00:00:59"},    // seconds are floored, never rounded up
        {60.0f, "00:01:00"},
        {3599.99f, "00:59:59"},
        {3600.0f, "01:00:00"},
        {86399.0f, "23:59:59"},
        {90061.0f, "25:01:01"},  // hours do not wrap at a day
        {360000.0f, "100:00:00"},  // three hour digits
        {-0.5f, "00:00:00"},
        {-0.0f, "00:00:00"},
        {-7200.0f, "00:00:00"},
        {std::numeric_limits<float>::quiet_NaN(), "00:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(Statics::FormatTime(c.seconds), c.text) << c.seconds;
    // Beyond the int range the hours clamp instead of overflowing.
    const auto huge = Statics::FormatTime(std::numeric_limits<float>::infinity());
    EXPECT_EQ(huge.substr(0, huge.find(':')), "2147483647");
    EXPECT_EQ(Statics::FormatTime(1e30f).substr(0, 10), "2147483647");
}

TEST(Statics, ConstantsAndWorldAreas) {
    EXPECT_EQ(Statics::maxChestSlotCount, 3);
    EXPECT_EQ(Statics::freeRewardResetTimeInSec, 6 * 3600);
    EXPECT_EQ(Statics::freeChestResetTimeInSec, 24 * 3600);
    struct Case {
        int worldId, areas;
    };
    for (const auto& c : {Case{1, 5}, Case{2, 6}, Case{3, 6}, Case{4, 6}}) {
        EXPECT_EQ(Statics::worldWiseMaxArea[static_cast<std::size_t>(c.worldId - 1)], c.areas) << c.worldId;
        EXPECT_EQ(worlds::zonesIn(c.worldId), c.areas) << c.worldId;
    }
    // The two entries past the last world keep a reader in bounds.
    EXPECT_EQ(Statics::worldWiseMaxArea[4], 6);
    EXPECT_EQ(Statics::worldWiseMaxArea[5], 6);
    EXPECT_EQ(worlds::zonesIn(0), 0);
    EXPECT_EQ(worlds::zonesIn(5), 0);
    // World w is shown by scene w + 2.
    EXPECT_EQ(worlds::sceneOf(1), 3);
    EXPECT_EQ(worlds::kLastScene, 6);
    // 2000-01-01 12:00:00 as ticks: 730119 days since year 1, plus half a day.
    EXPECT_EQ(Statics::resetDateTimeTicks, (730119LL * 86400 + 12 * 3600) * 10'000'000LL);
    const auto civil = Statics::resetDateTime.civil();
    EXPECT_EQ(civil.year, 2000);
    EXPECT_EQ(civil.month, 1);
    EXPECT_EQ(civil.day, 1);
    EXPECT_EQ(civil.hour, 12);
    EXPECT_EQ(Statics::resetDateTime.kind(), engine::DateTimeKind::Unspecified);
    EXPECT_TRUE(Statics::resetDateTime.identical(save::resetDateTime()));
    EXPECT_EQ(Statics::maxWorldId, 4);
}

TEST(Const, StateIdsAreTheAnimatorHashesOfTheStateNames) {
    struct Case {
        std::int32_t id;
        const char* name;
        std::int32_t expected;  // CRC-32 of the name as a signed int
    };
    const Case cases[] = {
        {Const::IDLE, "idle", -601574123},
        {Const::WALK, "walk", -1919845803},
        {Const::SHOOT, "shoot", 1883569342},
        {Const::DEATH, "death", -414722770},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.id, c.expected) << c.name;
        EXPECT_EQ(c.id, engine::animatorHash(c.name)) << c.name;
    }
}

}  // namespace
