// A player reaching world 2 is led through the main menu's tutorial by
// taps on what it points at, in the window and headless alike, and the
// play press at its end takes them into world 2; on reaching world 3 the
// skill tree step finishes the sequence (headless only). The same tap scripts as the
// README's screenshots.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "headless_run_support.h"

namespace {

class MenuTutorialWalkTest : public apptest::HeadlessRunTest, public ::testing::WithParamInterface<bool> {
protected:
    MenuTutorialWalkTest() : HeadlessRunTest("menu-tutorial-walk") {}

    void saveInWorld(std::int32_t world) {
        SaveLoadManager::SetDataFolder(dataFolder().string());
        PlayerData player = SaveLoadManager::LoadPlayerData().value_or(PlayerData{});
        player.currentWorldId = world;
        SaveLoadManager::SavePlayerData(player);
        SaveLoadManager::Reset();
    }
    nlohmann::json walk(const std::string& script, int frames) {
        AppOptions o;
        o.frames = frames;
        o.windowSize = glm::ivec2(540, 960);
        o.inputFile = std::string(PS_FIXTURE_DIR) + "/../../docs/" + script;
        o.dataDir = dataFolder().string();
        o.report = (folder_ / "report.json").string();
        o.headless = GetParam();
        engine::setDataFolderOverride(dataFolder());
        EXPECT_EQ(o.headless ? runHeadless(o).exitCode : runWindowed(o), 0);
        engine::resetStatics();
        engine::setDataFolderOverride(dataFolder());
        std::ifstream in(*o.report);
        return nlohmann::json::parse(in);
    }
};

TEST_P(MenuTutorialWalkTest, WorldTwoLeadsThroughWeaponHeroAndBattleAndWorldThreeThroughTheSkills) {
    const bool headless = GetParam();
    saveInWorld(2);
    // The window stops just after the play press (drawing world 2 in software is slow).
    const nlohmann::json afterWorldTwo = walk("menu-tutorial-walk.jsonl", headless ? 1700 : 1505);
    EXPECT_EQ(afterWorldTwo.at("tutorial").at("mainMenu"),
              (nlohmann::json{{"step", 4}, {"finished", false}, {"running", false}}));
    EXPECT_EQ(afterWorldTwo.at("weapons").at("equipped"), 2) << "the tutorial's weapon, equipped on its card";
    if (!headless) return;
    EXPECT_EQ(afterWorldTwo.at("scene"), 4) << "the play press at the end went on into world 2";

    saveInWorld(3);
    const nlohmann::json afterWorldThree = walk("menu-tutorial-skills.jsonl", 700);
    EXPECT_EQ(afterWorldThree.at("tutorial").at("mainMenu"),
              (nlohmann::json{{"step", 5}, {"finished", true}, {"running", false}}));
}

INSTANTIATE_TEST_SUITE_P(WindowAndHeadless, MenuTutorialWalkTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Headless" : "Window"; });

}  // namespace
