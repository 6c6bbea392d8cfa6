// The bot's run, started as a player starts the game, killed at a random
// moment (SIGKILL: no clean-up, no last save) and started again: every save
// file is sound after each kill, the restarted game shows exactly what was
// saved (nothing older), progress never goes back, and the bot still reaches
// its goal from there.
//
// PS_KILL_ROUNDS sets the number of kills (default 3), PS_KILL_SEED the seed
// of the kill times (default: from the clock, printed, so a failure can be
// repeated), PS_KILL_UNTIL the bot's goal (default zone:1) and
// PS_KILL_MAX_MS the latest kill (default 3000 ms after the game started);
// scripts/kill-runs.sh runs a hundred.
#include <cstdlib>
#include <map>
#include <random>

#include "child_run_support.h"
#include "headless_run_support.h"
#include "support/tutorial_state.h"

namespace {

namespace fs = std::filesystem;

class KillRestartTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(folder_);
        fs::create_directories(data_);
        testsupport::storeTutorialFinished(data_);  // a run about saves, not about the tutorial
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(folder_);
    }
    // The bot from the first scene, as a player starts the game.
    std::vector<std::string> bot() const {
        const char* until = std::getenv("PS_KILL_UNTIL");
        return {child_run::gameBinary().string(), "--headless", "--autoplay", "--until", until ? until : "zone:1",
                "--seed", "5", "--data-dir", data_.string(), "--report", (folder_ / "report.json").string()};
    }
    // A look at what the world shows after a restart: two frames of world 1.
    std::vector<std::string> look() const {
        return {child_run::gameBinary().string(), "--headless", "--scene", "3", "--frames", "2",
                "--data-dir", data_.string(), "--report", (folder_ / "report.json").string()};
    }
    nlohmann::json dump(const char* file) const { return child_run::dumpSave(data_ / file, folder_); }

    const fs::path folder_ = fs::temp_directory_path() / ("ps-kill-" + std::to_string(::getpid()));
    const fs::path data_ = folder_ / "data";
    const fs::path log_ = folder_ / "game.log";
};

TEST_F(KillRestartTest, AKilledRunLeavesSoundSavesAndTheRestartContinuesFromThem) {
    ASSERT_TRUE(fs::exists(child_run::gameBinary()));
    ASSERT_TRUE(fs::exists(child_run::savetoolBinary()));
    const char* roundsText = std::getenv("PS_KILL_ROUNDS");
    const int rounds = roundsText ? std::max(1, std::atoi(roundsText)) : 3;
    const char* seedText = std::getenv("PS_KILL_SEED");
    const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10))
                                   : static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::printf("kill times from PS_KILL_SEED=%u, %d rounds\n", seed, rounds);
    std::mt19937 random(seed);
    const char* maxText = std::getenv("PS_KILL_MAX_MS");
    std::uniform_int_distribution<int> delayMs(0, maxText ? std::max(1, std::atoi(maxText)) : 3000);

    int lastArea = 0;
    int kills = 0;
    std::map<std::string, int> lastLevels;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + ", log " + log_.string());
        const pid_t child = child_run::start(bot(), log_);
        ASSERT_GT(child, 0);
        ASSERT_TRUE(child_run::waitFor(data_ / "economy.dat")) << "the game never started";
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ::kill(child, SIGKILL);
        const child_run::Ended ended = child_run::wait(child);
        if (ended.killed) {
            ++kills;
        } else {
            ASSERT_EQ(ended.exitCode, 0) << "it ended by itself, but not well";
        }

        std::string said;
        ASSERT_EQ(child_run::checkSaves(data_, folder_, &said), 0) << said;
        const nlohmann::json economy = dump("economy.dat");
        ASSERT_TRUE(economy.is_object()) << "the economy file is written at start";
        const std::int32_t area = child_run::savedPreference(data_, "LastUnlockedAreaID");
        EXPECT_GE(area, lastArea) << "a won zone was lost";
        lastArea = area;

        // Started again, the game shows what the files hold: nothing older.
        ASSERT_EQ(child_run::run(look(), log_), 0);
        const nlohmann::json report = nlohmann::json::parse(child_run::readText(folder_ / "report.json"));
        EXPECT_EQ(report.at("coins"), economy.at("fields").at("coinCount"));
        EXPECT_EQ(report.at("tokens"), economy.at("fields").at("radiationTokenCount"));
        EXPECT_EQ(report.at("area").at("lastUnlocked"), area);
        if (const nlohmann::json player = dump("playerdata.dat"); player.is_object()) {
            EXPECT_EQ(player.at("fields").at("currentAreaId"), area + 1) << "the player record and the last unlocked area agree";
        }
        // A world's end takes its buildings with it: levels count from there.
        if (!fs::exists(data_ / "buildingData.dat")) lastLevels.clear();
        for (const auto& [id, building] : report.at("buildings").items()) {
            EXPECT_GE(building.at("level").get<int>(), lastLevels[id]) << "building " << id << " lost a level";
            lastLevels[id] = building.at("level").get<int>();
        }
    }
    EXPECT_GT(kills, 0) << "every run ended before its kill";

    // From whatever was saved, the bot still gets there.
    ASSERT_EQ(child_run::run(bot(), log_), 0);
    const nlohmann::json report = nlohmann::json::parse(child_run::readText(folder_ / "report.json"));
    EXPECT_TRUE(report.at("autoplay").at("reached").get<bool>()) << report.at("autoplay").dump(1);
    std::string said;
    EXPECT_EQ(child_run::checkSaves(data_, folder_, &said), 0) << said;
}

}  // namespace
