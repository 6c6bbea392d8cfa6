// World 1 headless under a scripted stick: the hero picks up the camp's
// coins, opens the fight on the attack pad, walks through the opened gate
// into toxic air, pays the generator open on its pad and stands by the
// enemy base shooting. The building file and the report say so, and a new
// run finds the generator still open. Waiting on the attack pad brings the
// zone's units, and the hero's fire kills them.
#include "scripted_run_support.h"

namespace {

namespace fs = std::filesystem;
using scripted_run::Stop;
using scripted_run::writeRoute;

constexpr int kGeneratorId = 101;

class HeroWalkTest : public scripted_run::ScriptedRunTest {
protected:
    HeroWalkTest() : ScriptedRunTest("hero-walk") {}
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
