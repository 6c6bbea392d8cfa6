// World 1's end headless, through the game's own run loop and a scripted
// tap: a run that ended after the last zone fell and before the final
// victory was claimed (closed, killed) starts again into the world's end:
// the payload fires at the mother base, the last victory screen opens, and
// the tap on its CONTINUE moves the player on to world 2 and the game back
// to the main menu. The save files say so and are sound.
#include <fstream>
#include <string>

#include "engine/preferences.h"
#include "game/core/save/save_load_manager.h"
#include "game/core/save/save_store.h"
#include "scripted_run_support.h"

namespace {

// CONTINUE on the 1080x1920 tap reference, in the 1280x720 window a run lays out.
constexpr float kContinueX = 540.0f, kContinueY = 1672.0f;

class WorldEndRunTest : public scripted_run::ScriptedRunTest {
protected:
    WorldEndRunTest() : ScriptedRunTest("world-end-run") {}
    // Zone 5 has fallen: the record is one past the last zone and the key
    // already back at 0 for the next world.
    void saveWorldOneWon(std::int32_t coins) {
        engine::PreferenceStore prefs;
        prefs.open(dataFolder() / std::string(engine::kPreferenceFileName));
        prefs.setInt("LastUnlockedAreaID", 0);
        ASSERT_TRUE(prefs.flush());
        SaveLoadManager::SetDataFolder(dataFolder().string());
        PlayerData player;
        player.currentWorldId = 1;
        player.currentAreaId = 6;
        player.currentXpLevel = 6;
        SaveLoadManager::SavePlayerData(player);
        EconomyData economy;
        economy.coinCount = coins;
        SaveLoadManager::SaveEconomyData(economy);
        SaveLoadManager::Reset();
    }
};

TEST_F(WorldEndRunTest, AWonWorldPlaysItsEndAndTheTappedContinueMovesThePlayerOn) {
    saveWorldOneWon(100);
    // Before the end screen's buttons show the tap finds nothing to press:
    // the world's end is still playing.
    const auto script = folder_ / "continue.jsonl";
    std::ofstream(script) << nlohmann::json{{"frame", 1200}, {"tap", {kContinueX, kContinueY}}}.dump() << '\n'
                          << nlohmann::json{{"frame", 2100}, {"tap", {kContinueX, kContinueY}}}.dump() << '\n';
    const nlohmann::json during = run(1500, script);
    EXPECT_EQ(during.at("scene"), 3);
    EXPECT_EQ(during.at("overlays"), nlohmann::json::array({"VictoryPopup"})) << "the last victory screen";
    EXPECT_EQ(during.at("area").at("lastUnlocked"), 5) << "every zone is still won";
    EXPECT_FALSE(std::filesystem::exists(dataFolder() / "buildingData.dat")) << "deleted as the mother base fell";

    freshSaves();
    saveWorldOneWon(100);
    const nlohmann::json after = run(2800, script);
    EXPECT_EQ(after.at("scene"), 2) << "through the loading bar to the main menu";
    EXPECT_TRUE(after.at("overlays").empty());
    EXPECT_GT(after.at("coins").get<int>(), 100) << "the last zone's coins were granted and kept";

    SaveLoadManager::SetDataFolder(dataFolder().string());
    const PlayerData player = SaveLoadManager::LoadPlayerData().value();
    EXPECT_EQ(player.currentWorldId, 2);
    EXPECT_EQ(player.currentAreaId, 1);
    EXPECT_GE(player.currentXpLevel, 6) << "experience is kept";
    EXPECT_EQ(SaveLoadManager::LoadEconomyData().value().coinCount, after.at("coins").get<int>());
    EXPECT_FALSE(SaveLoadManager::LoadBuildingSavedData().has_value());
    save::SaveStore store(dataFolder().string());
    for (const auto name : save::allFileNames()) {
        std::string why;
        EXPECT_NE(save::checkFile(store, name, &why), save::FileHealth::Damaged) << name << ": " << why;
    }
    SaveLoadManager::Reset();
    engine::PreferenceStore prefs;
    prefs.open(dataFolder() / std::string(engine::kPreferenceFileName));
    EXPECT_EQ(prefs.getInt("LastUnlockedAreaID", -1), 0);
}

}  // namespace
