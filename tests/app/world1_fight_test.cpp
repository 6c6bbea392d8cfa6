// World 1's first fight headless, under a scripted stick, as a player plays
// it: the hero picks up the camp's coins, waits on the attack pad until the
// fight starts, pays the generator open and, safe under its dome, shoots the
// zone's enemy base down while the base's units walk out to the payload,
// which fires at them. The zone is won, the payload drives on to the won
// zone's stop, and a new run finds the zone won and the payload there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/quit_signal.h"
#include "app/run_loop.h"
#include "engine/data_folder.h"
#include "engine/static_reset.h"
#include "game/core/save/save_load_manager.h"

namespace {

namespace fs = std::filesystem;

constexpr float kHeroSpeed = 3.0f;  // a new hero's speed

struct Stop {
    float x, z;
    float waitSeconds;
};

// The stick that walks along (dx, dz): the hero turns the stick 45 degrees
// about the vertical, so the script turns it back.
std::vector<float> stickFor(float dx, float dz) {
    const float l = std::hypot(dx, dz);
    const float c = std::cos(glm::radians(45.0f)), s = std::sin(glm::radians(45.0f));
    return {(dx * c - dz * s) / l, (dx * s + dz * c) / l};
}

std::int64_t writeRoute(const fs::path& file, glm::vec2 from, const std::vector<Stop>& stops) {
    std::ofstream out(file);
    std::int64_t frame = 10;
    for (const Stop& stop : stops) {
        const float dx = stop.x - from.x, dz = stop.z - from.y;
        out << nlohmann::json{{"frame", frame}, {"axes", stickFor(dx, dz)}}.dump() << '\n';
        frame += std::lround(std::hypot(dx, dz) / kHeroSpeed * 60.0f);
        out << nlohmann::json{{"frame", frame}, {"axes", {0, 0}}}.dump() << '\n';
        frame += std::lround(stop.waitSeconds * 60.0f);
        from = {stop.x, stop.z};
    }
    return frame;
}

class World1FightTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "data");
        engine::setDataFolderOverride(folder_ / "data");
    }
    void TearDown() override {
        engine::clearDataFolderOverride();
        SaveLoadManager::Reset();
        engine::resetStatics();
        clearQuitSignal();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    void freshSaves() {
        fs::remove_all(folder_ / "data");
        fs::create_directories(folder_ / "data");
    }
    nlohmann::json run(std::int64_t frames, const std::optional<fs::path>& script) {
        AppOptions o;
        o.headless = true;
        o.scene = 3;
        o.frames = frames;
        o.dataDir = (folder_ / "data").string();
        o.report = (folder_ / "report.json").string();
        if (script) o.inputFile = script->string();
        EXPECT_EQ(runHeadless(o).exitCode, 0);
        engine::resetStatics();
        engine::setDataFolderOverride(folder_ / "data");
        std::ifstream in(*o.report);
        return nlohmann::json::parse(in);
    }
    const fs::path folder_ = fs::temp_directory_path() / ("ps-world1-fight-" + std::to_string(::getpid()));
};

TEST_F(World1FightTest, TheHeroWinsTheFirstZoneThePayloadDrivesOnAndARestartKeepsIt) {
    // Coins from (-3, -2) to (7, 12); the attack pad of zone 1 at (0, 10.5);
    // the generator's pad at (8.5, 25); the base at (7, 35), shot from
    // under the dome. The payload waits at the camp's stop (-5, -2).
    const fs::path script = folder_ / "fight.jsonl";
    const std::int64_t atBase =
        writeRoute(script, {0.0f, -5.0f}, {{-3, -2, 0}, {7, 12, 0}, {0, 10.5f, 3}, {8.5f, 25, 3}, {7.0f, 28.5f, 0}});

    // Part way: the fight is on, units have reached the payload's guns.
    const nlohmann::json during = run(atBase + 60 * 10, script);
    EXPECT_EQ(during.at("basesDestroyed"), 0);
    EXPECT_GT(during.at("payload").at("shots").get<int>(), 0) << "the payload fires at the units that reach it";
    EXPECT_NEAR(during.at("payload").at("position")[2].get<double>(), -2.0, 0.5);
    freshSaves();

    const nlohmann::json won = run(atBase + 60 * 75, script);
    EXPECT_TRUE(won.at("hero").at("alive").get<bool>());
    EXPECT_EQ(won.at("basesDestroyed"), 1);
    EXPECT_GE(won.at("kills").get<int>(), 1);
    EXPECT_EQ(won.at("area").at("lastUnlocked"), 1);
    EXPECT_EQ(won.at("area").at("currentLocked"), 2);
    const nlohmann::json& payload = won.at("payload");
    EXPECT_FALSE(payload.at("destroyed").get<bool>());
    EXPECT_FALSE(payload.at("driving").get<bool>()) << "arrived";
    // Zone 1's stop on the track.
    EXPECT_NEAR(payload.at("position")[0].get<double>(), -1.0, 0.5);
    EXPECT_NEAR(payload.at("position")[2].get<double>(), 28.05, 0.5);

    // A new run: zone 1 stays won and the payload waits at its stop.
    const nlohmann::json again = run(30, std::nullopt);
    EXPECT_EQ(again.at("area").at("lastUnlocked"), 1);
    EXPECT_NEAR(again.at("payload").at("position")[2].get<double>(), 28.05, 0.5);
    EXPECT_EQ(again.at("basesDestroyed"), 0);
}

}  // namespace
