// The game's own data must load without a single problem.
#include <gtest/gtest.h>

#include "game/composition/game_data_check.h"
#include "game/core/data/game_database.h"

namespace {

// Runs both entry points on the same folder: loadGameData, which also builds the database, and
// checkGameData, which returns just the report.
TEST(RealGameData, LoadsWithoutProblems) {
    const GameDataLoadResult result = loadGameData(std::filesystem::path(PS_SOURCE_ASSET_DIR));
    EXPECT_TRUE(result.report.ok()) << result.report.text();
    ASSERT_NE(result.database, nullptr);
    EXPECT_TRUE(checkGameData(PS_SOURCE_ASSET_DIR).ok());
}

TEST(RealGameData, HoldsTheWholeGame) {
    const GameDataLoadResult result = loadGameData(std::filesystem::path(PS_SOURCE_ASSET_DIR));
    // The database is null when loading fails, so this has to stop the test before the pointer is
    // dereferenced.
    ASSERT_NE(result.database, nullptr) << result.report.text();
    const GameDatabase& db = *result.database;
    // These totals are tied to the shipped data, so adding or removing a record means changing the
    // number here as well.
    EXPECT_EQ(db.weapons().all().size(), 6U);
    ASSERT_NE(db.weaponById(6), nullptr);
    EXPECT_EQ(db.weaponById(6)->_baseWeaponRank, WEAPON_RANK::RARE);
    EXPECT_EQ(db.turrets().all().size(), 7U);
    EXPECT_EQ(db.powerups().all().size(), 3U);
    EXPECT_EQ(db.skillTrees().all().size(), 2U);
    EXPECT_EQ(db.rewards().all().size(), 23U);
    // World and area ids start at 1. Each world needs one reward per zone, and each zone a reward
    // with coins and at least one enemy base.
    for (std::int32_t world = 1; world <= worlds::kCount; ++world) {
        EXPECT_EQ(db.worldRewards(world).size(), static_cast<std::size_t>(worlds::zonesIn(world)));
        for (std::int32_t area = 1; area <= worlds::zonesIn(world); ++area) {
            EXPECT_GT(db.rewardForZone(world, area).CoinAmount(), 0) << world << "/" << area;
            EXPECT_FALSE(db.enemyBasesOfZone(world, area).empty()) << world << "/" << area;
        }
    }
    // The kinds the fights are built from.
    bool flying = false, meleeBoss = false, rangedBoss = false, blaster = false, poisonGuard = false;
    bool normalWalk = false, aggressiveWalk = false, crawler = false, poisonThrower = false;
    // Each flag is raised by any kind that meets its condition and is never lowered, so the final
    // check asks for at least one kind of every sort.
    for (const EnemyKind& kind : db.enemyKinds().all()) {
        const EnemyData* data = db.enemyDataOfKind(kind.assetId);
        // Every kind must lead to its data record, which the lines below read through this
        // pointer.
        ASSERT_NE(data, nullptr) << kind.assetId;
        flying |= data->enemyActionArea == EnemyActionArea::AIR;
        meleeBoss |= kind.isBossEnemy && data->enemyType == EnemyType::Melee;
        rangedBoss |= kind.isBossEnemy && data->enemyType == EnemyType::Ranged;
        blaster |= kind.shouldBlastEnemy;
        poisonGuard |= kind.enemyClass == EnemyComponentKind::Guard && kind.shouldThrowPoison;
        poisonThrower |= kind.enemyClass == EnemyComponentKind::Zombie && data->enemyType == EnemyType::Ranged && kind.shouldThrowPoison;
        crawler |= kind.enemyClass == EnemyComponentKind::CaveCrawler && data->enemyActionArea == EnemyActionArea::GROUND;
        // Walk styles count only for melee zombies that do not blast, so a blaster or a ranged
        // zombie cannot stand in for an ordinary walker.
        if (kind.enemyClass == EnemyComponentKind::Zombie && !kind.shouldBlastEnemy && data->enemyType == EnemyType::Melee) {
            normalWalk |= kind.walkStyle == WalkStyle::Normal;
            aggressiveWalk |= kind.walkStyle == WalkStyle::Aggresive;
        }
    }
    EXPECT_TRUE(flying && meleeBoss && rangedBoss && blaster && poisonGuard && normalWalk && aggressiveWalk && crawler && poisonThrower);
}

TEST(RealGameData, ZoneRewardReadsStayInsideTheTables) {
    const GameDataLoadResult result = loadGameData(std::filesystem::path(PS_SOURCE_ASSET_DIR));
    ASSERT_NE(result.database, nullptr) << result.report.text();
    const GameDatabase& db = *result.database;
    // After the last zone of world 1 falls, the area id is one past the last zone.
    EXPECT_EQ(db.rewardForZone(1, 6).assetId, "w1a5-reward");
    // Ids that are too low read the first entry: area 0 gives area 1, and world 0 below gives
    // world 1.
    EXPECT_EQ(db.rewardForZone(1, 0).assetId, "w1a1-reward");
    EXPECT_EQ(db.rewardForZone(0, 2).assetId, "w1a2-reward");
    // Both ids are too high, so each falls back to its last entry: world 4, then area 6 of that
    // world.
    EXPECT_EQ(db.rewardForZone(9, 9).assetId, "w4a6-reward");
    EXPECT_EQ(db.enemyBasesOfZone(1, 1).front()->assetId, "w1a1-base1");
    // Unlike rewards, bases do not fall back to the last zone. One past the end of world 1 gives
    // an empty list.
    EXPECT_TRUE(db.enemyBasesOfZone(1, 6).empty());
}

}  // namespace
