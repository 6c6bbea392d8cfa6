// Weapon numbers: level and rank arithmetic, the rank-up table read per rank
// (never summed), the single-precision upgrade cost and the fallbacks for
// damaged or missing saved state.
#include <gtest/gtest.h>

#include "game/core/data/data_records.h"

namespace {

ProgressSnapshot withWeapon(std::int32_t weaponId, std::int32_t rank, std::int32_t level) {
    ProgressSnapshot progress;
    progress.weapons[static_cast<std::size_t>(weaponId)] = WeaponProgress{rank, level};
    return progress;
}

RankUpData step(WEAPON_RANK rank, float damage, std::int32_t levels) {
    RankUpData data;
    data.newWeaponRank = rank;
    data.baseDamageChange = damage;
    data.baseFireRateChange = damage / 10.0F;
    data.baseDetectionRadiusChange = damage / 100.0F;
    data.maxLevelIncrease = levels;
    data.rankUpCost = static_cast<std::int32_t>(damage) * 3;
    return data;
}

// Offsets of 1, 10 and 100 make a sum over ranks visible (111 instead of 100).
ShooterData commonWeapon() {
    ShooterData weapon;
    weapon.weaponId = 2;
    weapon.allRankUpDatas = {step(WEAPON_RANK::RARE, 1, 2), step(WEAPON_RANK::EPIC, 10, 4), step(WEAPON_RANK::LEGENDARY, 100, 6)};
    return weapon;
}

ShooterData rareWeapon() {
    ShooterData weapon;
    weapon.weaponId = 6;
    weapon._baseWeaponRank = WEAPON_RANK::RARE;
    weapon.allRankUpDatas = {step(WEAPON_RANK::EPIC, 10, 4), step(WEAPON_RANK::LEGENDARY, 100, 6)};
    return weapon;
}

TEST(ShooterDataFormulas, DefaultsAtBaseRankAndLevelThree) {
    ShooterData weapon;
    weapon.weaponId = 1;
    const ProgressSnapshot progress = withWeapon(1, 0, 3);
    EXPECT_FLOAT_EQ(weapon.GetDamage(progress), 5.3F);
    EXPECT_FLOAT_EQ(weapon.GetFireRate(progress), 2.4F);
    EXPECT_FLOAT_EQ(weapon.GetRange(progress), 5.42F);
    EXPECT_EQ(weapon.GetUpgradeCost(progress), 337);
    EXPECT_EQ(weapon.GetCurrentMaxLevel(progress), 4);
}

struct RankCase {
    const char* name;
    bool rareBased;
    std::int32_t savedRank;  // raw saved number
    float damage;            // at level 1 (base damage 5)
    float nextRankDamage;
    std::int32_t maxLevel;   // base 4
};

class ShooterRanks : public testing::TestWithParam<RankCase> {};

TEST_P(ShooterRanks, OffsetsComeFromTheEntryOfTheRankItself) {
    const RankCase& c = GetParam();
    const ShooterData weapon = c.rareBased ? rareWeapon() : commonWeapon();
    const ProgressSnapshot progress = withWeapon(weapon.weaponId, c.savedRank, 1);
    EXPECT_FLOAT_EQ(weapon.GetDamage(progress), c.damage);
    EXPECT_FLOAT_EQ(weapon.GetNextRankDamage(progress), c.nextRankDamage);
    EXPECT_EQ(weapon.GetCurrentMaxLevel(progress), c.maxLevel);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShooterRanks,
    testing::Values(RankCase{"CommonAtBase", false, 0, 5.0F, 6.0F, 4}, RankCase{"CommonAtRare", false, 1, 6.0F, 15.0F, 6},
                    RankCase{"CommonAtEpicNotSummed", false, 2, 15.0F, 105.0F, 8},
                    // No rank above LEGENDARY: the "next" values are the present ones.
                    RankCase{"CommonAtLegendary", false, 3, 105.0F, 105.0F, 10},
                    RankCase{"RareAtBaseReadsNoEntry", true, 1, 5.0F, 15.0F, 4},
                    RankCase{"RareAtEpicReadsFirstEntry", true, 2, 15.0F, 105.0F, 8},
                    // A saved rank below the base rank counts as the base rank.
                    RankCase{"RareSavedCommon", true, 0, 5.0F, 15.0F, 4}, RankCase{"RareSavedNegative", true, -4, 5.0F, 15.0F, 4},
                    // A rank number past LEGENDARY counts as LEGENDARY.
                    RankCase{"CommonSavedNine", false, 9, 105.0F, 105.0F, 10}),
    [](const testing::TestParamInfo<RankCase>& info) { return std::string(info.param.name); });

TEST(ShooterDataFormulas, NextRankDataAndItsEnd) {
    const ShooterData common = commonWeapon();
    ASSERT_TRUE(common.GetNextRankData(WEAPON_RANK::COMMON).has_value());
    EXPECT_EQ(common.GetNextRankData(WEAPON_RANK::COMMON)->newWeaponRank, WEAPON_RANK::RARE);
    EXPECT_EQ(common.GetNextRankData(WEAPON_RANK::EPIC)->newWeaponRank, WEAPON_RANK::LEGENDARY);
    EXPECT_FALSE(common.GetNextRankData(WEAPON_RANK::LEGENDARY).has_value());

    const ShooterData rare = rareWeapon();
    EXPECT_EQ(rare.GetNextRankData(WEAPON_RANK::RARE)->newWeaponRank, WEAPON_RANK::EPIC);
    EXPECT_EQ(rare.GetNextRankData(WEAPON_RANK::COMMON)->newWeaponRank, WEAPON_RANK::EPIC);  // below base: from the base
    EXPECT_FALSE(rare.GetNextRankData(WEAPON_RANK::LEGENDARY).has_value());

    ShooterData noTable;
    EXPECT_FALSE(noTable.GetNextRankData(WEAPON_RANK::COMMON).has_value());
    // A short table reads its last entry instead of running past the end.
    ShooterData shortTable = commonWeapon();
    shortTable.allRankUpDatas.resize(1);
    EXPECT_FLOAT_EQ(shortTable.GetDamage(withWeapon(2, 3, 1)), 6.0F);
}

TEST(ShooterDataFormulas, MissingOrDamagedSaveUsesBaseRankAndLevelOne) {
    const ShooterData rare = rareWeapon();
    const ProgressSnapshot noEntry;  // the table holds no weapon 6
    EXPECT_EQ(rare.Rank(noEntry), WEAPON_RANK::RARE);
    EXPECT_EQ(rare.Level(noEntry), 1);
    EXPECT_FLOAT_EQ(rare.GetDamage(noEntry), 5.0F);
    EXPECT_EQ(rare.Level(withWeapon(6, 1, 0)), 1);
    EXPECT_EQ(rare.Level(withWeapon(6, 1, -3)), 1);
    EXPECT_EQ(rare.Level(withWeapon(6, 1, 7)), 7);
}

struct CostCase {
    float multiplier;
    std::int32_t base;
    std::int32_t level;
    std::int32_t cost;
};

class ShooterUpgradeCost : public testing::TestWithParam<CostCase> {};

TEST_P(ShooterUpgradeCost, FloorOfSinglePrecisionProduct) {
    ShooterData weapon;
    weapon.weaponId = 1;
    weapon._upgradeCostMultiplier = GetParam().multiplier;
    weapon._baseUpgradeCost = GetParam().base;
    EXPECT_EQ(weapon.GetUpgradeCost(withWeapon(1, 0, GetParam().level)), GetParam().cost);
}

// 1.3f is a little below 1.3, so 1.3^2 * 100 lands below 169 and floors to 168;
// 1.4f is a little above 1.4, so 1.4 * 180 lands on 252 rather than below it.
INSTANTIATE_TEST_SUITE_P(Table, ShooterUpgradeCost,
                         testing::Values(CostCase{1.5F, 100, 3, 337}, CostCase{1.5F, 100, 1, 150}, CostCase{1.3F, 100, 2, 168},
                                         CostCase{1.4F, 180, 1, 252}, CostCase{1.7F, 200, 2, 578}, CostCase{1.2F, 100, 5, 248}));

}  // namespace
