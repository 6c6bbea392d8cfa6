// World 1's first fight headless, under a scripted stick, as a player plays
// it: the hero picks up the camp's coins, waits on the attack pad until the
// fight starts, pays the generator open and, safe under its dome, shoots the
// zone's enemy base down while the base's units walk out to the payload,
// which fires at them. The zone is won, the payload drives on to the won
// zone's stop, and a new run finds the zone won and the payload there.
#include "scripted_run_support.h"

namespace {

namespace fs = std::filesystem;
using scripted_run::writeRoute;

class World1FightTest : public scripted_run::ScriptedRunTest {
protected:
    World1FightTest() : ScriptedRunTest("world1-fight") {}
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
