// The whole game from a fresh install, played by the bot headless as a
// person plays it (from the first scene, through the menu, in the world
// through the stick and taps), checked where a player's progress lives: the
// save files. Then the same run again (same seed: the same report and state
// hashes), and its recording replayed (the same hashes).
//
// The goal is as far as the bot gets today; the world's end (the player in
// world 2 at area 1, the building file gone, "LastUnlockedAreaID" 0) is
// checked once it is "world-complete".
#include <fstream>

#include "child_run_support.h"
#include "headless_run_support.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kGoal = "zone:1";
constexpr bool kWorldComplete = false;  // kGoal == "world-complete"
// Game time the bot may take: a few times the pacing of the zones it plays.
constexpr double kBoundSeconds = 240.0;

class BotRunTest : public apptest::HeadlessRunTest {
protected:
    BotRunTest() : HeadlessRunTest("bot-run") {}
    void freshSaves() {
        fs::remove_all(dataFolder());
        fs::create_directories(dataFolder());
        if (tutorialFinished_) testsupport::storeTutorialFinished(dataFolder());
    }
    nlohmann::json dump(const char* file) const {
        const fs::path out = folder_ / "dump.json";
        fs::remove(out);
        if (child_run::run({child_run::savetoolBinary().string(), "dump", (dataFolder() / file).string()}, out) != 0) return nullptr;
        return nlohmann::json::parse(child_run::readText(out), nullptr, false);
    }
    std::int32_t savedPreference(const std::string& key) const {
        const std::string prefs = child_run::readText(dataFolder() / "player-prefs.txt");
        const std::string line = "i\t" + key + "\t";
        const auto at = prefs.find(line);
        return at == std::string::npos ? 0 : std::atoi(prefs.c_str() + at + line.size());
    }
    // What a second run must repeat: all but the wall clock's figures.
    static nlohmann::json repeatable(nlohmann::json report) {
        report.erase("chests");  // counted down from the wall clock
        if (report.contains("autoplay")) {
            report["autoplay"].erase("wallSeconds");
            report["autoplay"].erase("gameToWallRatio");
        }
        return report;
    }
    static AppOptions botRun() {
        AppOptions o;
        o.autoplay = true;
        o.until = kGoal;
        o.seed = 21;
        return o;
    }
};

TEST_F(BotRunTest, TheBotPlaysAFreshInstallAndTheSavesKeepItAgainAndAsARecording) {
    AppOptions first = botRun();
    const fs::path recording = folder_ / "bot.jsonl";
    first.recordFile = recording.string();
    const nlohmann::json report = runWithReport(first);
    const nlohmann::json& bot = report.at("autoplay");
    ASSERT_TRUE(bot.at("reached").get<bool>()) << bot.dump(1);
    EXPECT_LT(report.at("gameSeconds").get<double>(), kBoundSeconds);
    const int zonesWon = bot.at("totals").at("zonesWon");
    ASSERT_GE(zonesWon, 1);
    EXPECT_EQ(report.at("stateHashes").size(), static_cast<std::size_t>(zonesWon)) << "a hash at each zone won";

    // Where a player's progress lives.
    std::string said;
    EXPECT_EQ(child_run::checkSaves(dataFolder(), folder_, &said), 0) << said;
    const nlohmann::json player = dump("playerdata.dat");
    const nlohmann::json economy = dump("economy.dat");
    ASSERT_TRUE(player.is_object() && economy.is_object());
    EXPECT_GT(economy.at("fields").at("coinCount").get<int>(), 0) << "coins grew";
    const nlohmann::json& p = player.at("fields");
    EXPECT_TRUE(p.at("xp").get<int>() > 0 || p.at("currentXpLevel").get<int>() > 1) << "experience grew";
    if (kWorldComplete) {
        EXPECT_EQ(p.at("currentWorldId"), 2);
        EXPECT_EQ(p.at("currentAreaId"), 1);
        EXPECT_FALSE(fs::exists(dataFolder() / "buildingData.dat")) << "the world's buildings go with it";
        EXPECT_EQ(savedPreference("LastUnlockedAreaID"), 0);
    } else {
        EXPECT_EQ(p.at("currentWorldId"), 1);
        EXPECT_EQ(p.at("currentAreaId"), zonesWon + 1);
        EXPECT_EQ(savedPreference("LastUnlockedAreaID"), zonesWon);
    }

    // The same seed and a fresh install: the same run.
    freshSaves();
    const nlohmann::json again = runWithReport(botRun());
    EXPECT_EQ(again.at("stateHashes"), report.at("stateHashes"));
    EXPECT_EQ(repeatable(again), repeatable(report));

    // Its recording, replayed without the bot: the same hashes.
    freshSaves();
    AppOptions replay;
    replay.replayFile = recording.string();
    replay.frames = report.at("frames").get<std::int64_t>();
    const nlohmann::json replayed = runWithReport(replay);
    EXPECT_EQ(replayed.at("stateHashes"), report.at("stateHashes"));
    EXPECT_EQ(replayed.at("stateHash"), report.at("stateHash"));
}

}  // namespace
