// The data checker on small faults: each fixture changes the real data in one
// way (a JSON patch of one file, or a file's raw text) and must be reported
// with file, JSON path and a precise message, and nothing else.
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>

#include "game/composition/game_data_check.h"
#include "game/core/data/game_database.h"

namespace {

const std::filesystem::path kAssets = PS_SOURCE_ASSET_DIR;
// One JSON file per fixture. It names the data file under "file" and the change under "raw",
// "textEdit" or "patch".
const std::filesystem::path kFixtures = std::filesystem::path(PS_FIXTURE_DIR) / "data";

Json readJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return Json::parse(in);
}

// A folder checked from disk needs the real animator controllers beside its data.
void copyAnimationFolder(const std::filesystem::path& dir) {
    // The copy has no overwrite option, so it fails if the files are already there. Callers empty
    // the folder first.
    std::filesystem::copy(kAssets / "animation", dir / "animation", std::filesystem::copy_options::recursive);
}

// The real documents with the fixture applied.
DataCheckReport checkWithFixture(const std::string& fixture) {
    // Reads the real documents, then takes one of two routes: text changes are written to a folder
    // and checked from disk, patches are applied in memory. Problems from the first read are kept
    // apart, so the returned report holds only what the fixture caused.
    DataCheckReport readProblems;
    DataDocuments documents = readDataDocuments(kAssets, readProblems);
    EXPECT_TRUE(readProblems.ok()) << readProblems.text();
    const Json change = readJsonFile(kFixtures / (fixture + ".json"));
    const std::string file = change.at("file").get<std::string>();
    // Broken syntax and repeated keys cannot be expressed as a patch, because a parsed document no
    // longer has them. Those fixtures have to supply text.
    if (change.contains("raw") || change.contains("textEdit")) {
        // Text goes through the same reading path as the files on disk: either a
        // whole file, or the real file with its first match of a text replaced.
        std::string text;
        if (change.contains("raw")) {
            text = change.at("raw").get<std::string>();
        } else {
            std::ifstream in(kAssets / "data" / file);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            const std::string find = change.at("textEdit").at("find").get<std::string>();
            const std::size_t at = text.find(find);
            EXPECT_NE(at, std::string::npos) << find;
            // The expectation above only records the failure and carries on. Replacing at npos
            // would throw, hence the second test.
            if (at != std::string::npos) text.replace(at, find.size(), change.at("textEdit").at("replace").get<std::string>());
        }
        // Each fixture has its own folder in the build tree, emptied first, so neither the real
        // assets nor leftovers of an earlier run affect the result.
        const std::filesystem::path dir = std::filesystem::path(PS_BINARY_DIR) / "data_checker_test" / fixture;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
        copyAnimationFolder(dir);
        // All good documents are written first, then the faulty text replaces its own file. In the
        // other order the good version would overwrite the fault. The streams are temporaries,
        // closed at the end of each statement, so the files are complete before checkGameData
        // reads them.
        for (const auto& [name, document] : documents) std::ofstream(dir / "data" / name) << document.dump();
        std::ofstream(dir / "data" / file) << text;
        return checkGameData(dir);
    }
    // Replaces the document in the local set only, so the files on disk stay as they are. An
    // unknown file name makes at() throw and the test fail.
    documents.at(file) = documents.at(file).patch(change.at("patch"));
    return loadGameData(documents).report;
}

struct FixtureCase {
    // Used as the fixture's file name, its folder name and the test's name, so it may contain only
    // letters, digits and underscores.
    const char* fixture;
    // The complete expected line: file, JSON path and message, compared for equality.
    const char* problem;
};

class DataCheckerFixture : public testing::TestWithParam<FixtureCase> {};

TEST_P(DataCheckerFixture, ReportsExactlyTheFault) {
    const DataCheckReport report = checkWithFixture(GetParam().fixture);
    // Exactly one problem is allowed, so a fault that also sets off a follow-up message fails
    // here. It is an ASSERT because the next line reads the first entry.
    ASSERT_EQ(report.problems.size(), 1U) << report.text();
    EXPECT_EQ(report.problems[0].text(), GetParam().problem);
}

