// World 1 headless under a scripted stick: the hero picks up the camp's
// coins, opens the fight on the attack pad, walks through the opened gate
// into toxic air, pays the generator open on its pad and stands by the
// enemy base shooting. The building file and the report say so, and a new
// run finds the generator still open. Waiting on the attack pad brings the
// zone's units, and the hero's fire kills them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/input_script.h"
#include "app/quit_signal.h"
#include "app/run_loop.h"
#include "engine/data_folder.h"
#include "engine/input_state.h"
#include "engine/static_reset.h"
#include "game/core/save/save_load_manager.h"

namespace {

namespace fs = std::filesystem;

constexpr int kGeneratorId = 101;
constexpr float kHeroSpeed = 3.0f;  // a new hero's speed

struct Stop {
    float x, z;        // where to walk (world units)
    float waitSeconds; // how long to stand there
};

// The stick that walks along (dx, dz) in the world: the hero turns the
// stick 45 degrees about the vertical, so the script turns it back.
std::vector<float> stickFor(float dx, float dz) {
    const float l = std::hypot(dx, dz);
    const float c = std::cos(glm::radians(45.0f)), s = std::sin(glm::radians(45.0f));
    return {(dx * c - dz * s) / l, (dx * s + dz * c) / l};
}

// A script walking from `from` through the stops; returns the last frame.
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

class HeroWalkTest : public ::testing::Test {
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
    const fs::path folder_ = fs::temp_directory_path() / ("ps-hero-walk-" + std::to_string(::getpid()));
};

TEST_F(HeroWalkTest, ScriptedStickPaysTheGeneratorOpenAndARestartKeepsIt) {
    // The camp's coins lie on a line from (-3, -2) to (7, 12); the attack pad
    // of area 1 is at (0, 10.5), the generator's pad at (8.5, 25), the enemy
    // base at (7, 35).
    const fs::path script = folder_ / "walk.jsonl";
    const std::int64_t last =
        writeRoute(script, {0.0f, -5.0f}, {{-3, -2, 0}, {7, 12, 0}, {0, 10.5f, 3}, {8.5f, 25, 3}, {7.0f, 28.5f, 4}});
    const nlohmann::json report = run(last + 60, script);

    EXPECT_EQ(report.at("scene"), 3);
    EXPECT_EQ(report.at("buildings").at(std::to_string(kGeneratorId)).at("state"), "OPEN");
    EXPECT_EQ(report.at("coins"), 0);  // 40 picked up, 40 paid
    const nlohmann::json& hero = report.at("hero");
    EXPECT_TRUE(hero.at("alive").get<bool>());
    EXPECT_NEAR(hero.at("position")[0].get<double>(), 7.0, 0.5);
    EXPECT_NEAR(hero.at("position")[2].get<double>(), 28.5, 0.5);
    EXPECT_EQ(report.at("deaths"), 0);
    EXPECT_EQ(report.at("area").at("lastUnlocked"), 0);

    // The building file says the same.
    SaveLoadManager::SetDataFolder((folder_ / "data").string());
    const auto saved = SaveLoadManager::LoadBuildingSavedData();
    ASSERT_TRUE(saved);
    ASSERT_TRUE(saved->buildingStateDataDic.find(kGeneratorId));
    EXPECT_EQ(saved->buildingStateDataDic.find(kGeneratorId)->currentState, BUILDING_UNLOCK_STATE::OPEN);
    SaveLoadManager::Reset();

    // A new run: the generator is still open, the hero back at the camp.
    const nlohmann::json again = run(30, std::nullopt);
    EXPECT_EQ(again.at("buildings").at(std::to_string(kGeneratorId)).at("state"), "OPEN");
    EXPECT_NEAR(again.at("hero").at("position")[2].get<double>(), -5.0, 0.01);
}

TEST_F(HeroWalkTest, WithoutInputTheHeroStaysAtTheCamp) {
    const nlohmann::json report = run(120, std::nullopt);
    const nlohmann::json& hero = report.at("hero");
    EXPECT_NEAR(hero.at("position")[0].get<double>(), 0.0, 1e-3);
    EXPECT_NEAR(hero.at("position")[2].get<double>(), -5.0, 1e-3);
    EXPECT_EQ(report.at("buildings").at(std::to_string(kGeneratorId)).at("state"), "LOCKED");
}

// The attack pad starts the fight: area 1's base sends its units down their
// path to the pad, where the hero's automatic fire kills them. Standing as
// long just beside the pad starts nothing.
TEST_F(HeroWalkTest, WaitingOnTheAttackPadBringsUnitsTheHeroShoots) {
    struct Case {
        const char* what;
        Stop stand;
        bool fight;
    };
    const Case cases[] = {
        {"on the pad", {0.0f, 10.5f, 22.0f}, true},
        {"beside the pad", {-5.0f, 8.0f, 22.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path script = folder_ / "fight.jsonl";
        const std::int64_t last = writeRoute(script, {0.0f, -5.0f}, {c.stand});
        const nlohmann::json report = run(last, script);
        EXPECT_TRUE(report.at("hero").at("alive").get<bool>());
        EXPECT_EQ(report.at("deaths"), 0);
        if (c.fight)
            EXPECT_GE(report.at("kills").get<int>(), 1);
        else
            EXPECT_EQ(report.at("kills"), 0);
        SetUp();
    }
}

}  // namespace
