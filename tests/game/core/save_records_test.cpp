/*
 * Checks the save records in memory: computed values, defaults for absent entries, updates by id
 * and shifted times. Several tests also check a container's version and bucket count, because that
 * state is part of the record and survives encoding, as the building test shows with a full round
 * trip. Tests that need a known time install a clock with engine::DateTime::setClock; it is shared
 * by the whole process, so each resets it as soon as the value is taken.
 */
#include "game/core/save/save_records.h"

#include <gtest/gtest.h>

#include "game/core/save/save_codec.h"

namespace {

TEST(PlayerData, XpTableRoundsLikeTheOriginalAndSaturates) {
    const std::int32_t expected[] = {160, 200, 240, 295, 360, 445, 540, 660, 810, 990, 1210, 1475};
    for (int level = 1; level <= 12; ++level) EXPECT_EQ(PlayerData::GetXPforLevel(level), expected[level - 1]) << level;
    // The last pass compares level 82 with 83, so the curve is still rising when it reaches its
    // cap. Going one level further would fail, since 83 and above return the same number.
    for (int level = 1; level < 83; ++level) {
        EXPECT_LT(PlayerData::GetXPforLevel(level), PlayerData::GetXPforLevel(level + 1));
        EXPECT_EQ(PlayerData::GetXPforLevel(level) % 5, 0);
    }
    // The cap is the largest multiple of 5 that fits a signed 32-bit int, whose maximum is
    // 2147483647.
    EXPECT_EQ(PlayerData::GetXPforLevel(83), 2147483645);
    EXPECT_EQ(PlayerData::GetXPforLevel(1000), 2147483645);
}

TEST(PlayerData, DefaultNameUsesTheClockMillisecond) {
    // A millisecond is 10,000 ticks and the base is a whole second, so the extra 4,170,000 ticks
    // give millisecond 417.
    engine::DateTime::setClock([] { return engine::DateTime::fromTicks(638515530000000000 + 4170000); });
    const PlayerData p;
    engine::DateTime::resetClock();
    EXPECT_EQ(p.playerName, "Player-417");
    EXPECT_EQ(p.GetUnlockedWeaponData().version(), 6);
    EXPECT_EQ(p.GetUnlockedWeaponData().bucketCount(), 7);
    EXPECT_EQ(p.GetUnlockedWeaponData().find(6)->rank, WEAPON_RANK::RARE);
}

TEST(SkillTreeSavedData, AbsentLevelsReadAsOneAndRiseByOne) {
    SkillTreeSavedData s;
    EXPECT_EQ(s.GetStillAttributeLevel(SKILL_TREE_ATTRIBUTE_TYPE::DRONE_DAMAGE), 1);
    EXPECT_EQ(s.GetSkillTreeProgress(SKILL_TREE_TYPE::PAYLOAD), 1);
    // An absent level counts as 1, so the first update must store 2; storing 1 would lose a step.
    s.UpdateSkillTreeAttributeLevel(SKILL_TREE_ATTRIBUTE_TYPE::DRONE_DAMAGE);
    s.UpdateSkillTreeLevel(SKILL_TREE_TYPE::PAYLOAD);
    EXPECT_EQ(s.GetStillAttributeLevel(SKILL_TREE_ATTRIBUTE_TYPE::DRONE_DAMAGE), 2);
    s.UpdateSkillTreeAttributeLevel(SKILL_TREE_ATTRIBUTE_TYPE::DRONE_DAMAGE);
    s.UpdateSkillTreeLevel(SKILL_TREE_TYPE::PAYLOAD);
    EXPECT_EQ(s.GetStillAttributeLevel(SKILL_TREE_ATTRIBUTE_TYPE::DRONE_DAMAGE), 3);
    EXPECT_EQ(s.GetSkillTreeProgress(SKILL_TREE_TYPE::PAYLOAD), 3);
    EXPECT_EQ(s.GetSkillTreeProgress(SKILL_TREE_TYPE::POWERUP), 1);
}

TEST(ChestData, UpdateMatchesTheFirstExactIdOnly) {
    ChestData data;
    data.AddNewChest(Chest("a", 0, CHEST_TYPE::SMALL, false));
    data.AddNewChest(Chest("a", 1, CHEST_TYPE::LARGE, false));  // duplicates are kept
    const auto before = data;
    // Ids compare case-sensitively: "A" finds no chest, and the update neither adds one nor
    // changes the data.
    data.UpdateChest(Chest("A", 2, CHEST_TYPE::MEDIUM, true));
    EXPECT_EQ(data, before);
    data.UpdateChest(Chest("a", 2, CHEST_TYPE::MEDIUM, true));
    ASSERT_EQ(data.GetAllChests().size(), 2);
    EXPECT_EQ(data.GetAllChests()[0].slotId, 2);
    EXPECT_EQ(data.GetAllChests()[1].slotId, 1);
    // Two adds and one matching update make 3; the update that found nothing did not count.
    EXPECT_EQ(data.GetAllChests().version(), 3);
}

TEST(Chest, StartAndReduceMoveTheOpenTime) {
    const auto now = *engine::DateTime::fromCivil(2024, 5, 17, 14, 30, 0, engine::DateTimeKind::Local);
    engine::DateTime::setClock([now] { return now; });
    Chest c("chest-" + now.format(), 0, CHEST_TYPE::SMALL, false);
    EXPECT_EQ(c.chestId, "chest-5/17/2024 2:30:00 PM");
    EXPECT_FALSE(c.HasChestStartedOpenning());
    EXPECT_EQ(c.GetChestStartOpenTime().raw(), 0u);
    c.StartChestUnlocking();
    engine::DateTime::resetClock();
    // Reducing the wait moves the stored start time back, here to 60 seconds before now, and keeps
    // its Local kind.
    c.ReduceChestTime(60);
    EXPECT_TRUE(c.HasChestStartedOpenning());
    EXPECT_FLOAT_EQ(now.secondsSince(c.GetChestStartOpenTime()), 60.0f);
    EXPECT_EQ(c.GetChestStartOpenTime().kind(), engine::DateTimeKind::Local);
}

TEST(GameMetaData, DefaultsAndUnscheduledNotifications) {
    GameMetaData g;
    EXPECT_EQ(g.freeCoinCollectionTime.raw(), 0x08C12266DD192000u);
    EXPECT_EQ(g.SixHourNotificationTime.raw(), 0u);
    // With no entry for the type the id reads as -1.
    EXPECT_EQ(g.GetNotificationId(NotificationType::GAME_SIX_HOUR), -1);
    g.NotificationIdDict.set(NotificationType::GAME_SIX_HOUR, 7);
    EXPECT_EQ(g.GetNotificationId(NotificationType::GAME_SIX_HOUR), 7);
}

TEST(BuildingSavedData, EmptyAndEmptiedTablesAreWrittenDifferently) {
    BuildingStateData::PaidAmounts never;
    // Holds no entries, like the untouched table, but adding allocated 3 buckets that removing
    // does not release, and the two changes leave version 2. Encoding has to keep that difference.
    BuildingStateData::PaidAmounts emptied;
    emptied.add(ITEM_TYPE::COIN, 5);
    emptied.remove(ITEM_TYPE::COIN);
    BuildingDictionary d;
    d.add(1, BuildingStateData(1, BUILDING_UNLOCK_STATE::OPEN, never, emptied, VisualStyle::Regular));
    const BuildingSavedData data(d);
    const auto bytes = save::encode(data);
    const auto back = save::decode<BuildingSavedData>(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, data);
    const auto& state = *back->buildingStateDataDic.find(1);
    EXPECT_EQ(state.paidUnlockAmount.bucketCount(), 0);
    EXPECT_EQ(state.paidUpgradeAmount.bucketCount(), 3);
    EXPECT_EQ(state.paidUpgradeAmount.version(), 2);
}

}  // namespace
