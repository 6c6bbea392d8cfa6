// The bot (--autoplay) headless: from a fresh data folder it goes through
// the main menu like a person and wins world 1's first zone within a bound
// on game time, takes the victory rewards, and
// reports its figures; the same decisions fed back as an --input script
// give the same run (it reaches the game only through the stick and taps);
// its goals and options parse as documented.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/autoplay/autoplay_goal.h"
#include "app/options.h"
#include "headless_run_support.h"

namespace {

namespace fs = std::filesystem;

class AutoplayTest : public apptest::HeadlessRunTest {
protected:
    AutoplayTest() : HeadlessRunTest("autoplay") {}
    void freshSaves() {
        fs::remove_all(dataFolder());
        fs::create_directories(dataFolder());
        if (tutorialFinished_) testsupport::storeTutorialFinished(dataFolder());
    }
    HeadlessRun runRaw(AppOptions o) {
        o.headless = true;
        o.dataDir = dataFolder().string();
        o.report = (folder_ / "report.json").string();
        engine::setDataFolderOverride(dataFolder());
        HeadlessRun run = runHeadless(o);
        engine::resetStatics();
        engine::setDataFolderOverride(dataFolder());
        return run;
    }
    nlohmann::json lastReport() {
        std::ifstream in(folder_ / "report.json");
        return nlohmann::json::parse(in);
    }
};

// World 1's first zone, a few times over at most.
constexpr double kZoneOneBoundSeconds = 180.0;

TEST_F(AutoplayTest, FromAFreshInstallPressesPlayWinsTheFirstZoneTakesTheRewardsAndReportsItsFigures) {
    // Started as a player starts it: the loading bar, the main menu, PLAY.
    AppOptions o;
    o.autoplay = true;
    o.until = "zone:1";
    const nlohmann::json report = runWithReport(o);

    const nlohmann::json& bot = report.at("autoplay");
    EXPECT_TRUE(bot.at("reached").get<bool>()) << bot.dump(1);
    EXPECT_EQ(bot.at("until"), "zone:1");
    EXPECT_LT(report.at("gameSeconds").get<double>(), kZoneOneBoundSeconds);
    EXPECT_EQ(report.at("scene"), 3) << "world 1, reached through the menu";
    EXPECT_EQ(report.at("area").at("lastUnlocked"), 1);
    EXPECT_EQ(report.at("overlays"), nlohmann::json::array()) << "the victory screen was answered";

    const nlohmann::json& zone = bot.at("zones").at(0);
    EXPECT_EQ(zone.at("world"), 1);
    EXPECT_EQ(zone.at("zone"), 1);
    EXPECT_TRUE(zone.at("won").get<bool>());
    EXPECT_EQ(zone.at("heroDeaths"), 0);
    EXPECT_EQ(zone.at("losses"), 0);
    EXPECT_GT(zone.at("kills").get<int>(), 0);
    EXPECT_GT(zone.at("shots").get<int>(), 0);
    // It picked up the camp's coins and paid the generator with them; the
    // victory's coins and fragments came with the claim.
    EXPECT_GT(zone.at("coins").at("spent").get<int>(), 0);
    EXPECT_GT(zone.at("coins").at("earned").get<int>(), zone.at("coins").at("spent").get<int>());
    EXPECT_GT(zone.at("fragments").at("earned").get<int>(), 0);
    EXPECT_EQ(report.at("coins").get<int>(),
              zone.at("coins").at("earned").get<int>() - zone.at("coins").at("spent").get<int>());
    EXPECT_EQ(bot.at("totals").at("zonesWon"), 1);
    EXPECT_GT(bot.at("gameToWallRatio").get<double>(), 1.0);
}

// The first three zones of world 1 in a row (the whole world takes the
// bot about 40 minutes of game time: scripts/autoplay-world.sh runs it).
constexpr double kThreeZonesBoundSeconds = 600.0;

TEST_F(AutoplayTest, PlaysZoneAfterZoneThroughTheVictoryScreensAndThePayloadsDrives) {
    AppOptions o;
    o.scene = 3;
    o.autoplay = true;
    o.until = "zone:3";
    const nlohmann::json report = runWithReport(o);
    const nlohmann::json& bot = report.at("autoplay");
    ASSERT_TRUE(bot.at("reached").get<bool>()) << bot.dump(1);
    EXPECT_LT(report.at("gameSeconds").get<double>(), kThreeZonesBoundSeconds);
    EXPECT_EQ(report.at("area").at("lastUnlocked"), 3);
    EXPECT_EQ(bot.at("totals").at("zonesWon"), 3);
    ASSERT_EQ(bot.at("zones").size(), 3u) << "zones 1, 2 and 3, nothing counted for the next one yet";
    double zoneSeconds = 0.0;
    for (int i = 0; i < 3; ++i) {
        const nlohmann::json& zone = bot.at("zones").at(i);
        EXPECT_EQ(zone.at("zone"), i + 1);
        EXPECT_TRUE(zone.at("won").get<bool>()) << i + 1;
        EXPECT_GT(zone.at("kills").get<int>(), 0) << i + 1;
        zoneSeconds += zone.at("gameSeconds").get<double>();
    }
    // Every second of game time belongs to one zone.
    EXPECT_NEAR(zoneSeconds, bot.at("totals").at("gameSeconds").get<double>(), 1e-6);
    EXPECT_NEAR(zoneSeconds, report.at("gameSeconds").get<double>(), 1.0);
    // The payload drove on after each claim: at least to zone 2's stop (the
    // run ends as zone 3's rewards are taken, before the last drive).
    EXPECT_FALSE(report.at("payload").at("destroyed").get<bool>());
    EXPECT_GT(report.at("payload").at("position")[2].get<double>(), 55.0);
    EXPECT_FALSE(report.at("turrets").empty()) << "it bought turrets with its tokens";
}

TEST_F(AutoplayTest, ItsDecisionsFedBackAsAnInputScriptGiveTheSameRun) {
    AppOptions o;
    o.scene = 3;
    o.autoplay = true;
    o.until = "minutes:0.75";  // onto the attack pad and into the fight
    const HeadlessRun played = runRaw(o);
    ASSERT_EQ(played.exitCode, 0);
    ASSERT_FALSE(played.botScript.empty());
    const nlohmann::json byBot = lastReport();
    EXPECT_GT(byBot.at("kills").get<int>(), 0) << "the fight had started";

    freshSaves();
    const fs::path script = folder_ / "bot.jsonl";
    std::ofstream(script) << played.botScript;
    AppOptions replay;
    replay.scene = 3;
    replay.frames = played.frames;
    replay.inputFile = script.string();
    const HeadlessRun replayed = runRaw(replay);
    ASSERT_EQ(replayed.exitCode, 0);
    const nlohmann::json byScript = lastReport();

    EXPECT_EQ(replayed.digest, played.digest) << "the same state, object by object";
    for (const char* key : {"coins", "tokens", "kills", "hero", "payload", "buildings", "turrets", "area"})
        EXPECT_EQ(byScript.at(key), byBot.at(key)) << key;
}

TEST(AutoplayGoal, ParsesTheThreeGoalsAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool ok;
        autoplay::Goal::Kind kind;
        int zone;
        double minutes;
    };
    using K = autoplay::Goal::Kind;
    const Case cases[] = {
        {"world-complete", true, K::WorldComplete, 0, 0.0},
        {"zone:1", true, K::Zone, 1, 0.0},
        {"zone:5", true, K::Zone, 5, 0.0},
        {"minutes:2.5", true, K::Minutes, 0, 2.5},
        {"zone:0", false, K::Zone, 0, 0.0},
        {"zone:1.5", false, K::Zone, 0, 0.0},
        {"zone:", false, K::Zone, 0, 0.0},
        {"zone:3x", false, K::Zone, 0, 0.0},
        {"minutes:0", false, K::Minutes, 0, 0.0},
        {"minutes:-1", false, K::Minutes, 0, 0.0},
        {"minutes:nan", false, K::Minutes, 0, 0.0},
        {"world", false, K::WorldComplete, 0, 0.0},
        {"", false, K::WorldComplete, 0, 0.0},
    };
    for (const Case& c : cases) {
        const auto goal = autoplay::Goal::Parse(c.text);
        ASSERT_EQ(goal.has_value(), c.ok) << c.text;
        if (!goal) continue;
        EXPECT_EQ(goal->kind, c.kind) << c.text;
        EXPECT_EQ(goal->zone, c.zone) << c.text;
        EXPECT_DOUBLE_EQ(goal->minutes, c.minutes) << c.text;
        EXPECT_EQ(goal->describe(), c.text) << "said back as written";
    }
}

TEST(AutoplayOptions, UntilNeedsTheBotAndTheBotDoesNotTakeAScriptToo) {
    const ParsedOptions plain = parseOptions({"payload-siege", "--autoplay"});
    ASSERT_FALSE(plain.exitCode) << plain.message;
    EXPECT_TRUE(plain.options.autoplay);
    EXPECT_EQ(plain.options.until, "world-complete");

    const ParsedOptions zone = parseOptions({"payload-siege", "--autoplay", "--until", "zone:3", "--seed", "7"});
    ASSERT_FALSE(zone.exitCode) << zone.message;
    EXPECT_EQ(zone.options.until, "zone:3");

    const fs::path script = fs::temp_directory_path() / "ps-autoplay-options.jsonl";
    std::ofstream(script) << "";
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"payload-siege", "--until", "zone:1"},
                                                {"payload-siege", "--autoplay", "--until", "zone:zero"},
                                                {"payload-siege", "--autoplay", "--input", script.string()}}) {
        const ParsedOptions parsed = parseOptions(bad);
        EXPECT_EQ(parsed.exitCode, 2) << bad.back();
        EXPECT_FALSE(parsed.message.empty());
    }
    fs::remove(script);
}

}  // namespace