// Paths count from 0 while worlds, areas and weapons count from 1: /worldRewardLists/1 is world 2,
// and /ShooterData/5 is weapon 6. Upgrade tables hold one entry per step between levels, so 3
// levels need 2 entries, whereas tables per level need 3. To add a case, add a fixture file and
// its exact message here.
INSTANTIATE_TEST_SUITE_P(
    BrokenData, DataCheckerFixture,
    testing::Values(
        FixtureCase{"unknown_field", "enemies.json: /EnemyData/0/maxHelth: unknown field \"maxHelth\""},
        FixtureCase{"duplicate_key", "payload.json: /PayloadData/_baseHealth: key \"_baseHealth\" appears twice in one object"},
        FixtureCase{"duplicate_key_in_array", "enemies.json: /EnemyData/1/speed: key \"speed\" appears twice in one object"},
        FixtureCase{"wrong_type", "weapons.json: /ShooterData/0/_damage: expected a number, found a string"},
        FixtureCase{"unknown_enum_name", "weapons.json: /ShooterData/1/shootSound: unknown Sound value \"Bazooka\""},
        FixtureCase{"duplicate_asset_id",
                    "turrets.json: /TurretUnlockAreaData/1/assetId: duplicate assetId \"w1a0-pad1\" (first used at /TurretUnlockAreaData/0)"},
        FixtureCase{"missing_reference", "waves.json: /WaveData/0/enemies/0/enemyPrefab: refers to EnemyKind \"zombie-walkr\", which does not exist"},
        FixtureCase{"enemy_missing_world", "enemies.json: /EnemyData/2/worldWiseHealthMultiplier: has 3 entries; needs one per world (4)"},
        FixtureCase{"enemy_short_area_list",
                    "enemies.json: /EnemyData/0/worldWiseHealthMultiplier/1/currentWorldAreaValues: has 5 values; world 2 has 6 areas"},
        FixtureCase{"rank_table_short",
                    "weapons.json: /ShooterData/2/allRankUpDatas: has 2 entries; a weapon based at COMMON reaches 3 ranks above it, one entry each"},
        FixtureCase{"weapon6_base_epic",
                    "weapons.json: /ShooterData/5/_baseWeaponRank: is EPIC; new players start weapon 6 at RARE, so its base rank must be at or below RARE"},
        FixtureCase{"turret_upgrade_table_short", "turrets.json: /TurretSpawnData/0/upgradeAmounts: has 1 entries; a turret with 3 levels needs 2"},
        FixtureCase{"inferno_targets_short", "turrets.json: /TurretSpawnData/4/maxTargetsLevelWise: has 2 entries; needs one per level (3)"},
        FixtureCase{"turret_price_missing",
                    "turrets.json: /TurretSpawnData/0/worldAndAreaWiseUnlockAmounts: no price for world 1 area 1, where the turret is offered"},
        FixtureCase{"reward_without_coin", "rewards.json: /RewardData/7/allRewards: has no COIN entry; every area reward needs one"},
        FixtureCase{"world_reward_list_short", "rewards.json: /worldRewardLists/1/allRewardData: lists 5 RewardData; world 2 has 6 areas, one each"},
        FixtureCase{"boss_not_a_boss", "waves.json: /WaveData/20/boss/0: \"zombie-walker\" is not a boss"},
        FixtureCase{"refresh_time_below_zero",
                    "powerups.json: /PowerupData/0/_refreshTimeAttribute: refresh time falls to -10 s at level 5, the highest the skill tree gives"}),
    [](const testing::TestParamInfo<FixtureCase>& info) { return std::string(info.param.fixture); });

