// World 1 headless with area 3 already won: the hero walks onto area 4's
// attack pad, and once the cards have recharged a script taps each of the
// three power-up cards on the HUD, through the same input path as a finger.
// The report shows each launched once, the drone firing, and the fight's
// kills filling the frenzy meter.
#include <fstream>
#include <string>

#include "engine/preferences.h"
#include "scripted_run_support.h"

namespace {

using scripted_run::fs::path;

// The cards' centres on the 1080x1920 tap reference: the box stands at the
// lower right, drone lowest, then artillery, then the frenzy grenades.
constexpr float kCardX = 1000.0f;
constexpr float kDroneCardY = 1698.0f, kArtilleryCardY = 1369.0f, kFrenzyCardY = 1040.0f;

class PowerUpsRunTest : public scripted_run::ScriptedRunTest {
protected:
    PowerUpsRunTest() : ScriptedRunTest("powerups-run") {}
    void SetUp() override {
        ScriptedRunTest::SetUp();
        wonZones(3);
    }
    // The stored last unlocked area, as a player who won that many zones has it.
    void wonZones(std::int32_t area) {
        engine::PreferenceStore prefs;
        prefs.open(folder_ / "data" / std::string(engine::kPreferenceFileName));
        prefs.setInt("LastUnlockedAreaID", area);
        ASSERT_TRUE(prefs.flush());
    }
};

TEST_F(PowerUpsRunTest, EachCardTappedOnceLaunchesItsPowerUp) {
    // Area 3's camp is at (4, 89); area 4's attack pad 11.5 straight ahead.
    // The hero's stick is turned 45 degrees, so "ahead" is up-left on it.
    const path script = folder_ / "powerups.jsonl";
    {
        std::ofstream out(script);
        out << nlohmann::json{{"frame", 10}, {"axes", scripted_run::stickFor(0.0f, 11.5f)}}.dump() << '\n';
        out << nlohmann::json{{"frame", 240}, {"axes", {0, 0}}}.dump() << '\n';
        // Recharges from the fight's first frame: the drone's 2 x 30 s is the longest.
        out << nlohmann::json{{"frame", 3700}, {"tap", {kCardX, kDroneCardY}}}.dump() << '\n';
        out << nlohmann::json{{"frame", 3760}, {"tap", {kCardX, kArtilleryCardY}}}.dump() << '\n';
        out << nlohmann::json{{"frame", 3820}, {"tap", {kCardX, kFrenzyCardY}}}.dump() << '\n';
        // A second tap on a card that is recharging does nothing.
        out << nlohmann::json{{"frame", 3880}, {"tap", {kCardX, kArtilleryCardY}}}.dump() << '\n';
    }
    const nlohmann::json report = run(4400, script);
    const nlohmann::json& powerUps = report.at("powerUps");
    for (const char* kind : {"DRONE", "ARTILLERY", "FRENZY_GRANADE"}) {
        SCOPED_TRACE(kind);
        EXPECT_TRUE(powerUps.at(kind).at("available").get<bool>());
        EXPECT_EQ(powerUps.at(kind).at("used"), 1);
        EXPECT_FALSE(powerUps.at(kind).at("ready").get<bool>());  // recharging again
    }
    EXPECT_TRUE(powerUps.at("droneOut").get<bool>());  // 30 s of flight, launched 10 s before the end
    EXPECT_GT(powerUps.at("droneShots").get<int>(), 5);
    // World 1's meter fills at 20 kills.
    EXPECT_GE(report.at("kills").get<int>(), 20);
    EXPECT_GE(powerUps.at("frenzy").at("times").get<int>(), 1);
}

// Before the drone's area the box stays hidden and its cards locked.
TEST_F(PowerUpsRunTest, FirstZoneShowsNoPowerUps) {
    wonZones(0);
    const path script = folder_ / "idle.jsonl";
    std::ofstream(script) << nlohmann::json{{"frame", 100}, {"tap", {kCardX, kDroneCardY}}}.dump() << '\n';
    const nlohmann::json report = run(200, script);
    for (const char* kind : {"DRONE", "ARTILLERY", "FRENZY_GRANADE"}) {
        EXPECT_FALSE(report.at("powerUps").at(kind).at("available").get<bool>()) << kind;
        EXPECT_EQ(report.at("powerUps").at(kind).at("used"), 0) << kind;
    }
}

}  // namespace
