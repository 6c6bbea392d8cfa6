// The --report file: written at the end of a run, from the game as it stands,
// and also when the run is ended by a signal instead of its frame count.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/quit_signal.h"
#include "app/run_loop.h"
#include "engine/data_folder.h"
#include "engine/preferences.h"
#include "engine/static_reset.h"
#include "game/core/save/save_load_manager.h"

namespace {

namespace fs = std::filesystem;

class RunReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder_);
        engine::setDataFolderOverride(folder_ / "data");
    }
    void TearDown() override {
        engine::clearDataFolderOverride();
        engine::resetStatics();
        clearQuitSignal();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    nlohmann::json read(const fs::path& path) {
        std::ifstream in(path);
        return nlohmann::json::parse(in);
    }
    const fs::path folder_ = fs::temp_directory_path() / ("ps-report-" + std::to_string(::getpid()));
};

TEST_F(RunReportTest, HeadlessWorldRunReportsSceneTimeEconomyAndBuildings) {
    AppOptions o;
    o.headless = true;
    o.scene = 3;
    o.frames = 90;
    o.report = (folder_ / "report.json").string();
    ASSERT_EQ(runHeadless(o).exitCode, 0);

    const nlohmann::json report = read(*o.report);
    EXPECT_EQ(report.at("scene"), 3);
    EXPECT_EQ(report.at("frames"), 90);
    EXPECT_NEAR(report.at("gameSeconds").get<double>(), 1.5, 1e-6);
    // Every building of world 1 is listed with a state name and a level.
    const nlohmann::json& buildings = report.at("buildings");
    ASSERT_TRUE(buildings.is_object());
    EXPECT_FALSE(buildings.empty());
    for (const auto& [id, building] : buildings.items()) {
        EXPECT_FALSE(building.at("state").get<std::string>().empty()) << id;
        EXPECT_GE(building.at("level").get<int>(), 1) << id;
    }
    EXPECT_FALSE(fs::exists(*o.report + ".tmp"));
}

TEST_F(RunReportTest, FirstSceneReportsTheEconomyAndNoBuildings) {
    AppOptions o;
    o.headless = true;
    o.frames = 2;
    o.report = (folder_ / "report.json").string();
    ASSERT_EQ(runHeadless(o).exitCode, 0);
    const nlohmann::json report = read(*o.report);
    EXPECT_EQ(report.at("scene"), 1) << "scene 0 hands over to the loading scene on its first frame";
    EXPECT_EQ(report.at("overlays"), nlohmann::json::array());
    EXPECT_EQ(report.at("coins"), 0);  // a fresh data folder
    EXPECT_EQ(report.at("tokens"), 0);
    EXPECT_TRUE(report.at("buildings").is_null());
}

TEST_F(RunReportTest, UnwritableReportIsAnErrorExit) {
    AppOptions o;
    o.headless = true;
    o.frames = 2;
    o.report = (folder_ / "no-such-folder" / "report.json").string();
    EXPECT_EQ(runHeadless(o).exitCode, 1);
}

// A long headless run ended by SIGTERM still writes its report, with the
// frames it really stepped.
TEST_F(RunReportTest, SigtermEndsTheRunAndWritesTheReport) {
    const fs::path binary = fs::path(PS_BINARY_DIR) / "app" / "payload-siege";
    ASSERT_TRUE(fs::exists(binary)) << binary;
    const std::string report = (folder_ / "report.json").string();
    const std::string data = (folder_ / "child-data").string();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::execl(binary.c_str(), "payload-siege", "--headless", "--frames", "100000000", "--data-dir", data.c_str(),
                "--report", report.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The game manager writes the economy file at start-up on a fresh folder:
    // once it is there the loop is running (a busy machine can take seconds).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(fs::path(data) / "economy.dat") && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(::kill(child, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const nlohmann::json written = read(report);
    // On a loaded machine the signal can still land before the first frame.
    const std::int64_t frames = written.at("frames");
    EXPECT_GE(frames, 0);
    EXPECT_LT(frames, 100000000);
    EXPECT_NEAR(written.at("gameSeconds").get<double>(), frames / 60.0, 1e-3);
}

}  // namespace

