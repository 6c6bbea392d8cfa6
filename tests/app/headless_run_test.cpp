// Headless runs through the app's own runner: the same seed and frame count
// give the same state, whatever else ran in the process before.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/run_loop.h"
#include "game/core/world_table.h"
#include "engine/data_folder.h"
#include "engine/random.h"
#include "engine/static_reset.h"

namespace {

// Runs read the player's saved switches: keep them away from the real data folder.
class HeadlessRunTest : public ::testing::Test {
protected:
    void SetUp() override { engine::setDataFolderOverride(folder_); }
    void TearDown() override {
        engine::clearDataFolderOverride();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    const std::filesystem::path folder_ = std::filesystem::temp_directory_path() / ("ps-headless-" + std::to_string(::getpid()));
};

// Each run starts from no saves, in the test's folder: resetStatics() drops
// the folder override, and a run in the shared default folder would start
// from whatever other tests left there.
HeadlessRun run(std::optional<std::uint64_t> seed, std::int64_t frames) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("ps-headless-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    engine::setDataFolderOverride(folder);
    AppOptions o;
    o.headless = true;
    o.seed = seed;
    o.frames = frames;
    HeadlessRun result = runHeadless(o);
    engine::resetStatics();
    return result;
}

TEST_F(HeadlessRunTest, SameSeedSameStateOtherSeedOtherState) {
    const HeadlessRun a = run(7, 600);
    EXPECT_EQ(a.exitCode, 0);
    EXPECT_EQ(a.frames, 600);
    EXPECT_NEAR(a.simulatedSeconds, 10.0, 1e-6);

    engine::gameplayRandom().nextU64();  // a stream left moved by earlier code must not matter
    EXPECT_EQ(run(7, 600).digest, a.digest);
    // The raiders pick their goals from the gameplay stream: another seed, another walk.
    EXPECT_NE(run(8, 600).digest, a.digest);
    EXPECT_NE(run(7, 601).digest, a.digest);
    // No --seed means the default seed, which is reproducible too.
    EXPECT_EQ(run(std::nullopt, 120).digest, run(std::nullopt, 120).digest);
}

TEST_F(HeadlessRunTest, UnknownSceneIsExitCodeTwo) {
    AppOptions o;
    o.headless = true;
    o.scene = worlds::kLastScene + 1;
    o.frames = 1;
    EXPECT_EQ(runHeadless(o).exitCode, 2);
    engine::resetStatics();
}

}  // namespace

TEST_F(HeadlessRunTest, StatisticsFileHoldsTheRunsFigures) {
    AppOptions o;
    o.headless = true;
    o.frames = 300;
    o.statsFile = (folder_ / "stats.json").string();
    std::filesystem::create_directories(folder_);
    const HeadlessRun result = runHeadless(o);
    engine::resetStatics();
    ASSERT_EQ(result.exitCode, 0);
    std::ifstream in(*o.statsFile);
    ASSERT_TRUE(in);
    const auto j = nlohmann::json::parse(in);
    EXPECT_EQ(j["mode"], "headless");
    EXPECT_EQ(j["frames"], 300);
    EXPECT_NEAR(j["simulatedSeconds"].get<double>(), 5.0, 1e-6);
    EXPECT_GT(j["gameTimePerWallTime"].get<double>(), 0.0);
    EXPECT_TRUE(j["simulationMs"].contains("p99"));
    EXPECT_FALSE(j.contains("renderScale"));

    o.statsFile = (folder_ / "no-such-folder" / "stats.json").string();
    EXPECT_EQ(runHeadless(o).exitCode, 1) << "a file it cannot write is a failure";
    engine::resetStatics();
}
