// Enemy, hero, payload, power-up, turret and skill-tree formulas, with the
// fallbacks for tables that do not cover the world or area asked for.
#include <gtest/gtest.h>

#include "game/core/data/data_records.h"

namespace {

// A snapshot with only the position set; everything else keeps its default.
ProgressSnapshot at(std::int32_t worldId, std::int32_t areaId) {
    ProgressSnapshot progress;
    progress.worldId = worldId;
    progress.areaId = areaId;
    return progress;
}

// Worlds 1 and 3 have three areas but world 2 only two, so asking for area 3 there shows the
// fallback. Damage has one factor per world and does not depend on the area.
EnemyData enemyWithTables() {
    EnemyData enemy;
    enemy.maxHealth = 100;
    enemy.basicDamage = 7;
    // World w, area a reads w.a, e.g. 1.3 for world 1 area 3.
    enemy.worldWiseHealthMultiplier = {{"W1", {1.1F, 1.2F, 1.3F}}, {"W2", {2.1F, 2.2F}}, {"W3", {3.1F, 3.2F, 3.3F}}};
    enemy.worldWiseDamageMultiplier = {1, 2, 3};
    return enemy;
}

struct EnemyCase {
    // Becomes the last part of the test's name, so it may contain only letters, digits and
    // underscores.
    const char* name;
    std::int32_t worldId;
    std::int32_t areaId;
    float health;
    float damage;
};

class EnemyDataTables : public testing::TestWithParam<EnemyCase> {};

TEST_P(EnemyDataTables, MultiplierByWorldIndexAndArea) {
    const EnemyCase& c = GetParam();
    const EnemyData enemy = enemyWithTables();
    EXPECT_FLOAT_EQ(enemy.GetMaxHealth(at(c.worldId, c.areaId)), c.health);
    EXPECT_FLOAT_EQ(enemy.GetDamage(at(c.worldId, c.areaId)), c.damage);
}

// World 3 area 1 gives 100 * 3.1 health and 7 * 3 = 21 damage. World and area fall back
// separately: world 4 area 2 uses the last world but keeps its area, so 3.2, while world 2 area 3
// keeps its world and uses the last area, so 2.2.
INSTANTIATE_TEST_SUITE_P(
    Table, EnemyDataTables,
    testing::Values(EnemyCase{"World1Area3", 1, 3, 1.3F * 100.0F, 7.0F}, EnemyCase{"World3Area1", 3, 1, 3.1F * 100.0F, 21.0F},
                    EnemyCase{"WorldZeroIsWorldOne", 0, 2, 1.2F * 100.0F, 7.0F},
                    // Past the end of either list: the last entry.
                    EnemyCase{"AreaPastLastZone", 2, 3, 2.2F * 100.0F, 14.0F}, EnemyCase{"WorldPastLastEntry", 4, 2, 3.2F * 100.0F, 21.0F},
                    EnemyCase{"AreaZeroReadsFirst", 1, 0, 1.1F * 100.0F, 7.0F}),
    [](const testing::TestParamInfo<EnemyCase>& info) { return std::string(info.param.name); });

TEST(EnemyDataFormulas, EmptyTablesMultiplyByOne) {
    EnemyData enemy;
    enemy.maxHealth = 40;
    enemy.basicDamage = 6;
    EXPECT_FLOAT_EQ(enemy.GetMaxHealth(at(3, 4)), 40.0F);
    EXPECT_FLOAT_EQ(enemy.GetDamage(at(3, 4)), 6.0F);
    // The world has an entry here but its area list is empty, which must also give a factor of 1.
    enemy.worldWiseHealthMultiplier = {{"W1", {}}};
    EXPECT_FLOAT_EQ(enemy.GetMaxHealth(at(1, 1)), 40.0F);
}

TEST(PlayerDataSOFormulas, LevelsPricesAndUpgradability) {
    PlayerDataSO hero;
    hero._healthIncrease = 15.0F;
    hero._speedIncrease = 0.25F;
    hero._coinCostIncrease = 200;
    hero._fragmentCostIncrease = 5;
    ProgressSnapshot progress;
    struct Case {
        std::int32_t level;
        float health, nextHealth;
        std::int32_t coins, fragments;
        bool upgradable;
    };
    // A stat is its base plus one increase per level above 1. At level 9 that is 8 steps: health
    // 100 + 8 * 15 = 220, coins 100 + 8 * 200 = 1700, fragments 20 + 8 * 5 = 60. The bases are the
    // class defaults, since the test does not set them. Level 10 is no longer upgradable, yet the
    // next-level health and the prices still follow the formula.
    for (const Case& c : {Case{1, 100, 115, 100, 20, true}, Case{9, 220, 235, 1700, 60, true}, Case{10, 235, 250, 1900, 65, false},
                          Case{0, 100, 115, 100, 20, true}}) {  // a saved level of 0 counts as 1
        progress.playerUpgradeLevel = c.level;
        EXPECT_FLOAT_EQ(hero.GetMaxHealth(progress), c.health) << c.level;
        EXPECT_FLOAT_EQ(hero.GetMaxHealthForNextLevel(progress), c.nextHealth) << c.level;
        EXPECT_EQ(hero.GetUpgradeCoinCost(progress), c.coins) << c.level;
        EXPECT_EQ(hero.GetUpgradeFragmentCost(progress), c.fragments) << c.level;
        EXPECT_EQ(hero.IsUpgradable(progress), c.upgradable) << c.level;
    }
    // Takes no snapshot: this is the speed at level 10, nine steps above the base.
    EXPECT_FLOAT_EQ(hero.GetMaxSpeed(), 3.0F + 0.25F * 9.0F);
}

TEST(PlayerDataSOFormulas, EachStatUsesItsOwnBaseAndIncrease) {
    PlayerDataSO hero;
    hero._baseHealth = 100.0F;
    hero._healthIncrease = 10.0F;
    hero._baseHealRate = 2.0F;
    hero._healRateIncrease = 0.5F;
    hero._baseSpeed = 3.0F;
    hero._speedIncrease = 0.25F;
    hero._baseForceFieldDuration = 5.0F;
    hero._forceFieldDurationIncrease = 2.0F;
    ProgressSnapshot progress;
    // Level 3 means two increases and the next level three: health 100 + 2 * 10 = 120, then 130.
    // Each stat has its own pair of numbers, so a getter that reads another stat's fields gives a
    // wrong result.
    progress.playerUpgradeLevel = 3;
    EXPECT_FLOAT_EQ(hero.GetMaxHealth(progress), 120.0F);
    EXPECT_FLOAT_EQ(hero.GetHealRate(progress), 3.0F);
    EXPECT_FLOAT_EQ(hero.GetSpeed(progress), 3.5F);
    EXPECT_FLOAT_EQ(hero.GetForceFieldDuration(progress), 9.0F);
    EXPECT_FLOAT_EQ(hero.GetMaxHealthForNextLevel(progress), 130.0F);
    EXPECT_FLOAT_EQ(hero.GetHealRateForNextLevel(progress), 3.5F);
    EXPECT_FLOAT_EQ(hero.GetSpeedForNextLevel(progress), 3.75F);
    EXPECT_FLOAT_EQ(hero.GetForceFieldDurationForNextLevel(progress), 11.0F);
}

// Level 2 gives 100 + 2.5 = 102.5 and level 4 gives 107.5. Rounding to the even neighbour takes
// the first down to 102 and the second up to 108. Rounding halves up would give 103 and fail.
TEST(PayloadDataFormulas, HealthRoundsHalvesToEven) {
    PayloadData payload;
    payload._baseHealth = 100;
    payload._healthAttribute.attributeValueChange = 2.5F;
    ProgressSnapshot progress;
    // Captures by reference, so each call overwrites the level left by the previous one, and the
    // change to 0.3 further down takes effect in later calls.
    const auto healthAt = [&](std::int32_t level) {
        progress.skillLevels[static_cast<std::size_t>(toInt(SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_HEALTH))] = level;
        return payload.GetHealth(progress);
    };
    EXPECT_EQ(healthAt(1), 100);
    EXPECT_EQ(healthAt(2), 102);  // 102.5
    EXPECT_EQ(healthAt(3), 105);
    EXPECT_EQ(healthAt(4), 108);  // 107.5
    EXPECT_EQ(healthAt(0), 100);  // damaged save: level 1
    payload._healthAttribute.attributeValueChange = 0.3F;
    EXPECT_EQ(healthAt(2), 100);  // 100.3
    EXPECT_EQ(healthAt(3), 101);  // 100.6
    EXPECT_FLOAT_EQ(payload.GetHealthForLevel(3), 100.6F);  // descriptions are not rounded
    EXPECT_FLOAT_EQ(payload.GetFireRate(), 1.5F);
}

TEST(PayloadDataFormulas, DamageAndRegenFollowTheirOwnSkillLevels) {
    PayloadData payload;
    payload._baseDamage = 6.0F;
    payload._damageAttribute.attributeValueChange = 1.5F;
    payload._baseHealthRegen = 2.0F;
    payload._healthRegenAttribute.attributeValueChange = 0.75F;
    ProgressSnapshot progress;
    // The two levels differ on purpose: damage is 6 + 2 * 1.5 = 9 at level 3 and regeneration 2 +
    // 4 * 0.75 = 5 at level 5. Damage read with the other skill's level would be 12.
    progress.skillLevels[static_cast<std::size_t>(toInt(SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_DAMAGE))] = 3;
    progress.skillLevels[static_cast<std::size_t>(toInt(SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_HEALTH_REGEN))] = 5;
    EXPECT_FLOAT_EQ(payload.GetDamage(progress), 9.0F);
    EXPECT_FLOAT_EQ(payload.GetHealthRegen(progress), 5.0F);
    EXPECT_FLOAT_EQ(payload.GetDamageForLevel(1), 6.0F);
    EXPECT_FLOAT_EQ(payload.GetHealthRegenForLevel(2), 2.75F);
}

// Damage grows with its skill level while refresh time shrinks: 10 + 2 * 4 = 18 at level 3, and 12
// - 3 * 5 = -3 at level 4. The power-up's type selects which skill levels are read, so changing
// _powerupType on the same record switches to the drone's level 2 and gives 14.
TEST(PowerupDataFormulas, AttributesByTypeAndUnclampedRefresh) {
    PowerupData powerup;
    powerup._baseDamage = 10.0F;
    powerup._baseRefreshTime = 12.0F;
    powerup._damageAttribute.attributeValueChange = 4.0F;
    powerup._refreshTimeAttribute.attributeValueChange = 5.0F;
    ProgressSnapshot progress;
    progress.skillLevels[static_cast<std::size_t>(toInt(SKILL_TREE_ATTRIBUTE_TYPE::ARTILLERY_DAMAGE))] = 3;
    progress.skillLevels[static_cast<std::size_t>(toInt(SKILL_TREE_ATTRIBUTE_TYPE::ARTILLERY_REFRESH_TIME))] = 4;
    progress.skillLevels[static_cast<std::size_t>(toInt(SKILL_TREE_ATTRIBUTE_TYPE::DRONE_DAMAGE))] = 2;
    powerup._powerupType = POWERUP_TYPE::ARTILLERY;
    EXPECT_FLOAT_EQ(powerup.GetDamage(progress), 18.0F);
    EXPECT_FLOAT_EQ(powerup.GetRefreshTime(progress), -3.0F);  // not clamped
    EXPECT_FLOAT_EQ(powerup.GetLevelRefreshTimeForLevel(3), 2.0F);
    EXPECT_EQ(powerup.GetPowerupName(), "Artillery");
    powerup._powerupType = static_cast<POWERUP_TYPE>(9);  // any other value is the drone
    EXPECT_FLOAT_EQ(powerup.GetDamage(progress), 14.0F);
    EXPECT_EQ(powerup.GetPowerupName(), "Drone");
    powerup._powerupType = POWERUP_TYPE::FRENZY_GRANADE;
    EXPECT_EQ(powerup.GetPowerupName(), "Frenzy Granade");
    EXPECT_EQ(powerup.RefreshTimeAttributeType(), SKILL_TREE_ATTRIBUTE_TYPE::FRENZY_GRANADE_REFRESH_TIME);
}

TEST(TurretSpawnDataFormulas, PricesNamesAndLevelReads) {
    TurretSpawnData turret;
    // World 1 area 2 appears twice, with 40 and 99, to show that the first entry counts. A pair
    // that is not listed costs 0.
    turret.worldAndAreaWiseUnlockAmounts = {{1, 2, 40}, {2, 1, 55}, {1, 2, 99}};
    EXPECT_EQ(turret.GetUnlockAmount(1, 2), 40);  // the first match
    EXPECT_EQ(turret.GetUnlockAmount(2, 1), 55);
    EXPECT_EQ(turret.GetUnlockAmount(2, 2), 0);
    const std::pair<std::int32_t, const char*> names[] = {{0, "Cannon"}, {1, "Machine Gun"}, {2, "Missile"}, {3, "Air Cannon"}, {4, "Inferno"},
                                                          {5, "Plasma"}, {6, "Mortar"}, {7, "None"}, {12, "None"}, {-1, "None"}};
    // Goes through raw numbers so that values outside the named turrets are covered too. They all
    // read "None", negative ones included.
    for (const auto& [type, name] : names) {
        turret.turretType = static_cast<TURRET_TYPE>(type);
        EXPECT_EQ(turret.GetTurretName(), name) << type;
    }
    turret.LevelWiseTurretStats = {{1.0F, 10.0F, 5.0F}, {0.8F, 15.0F, 6.0F}};
    turret.maxTargetsLevelWise = {2, 3};
    // Levels count from 1, so level 2 reads the second entry. Level 5 is past the end and reads
    // the last one, again 15.
    EXPECT_FLOAT_EQ(turret.StatsForLevel(2).damage, 15.0F);
    EXPECT_FLOAT_EQ(turret.StatsForLevel(5).damage, 15.0F);
    EXPECT_EQ(turret.MaxTargetsForLevel(1), 2);
    EXPECT_EQ(turret.UpgradeAmountFromLevel(1), 0);  // empty table
}

TEST(SkillTreeDataFormulas, LevelOfTheNodeAtAnIndex) {
    using A = SKILL_TREE_ATTRIBUTE_TYPE;
    SkillTreeData tree;
    EXPECT_EQ(tree.GetAttributeBasedLevelFromIndex(A::DRONE_DAMAGE, 3), 1);  // empty
    // The level of a node is how many nodes of the same skill stand at or before its index.
    // DRONE_DAMAGE at index 3 counts positions 0, 1 and 3, so 3.
    tree.skillAttributes = {A::DRONE_DAMAGE, A::DRONE_DAMAGE, A::PAYLOAD_HEALTH, A::DRONE_DAMAGE};
    struct Case {
        A skill;
        std::int32_t index, level;
    };
    // From index 4 on the list has ended, and the result is one more than all nodes of that skill:
    // 3 + 1 = 4 for DRONE_DAMAGE, 1 + 1 = 2 for PAYLOAD_HEALTH. The empty tree above gives 1 in
    // the same way, and a negative index also gives 1.
    for (const Case& c : {Case{A::DRONE_DAMAGE, 3, 3}, Case{A::PAYLOAD_HEALTH, 2, 1}, Case{A::DRONE_DAMAGE, 0, 1}, Case{A::DRONE_DAMAGE, 1, 2},
                          Case{A::DRONE_DAMAGE, 4, 4}, Case{A::DRONE_DAMAGE, 40, 4}, Case{A::DRONE_DAMAGE, -2, 1}, Case{A::PAYLOAD_HEALTH, 4, 2}}) {
        EXPECT_EQ(tree.GetAttributeBasedLevelFromIndex(c.skill, c.index), c.level) << c.index;
    }
    const SkillCellPrices prices{100, 25};
    EXPECT_EQ(prices.GetUpgradeCost(1), 100);
    // Base price plus one increase per level above 1: 100 + 4 * 25 = 200.
    EXPECT_EQ(prices.GetUpgradeCost(5), 200);
}

}  // namespace