TEST(DataChecker, NamesTheFileThatIsNotJson) {
    // A number too large for a double is the parser's range error, not its
    // syntax error: it must be reported all the same, never thrown.
    const struct { const char* fixture; const char* detail; } cases[] = {
        {"not_json", "line 2"},
        {"number_overflow", "number overflow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        DataCheckReport report;
        // The report is declared outside because the macro wraps the assignment in a block of its
        // own. An escaping exception then counts as a failure of this fixture.
        ASSERT_NO_THROW(report = checkWithFixture(c.fixture));
        ASSERT_EQ(report.problems.size(), 1U) << report.text();
        // Both fixtures damage player.json. Only fragments of the message are checked, so the rest
        // of the parser's wording may change.
        EXPECT_EQ(report.problems[0].file, "player.json");
        EXPECT_NE(report.problems[0].message.find("not valid JSON"), std::string::npos) << report.text();
        EXPECT_NE(report.problems[0].message.find(c.detail), std::string::npos) << report.text();
    }
}

// Five faults in four files must give the six messages below in a single run. A checker that
// stopped at its first problem would miss the rest.
TEST(DataChecker, CollectsEveryProblemAndRefusesToBuild) {
    DataCheckReport readProblems;
    DataDocuments documents = readDataDocuments(kAssets, readProblems);
    documents.at("weapons.json")["ShooterData"][0]["_maxLevel"] = "four";
    // One edit, two problems: id 2 now clashes with the weapon at index 1, and no weapon is left
    // with id 4.
    documents.at("weapons.json")["ShooterData"][3]["weaponId"] = 2;
    documents.at("turrets.json")["TurretSpawnData"][6]["projectileAOERange"] = Json::array();
    documents.at("skill_trees.json")["SkillTreeData"][0]["skillAttributes"][0] = "DRONE_DAMAGE";
    documents.at("rewards.json")["Rewards"] = Json::array();
    const GameDataLoadResult result = loadGameData(documents);
    // With problems in the report there must be no database, so a caller cannot go on with faulty
    // data.
    EXPECT_EQ(result.database, nullptr);
    const std::string text = result.report.text();
    // Each message is searched for on its own, so neither their order nor additional problems
    // matter here.
    for (const char* expected : {
             "weapons.json: /ShooterData/0/_maxLevel: expected an integer, found a string",
             "weapons.json: /ShooterData/3/weaponId: duplicate weaponId 2 (first at /ShooterData/1)",
             "weapons.json: /ShooterData: no weapon with weaponId 4",
             "turrets.json: /TurretSpawnData/6/projectileAOERange: has 0 entries; needs one per level (3)",
             "skill_trees.json: /SkillTreeData/0/skillAttributes/0: DRONE_DAMAGE does not belong in the PAYLOAD tree",
             "rewards.json: /Rewards: unknown section \"Rewards\"",
         }) {
        EXPECT_NE(text.find(expected), std::string::npos) << "missing: " << expected << "\nreport:\n" << text;
    }
}

TEST(DataChecker, ReportsMissingAndStrayFiles) {
    const std::filesystem::path dir = std::filesystem::path(PS_BINARY_DIR) / "data_checker_test" / "missing_file";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    copyAnimationFolder(dir);
    // Copies every expected file except one, which leaves a single gap for the checker to find.
    for (const std::string& name : dataFileNames()) {
        if (name != "payload.json") std::filesystem::copy_file(kAssets / "data" / name, dir / "data" / name);
    }
    // An empty object is valid JSON, so the only thing to report about this file is its presence.
    std::ofstream(dir / "data" / "extra.json") << "{}";
    const DataCheckReport report = checkGameData(dir);
    // The order is part of the check: the absent file comes first, then the stray one, whose path
    // "/" stands for the whole document.
    ASSERT_EQ(report.problems.size(), 2U) << report.text();
    EXPECT_EQ(report.problems[0].file, "payload.json");
    EXPECT_NE(report.problems[0].message.find("missing"), std::string::npos);
    EXPECT_EQ(report.problems[1].text(), "extra.json: /: file is not part of the game data");
}

}  // namespace
