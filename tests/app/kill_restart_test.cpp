// A run killed at a random moment (SIGKILL: no clean-up, no last save) and
// started again: every save file is sound after each kill, the restarted game
// shows exactly what was saved (nothing older), progress never goes back,
// and the game can still be won from there.
//
// PS_KILL_ROUNDS sets the number of kills (default 3), PS_KILL_SEED the seed
// of the kill times (default: from the clock, printed, so a failure can be
// repeated); scripts/kill-runs.sh runs a hundred.
#include <cstdlib>
#include <map>
#include <random>

#include "child_run_support.h"
#include "scripted_run_support.h"

namespace {

namespace fs = std::filesystem;

class KillRestartTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(folder_);
        fs::create_directories(data_);
        // World 1's first zone won under a scripted stick (the camp's coins,
        // the attack pad, the generator, the base from under its dome).
        const std::int64_t atBase = scripted_run::writeRoute(
            script_, {0.0f, -5.0f}, {{-3, -2, 0}, {7, 12, 0}, {0, 10.5f, 3}, {8.5f, 25, 3}, {7.0f, 28.5f, 0}});
        frames_ = atBase + 60 * 35;
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(folder_);
    }
    std::vector<std::string> game(std::int64_t frames, bool scripted) const {
        std::vector<std::string> args = {child_run::gameBinary().string(), "--headless", "--scene", "3", "--seed", "5",
                                         "--frames", std::to_string(frames), "--data-dir", data_.string(),
                                         "--report", (folder_ / "report.json").string()};
        if (scripted) args.insert(args.end(), {"--input", script_.string()});
        return args;
    }
    nlohmann::json dump(const char* file) const {
        const fs::path log = folder_ / "dump.json";
        fs::remove(log);
        if (child_run::run({child_run::savetoolBinary().string(), "dump", (data_ / file).string()}, log) != 0) return nullptr;
        return nlohmann::json::parse(child_run::readText(log), nullptr, false);
    }
    std::int32_t savedLastUnlockedArea() const {
        const std::string prefs = child_run::readText(data_ / "player-prefs.txt");
        const std::string key = "i\tLastUnlockedAreaID\t";
        const auto at = prefs.find(key);
        return at == std::string::npos ? 0 : std::atoi(prefs.c_str() + at + key.size());
    }

    const fs::path folder_ = fs::temp_directory_path() / ("ps-kill-" + std::to_string(::getpid()));
    const fs::path data_ = folder_ / "data";
    const fs::path script_ = folder_ / "zone1.jsonl";
    const fs::path log_ = folder_ / "game.log";
    std::int64_t frames_ = 0;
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
    // Up to about the length of the scripted run on this build.
    std::uniform_int_distribution<int> delayMs(0, 2500);

    int lastArea = 0;
    int kills = 0;
    std::map<std::string, int> lastLevels;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + ", log " + log_.string());
        const pid_t child = child_run::start(game(frames_, true), log_);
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
        const std::int32_t area = savedLastUnlockedArea();
        EXPECT_GE(area, lastArea) << "a won zone was lost";
        lastArea = area;

        // Started again, the game shows what the files hold: nothing older.
        ASSERT_EQ(child_run::run(game(2, false), log_), 0);
        const nlohmann::json report = nlohmann::json::parse(child_run::readText(folder_ / "report.json"));
        EXPECT_EQ(report.at("coins"), economy.at("fields").at("coinCount"));
        EXPECT_EQ(report.at("tokens"), economy.at("fields").at("radiationTokenCount"));
        EXPECT_EQ(report.at("area").at("lastUnlocked"), area);
        if (const nlohmann::json player = dump("playerdata.dat"); player.is_object()) {
            EXPECT_EQ(player.at("fields").at("currentAreaId"), area + 1) << "the player record and the last unlocked area agree";
        }
        for (const auto& [id, building] : report.at("buildings").items()) {
            EXPECT_GE(building.at("level").get<int>(), lastLevels[id]) << "building " << id << " lost a level";
            lastLevels[id] = building.at("level").get<int>();
        }
    }
    EXPECT_GT(kills, 0) << "every run ended before its kill";

    // From whatever was saved, the zone can still be won.
    ASSERT_EQ(child_run::run(game(frames_, true), log_), 0);
    const nlohmann::json report = nlohmann::json::parse(child_run::readText(folder_ / "report.json"));
    EXPECT_GE(report.at("area").at("lastUnlocked").get<int>(), 1) << child_run::readText(log_);
    std::string said;
    EXPECT_EQ(child_run::checkSaves(data_, folder_, &said), 0) << said;
}

}  // namespace