namespace {

// The meta-game's sections read the saved records of the data folder.
TEST_F(RunReportTest, ReportsWeaponsUpgradeLevelSkillsAndChests) {
    const fs::path data = folder_ / "data";
    fs::create_directories(data);
    SaveLoadManager::SetDataFolder(data.string());
    PlayerData player;
    player.GetUnlockedWeaponData().set(2, WeaponSaveData(WEAPON_RANK::EPIC, 4));
    player.currentWeaponId = 2;
    player.upgradeLevel = 3;
    SaveLoadManager::SavePlayerData(player);
    SkillTreeSavedData skills;
    skills.UpdateSkillTreeAttributeLevel(SKILL_TREE_ATTRIBUTE_TYPE::DRONE_DAMAGE);
    SaveLoadManager::SaveSkillTreeData(skills);
    Chest started("c-1", 2, CHEST_TYPE::LARGE, false);
    started.StartChestUnlocking();
    SaveLoadManager::SaveChestData(ChestData({Chest("c-0", 0, CHEST_TYPE::SMALL, false), started}));
    SaveLoadManager::Reset();

    AppOptions o;
    o.headless = true;
    o.frames = 2;
    o.report = (folder_ / "report.json").string();
    ASSERT_EQ(runHeadless(o).exitCode, 0);
    const nlohmann::json report = read(*o.report);

    EXPECT_EQ(report.at("weapons").at("equipped"), 2);
    EXPECT_EQ(report.at("weapons").at("owned").at("2"), (nlohmann::json{{"rank", "EPIC"}, {"level", 4}}));
    EXPECT_EQ(report.at("weapons").at("owned").at("6").at("rank"), "RARE");
    EXPECT_EQ(report.at("upgradeLevel"), 3);
    EXPECT_EQ(report.at("skills").at("DRONE_DAMAGE"), 2);
    EXPECT_EQ(report.at("skills").at("PAYLOAD_HEALTH"), 1);
    EXPECT_EQ(report.at("chests").at("0").at("size"), "SMALL");
    EXPECT_EQ(report.at("chests").at("0").at("state"), "locked");
    EXPECT_TRUE(report.at("chests").at("1").is_null());
    EXPECT_EQ(report.at("chests").at("2").at("state"), "opening");
    EXPECT_LE(report.at("chests").at("2").at("remainingSeconds").get<int>(), 7200);
}

}  // namespace

namespace {

// A person's round through the main menu, tapped through the same input
// path as a player's: every purchase and claim is in the files afterwards.
class MenuWalkTest : public RunReportTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MenuWalkTest, TheMenuWalkUpgradesBuysAndClaimsAndTheSavesKeepIt) {
    const fs::path data = folder_ / "data";
    fs::create_directories(data);
    SaveLoadManager::SetDataFolder(data.string());
    PlayerData player;
    player.currentWorldId = 2;  // the shop opens with world 2
    SaveLoadManager::SavePlayerData(player);
    SaveLoadManager::SaveEconomyData(EconomyData(5000, 0, 200, 200));
    SaveLoadManager::Reset();
    // A player who has been through the menu's tutorial (it would hold every other button).
    engine::preferences().setInt("isMainMenuTutorialFinished", 1);
    engine::preferences().flush();
    engine::resetPreferences();

    // In the window (offscreen), as a person plays it, or headless on a
    // screen of the same size: the same taps press the same buttons.
    const bool headless = GetParam();
    AppOptions o;
    o.frames = 1070;
    o.windowSize = glm::ivec2(540, 960);
    o.inputFile = std::string(PS_FIXTURE_DIR) + "/../../docs/menu-walk.jsonl";
    o.report = (folder_ / "report.json").string();
    o.headless = headless;
    ASSERT_EQ(headless ? runHeadless(o).exitCode : runWindowed(o), 0);
    const nlohmann::json report = read(*o.report);

    EXPECT_EQ(report.at("weapons").at("equipped"), 2);
    EXPECT_EQ(report.at("weapons").at("owned").at("1").at("level"), 2);
    EXPECT_EQ(report.at("weapons").at("owned").at("2").at("rank"), "RARE");
    EXPECT_EQ(report.at("upgradeLevel"), 2);
    EXPECT_EQ(report.at("skills").at("PAYLOAD_HEALTH"), 2);

    // Read back from the files, as the next start reads them.
    SaveLoadManager::SetDataFolder(data.string());
    const PlayerData saved = *SaveLoadManager::LoadPlayerData();
    EXPECT_EQ(saved.currentWeaponId, 2);
    EXPECT_EQ(saved.upgradeLevel, 2);
    EXPECT_EQ(saved.GetUnlockedWeaponData().find(2)->rank, WEAPON_RANK::RARE);
    const EconomyData economy = *SaveLoadManager::LoadEconomyData();
    // 78 for the pistol, 300 for the hero, 100 for the skill; +1000 free coins and the free chest's.
    EXPECT_GE(economy.coinCount, 5000 - 78 - 300 - 100 + 1000 + 100);
    EXPECT_GE(economy.weaponFragment, 200 - 30) << "the rank-up's 30, then the free chest's";
    const GameMetaData meta = *SaveLoadManager::LoadGameMetaData();
    EXPECT_FALSE(meta.freeCoinCollectionTime == save::resetDateTime());
    EXPECT_FALSE(meta.freeChestCollectionTime == save::resetDateTime());
    EXPECT_EQ(SaveLoadManager::LoadSkillTreeData()->GetSkillTreeProgress(SKILL_TREE_TYPE::PAYLOAD), 2);
    SaveLoadManager::Reset();
}

INSTANTIATE_TEST_SUITE_P(WindowAndHeadless, MenuWalkTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Headless" : "Window"; });

}  // namespace
