// The game started the way a player starts it, headless with scripted taps:
// scene 0 hands over to the loading bar and the main menu, PLAY opens world
// 1, its settings button opens the settings over a paused world, the music
// switch is saved at once and still off after a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "headless_run_support.h"
#include "game/core/save/save_codec.h"

namespace {

namespace fs = std::filesystem;

// Taps are written in the 1080x1920 reference and land on the headless
// screen (1280x720) scaled; these are the elements' places there.
constexpr int kPlayX = 540, kPlayY = 1520;            // the main menu's PLAY button
constexpr int kSettingsX = 1035, kSettingsY = 525;    // world 1's settings button, under the counters
constexpr int kMusicX = 672, kMusicY = 605;           // the settings' music switch

class ShellFlowTest : public apptest::HeadlessRunTest {
protected:
    ShellFlowTest() : HeadlessRunTest("shell-flow") {}
    nlohmann::json run(std::int64_t frames, const std::string& script) {
        const fs::path file = folder_ / "taps.jsonl";
        std::ofstream(file) << script;
        AppOptions o;
        o.frames = frames;
        o.inputFile = file.string();
        return runWithReport(o);
    }
    // Read straight from the file the game wrote.
    bool musicSavedOn() {
        std::ifstream in(folder_ / "data" / "preference.dat", std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::optional<PreferenceData> saved = save::decode<PreferenceData>(bytes);
        EXPECT_TRUE(saved) << "no readable preference.dat";
        return saved && saved->isBgmOn;
    }
};

std::string tap(int frame, int x, int y) {
    return nlohmann::json{{"frame", frame}, {"tap", {x, y}}}.dump() + "\n";
}

TEST_F(ShellFlowTest, LoadingMenuPlayWorldSettingsAndTheMusicSwitchKeptAcrossARestart) {
    // Before any tap: the loading bar, then the main menu.
    EXPECT_EQ(run(40, "").at("scene"), 1) << "the loading scene";
    EXPECT_EQ(run(200, "").at("scene"), 2) << "the main menu";

    const std::string script = tap(200, kPlayX, kPlayY) + tap(330, kSettingsX, kSettingsY) + tap(400, kMusicX, kMusicY);
    const nlohmann::json report = run(460, script);
    EXPECT_EQ(report.at("scene"), 3) << "PLAY opened world 1";
    EXPECT_EQ(report.at("overlays"), nlohmann::json::array({"Settings"}));
    // The world stood still from the settings' opening on (frame 330).
    EXPECT_LT(report.at("gameSeconds").get<double>(), 330.0 / 60.0);
    EXPECT_FALSE(musicSavedOn()) << "the switch is saved as it is pressed";

    // A new run reads it back: the switch stays off, and pressing it again turns it on.
    const nlohmann::json again = run(460, script);
    EXPECT_EQ(again.at("scene"), 3);
    EXPECT_TRUE(musicSavedOn());
}

}  // namespace
