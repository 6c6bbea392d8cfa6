// The game in a real X window, driven the way a person drives it: keys and
// the mouse through the window system (focus, key repeat, pointer grabs,
// resizes, full screen, minimising), not synthesised events. Needs Xvfb,
// openbox, xdotool, xwininfo and ImageMagick's import; without them the test
// is skipped and says which is missing. Each step prints what it did and saw.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <optional>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <thread>

#include <nlohmann/json.hpp>

#include "game/core/save/save_codec.h"
#include "x_session.h"
#include "support/tutorial_state.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using desktop::Image;
using desktop::Rect;

constexpr int kScreenWidth = 1600;
constexpr int kScreenHeight = 900;

// The size full screen should reach: Xvfb's screen, or the watched desktop's.
desktop::Rect screenOf(const desktop::XSession& x) {
    const desktop::CommandResult size = x.xdotool({"getdisplaygeometry"});
    int w = kScreenWidth, h = kScreenHeight;
    if (size.exitCode == 0) std::sscanf(size.output.c_str(), "%d %d", &w, &h);
    return {0, 0, w, h};
}

// Colour classes the start-up scene draws (lighting shifts the exact values):
// the palette's blue of the hero's body, and the HUD's dark grey panels.
bool paletteBlue(int r, int g, int b) { return b >= 150 && r <= 60 && g >= 90 && g <= 200 && b - g >= 40; }
bool panelGrey(int r, int g, int b) {
    return r >= 20 && b <= 75 && std::max({r, g, b}) - std::min({r, g, b}) <= 14 && b >= r;
}

void say(const std::string& line) { std::printf("[desktop] %s\n", line.c_str()); std::fflush(stdout); }

std::string describe(const Rect& r) {
    return std::to_string(r.width) + "x" + std::to_string(r.height) + " at " + std::to_string(r.x) + "," +
           std::to_string(r.y);
}

// The middle of the window, where the follow camera keeps the hero (narrow,
// so the payload's blue roof beside it does not count).
Rect middleOf(const Rect& window) {
    return {window.x + window.width / 2 - 50, window.y + window.height / 2 - 80, 100, 120};
}

int heroPixels(const Image& shot, const Rect& window) { return shot.count(middleOf(window), paletteBlue); }

// The HUD's top-right counter panel: inside the window, and nothing of it past the right edge.
int panelPixelsTopRight(const Image& shot, const Rect& window) {
    return shot.count({window.x + window.width - 340, window.y, 340, 150}, panelGrey);
}
int panelPixelsRightOfWindow(const Image& shot, const Rect& window) {
    return shot.count({window.x + window.width + 2, window.y, 80, 150}, panelGrey);
}

class DesktopSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        const bool watched = std::getenv("PS_DESKTOP_DISPLAY") != nullptr;
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "xwininfo", "import"}) {
            if (watched && (std::string_view(tool) == "Xvfb" || std::string_view(tool) == "openbox")) continue;
            if (!desktop::onPath(tool)) GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
        }
        if (!fs::exists(binary_)) GTEST_SKIP() << "no game binary at " << binary_;
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        testsupport::storeTutorialFinished(folder_ / "data");
    }
    void TearDown() override {
        // Pictures and logs stay when the test failed, for a person to look at.
        if (!HasFailure()) {
            std::error_code ec;
            fs::remove_all(folder_, ec);
        } else {
            say("screenshots and logs kept in " + folder_.string());
        }
    }

    const fs::path binary_ = fs::path(PS_BINARY_DIR) / "app" / "payload-siege";
    const fs::path folder_ = fs::path(PS_BINARY_DIR) / "desktop-session" / std::to_string(::getpid());
};

TEST_F(DesktopSessionTest, PlayerDrivesTheWindowWithKeysAndMouse) {
    desktop::XSession x(folder_.string(), kScreenWidth, kScreenHeight);
    ASSERT_TRUE(x.ok()) << x.problem();
    const Rect screen = screenOf(x);
    say("X display " + x.display() + ", screen " + describe(screen));

    const fs::path report = folder_ / "report.json";
    std::vector<std::string> environment = x.environment();
    // Under the sanitizers the game is checked for memory errors here too, but
    // not for leaks: SDL unloads the X and GL client libraries before the leak
    // check runs, so their one-off allocations can no longer be told from
    // ours. The offscreen tests check our own code for leaks.
    if (const char* asan = std::getenv("ASAN_OPTIONS")) environment.push_back(std::string("ASAN_OPTIONS=") + asan + ":detect_leaks=0");
    const auto started = std::chrono::steady_clock::now();
    desktop::Child game = desktop::Child::start(
        {binary_.string(), "--data-dir", (folder_ / "data").string(), "--report", report.string()}, environment,
        (folder_ / "game.log").string());
    const auto window = x.findWindow("Payload Siege", 30s);
    ASSERT_TRUE(window) << "no game window appeared (see game.log)";
    say("window " + *window + " appeared");

    ASSERT_EQ(x.xdotool({"windowactivate", "--sync", *window}).exitCode, 0);
    auto geometry = x.geometry(*window);
    ASSERT_TRUE(geometry);
    say("focused; the window is " + describe(*geometry));
    EXPECT_EQ(geometry->width, 1280);
    EXPECT_EQ(geometry->height, 720);

    // Started the way a player starts it: the loading bar, then the main
    // menu. Click its PLAY button (bottom centre) once it shows.
    const Rect playButton{geometry->x + geometry->width / 2 - 60, geometry->y + geometry->height * 77 / 100, 120, 30};
    const auto isPlayGreen = [](int r, int g, int b) { return g > 140 && g > r + 60 && g > b + 60; };
    Image menu;
    const auto menuBy = std::chrono::steady_clock::now() + 40s;
    do {
        std::this_thread::sleep_for(500ms);
        menu = x.screenshot("0-main-menu.png");
    } while (!menu.empty() && menu.count(playButton, isPlayGreen) < 1500 && std::chrono::steady_clock::now() < menuBy);
    const int playPixels = menu.count(playButton, isPlayGreen);
    say("main menu: PLAY button pixels " + std::to_string(playPixels));
    ASSERT_GT(playPixels, 1500) << "the main menu did not show its play button";
    x.xdotool({"mousemove", std::to_string(playButton.x + 60), std::to_string(playButton.y + 15)});
    x.xdotool({"click", "1"});
    say("clicked PLAY");
    // The first frames can take a while on a busy machine with a software GL.
    Image before;
    const auto firstPictureBy = std::chrono::steady_clock::now() + 30s;
    do {
        std::this_thread::sleep_for(500ms);
        before = x.screenshot("1-start.png");
    } while (!before.empty() && heroPixels(before, *geometry) <= 200 && std::chrono::steady_clock::now() < firstPictureBy);
    ASSERT_FALSE(before.empty());
    std::this_thread::sleep_for(500ms);
    before = x.screenshot("1-start.png");
    const int heroAtStart = heroPixels(before, *geometry);
    say("hero pixels in the middle at start: " + std::to_string(heroAtStart));
    EXPECT_GT(heroAtStart, 200) << "the hero is not where the camera should keep it";

    // Hold W for a second: the hero walks and the camera follows, so the
    // world slides under a hero that stays in the middle.
    x.xdotool({"keydown", "w"});
    std::this_thread::sleep_for(1s);
    x.xdotool({"keyup", "w"});
    std::this_thread::sleep_for(300ms);
    const Image walked = x.screenshot("2-after-w.png");
    const double walkedChange = walked.changedShare(before, *geometry);
    say("held W for 1 s: " + std::to_string(static_cast<int>(walkedChange * 100)) + "% of the window changed, hero pixels " +
        std::to_string(heroPixels(walked, *geometry)));
    EXPECT_GT(walkedChange, 0.10);
    // Raiders walk about the hero and can stand in front of it: a part of it is enough.
    EXPECT_GT(heroPixels(walked, *geometry), 60);

    // Drag the on-screen stick to the right and hold it.
    const int pressX = geometry->x + 220, pressY = geometry->y + geometry->height - 200;
    x.xdotool({"mousemove", std::to_string(pressX), std::to_string(pressY)});
    x.xdotool({"mousedown", "1"});
    for (int dx = 10; dx <= 90; dx += 10) {
        x.xdotool({"mousemove", std::to_string(pressX + dx), std::to_string(pressY)});
        std::this_thread::sleep_for(30ms);
    }
    std::this_thread::sleep_for(1s);
    const Image dragging = x.screenshot("3-dragging.png");
    x.xdotool({"mouseup", "1"});
    const double dragChange = dragging.changedShare(walked, *geometry);
    say("dragged the stick 90 px right for 1 s: " + std::to_string(static_cast<int>(dragChange * 100)) +
        "% of the window changed");
    EXPECT_GT(dragChange, 0.10);

    // F11 and back.
    x.xdotool({"key", "F11"});
    std::this_thread::sleep_for(1200ms);
    const auto full = x.geometry(*window);
    ASSERT_TRUE(full);
    say("F11: the window is " + describe(*full));
    EXPECT_EQ(full->width, screen.width);
    EXPECT_EQ(full->height, screen.height);
    const Image fullShot = x.screenshot("4-full-screen.png");
    EXPECT_GT(panelPixelsTopRight(fullShot, *full), 1500) << "the HUD's counter is not in the top right corner";
    x.xdotool({"key", "F11"});
    std::this_thread::sleep_for(1200ms);
    geometry = x.geometry(*window);
    ASSERT_TRUE(geometry);
    say("F11 again: the window is " + describe(*geometry));
    EXPECT_EQ(geometry->width, 1280);
    EXPECT_EQ(geometry->height, 720);

    // Minimise for three seconds: no game time passes meanwhile.
    const auto minimisedAt = std::chrono::steady_clock::now();
    ASSERT_EQ(x.xdotool({"windowminimize", "--sync", *window}).exitCode, 0);
    std::this_thread::sleep_for(3s);
    ASSERT_EQ(x.xdotool({"windowactivate", "--sync", *window}).exitCode, 0);
    const double minimisedSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - minimisedAt).count();
    std::this_thread::sleep_for(800ms);
    say("minimised for " + std::to_string(minimisedSeconds) + " s, then restored");
    ASSERT_TRUE(game.running()) << "the game ended while minimised";

    // A smaller window: the HUD moves with its corner.
    ASSERT_EQ(x.xdotool({"windowsize", "--sync", *window, "900", "600"}).exitCode, 0);
    std::this_thread::sleep_for(1s);
    geometry = x.geometry(*window);
    ASSERT_TRUE(geometry);
    const Image small = x.screenshot("5-resized.png");
    const int panelInside = panelPixelsTopRight(small, *geometry);
    const int panelOutside = panelPixelsRightOfWindow(small, *geometry);
    say("resized to " + describe(*geometry) + ": HUD panel pixels inside the top right " + std::to_string(panelInside) +
        ", past the right edge " + std::to_string(panelOutside));
    EXPECT_EQ(geometry->width, 900);
    EXPECT_EQ(geometry->height, 600);
    // World 1's two counter pills (how much of them the world behind them
    // shares the grey of depends on where the hero stands).
    EXPECT_GT(panelInside, 600);
    EXPECT_EQ(panelOutside, 0);
    EXPECT_GT(heroPixels(small, *geometry), 40);

    // Esc opens the settings (the world pauses under them); click the music
    // switch off, then close the window: the game quits at once.
    x.xdotool({"key", "Escape"});
    std::this_thread::sleep_for(1s);
    const Image settings = x.screenshot("6-settings.png");
    const Rect middle{geometry->x + geometry->width / 2 - 40, geometry->y + geometry->height / 2 - 40, 80, 80};
    const int panelPixels = settings.count(middle, [](int r, int g, int b) { return std::abs(r - 36) < 10 && std::abs(g - 48) < 10 && std::abs(b - 73) < 10; });
    say("Esc: settings panel pixels in the middle " + std::to_string(panelPixels));
    EXPECT_GT(panelPixels, 3000);
    const double uiScale = std::sqrt(geometry->width / 1080.0 * geometry->height / 1920.0);
    const int switchX = geometry->x + geometry->width / 2 + static_cast<int>(235 * uiScale);
    const int switchY = geometry->y + geometry->height / 2 - static_cast<int>(200 * uiScale);
    x.xdotool({"mousemove", std::to_string(switchX), std::to_string(switchY)});
    x.xdotool({"click", "1"});
    std::this_thread::sleep_for(800ms);
    say("clicked the music switch at " + std::to_string(switchX) + "," + std::to_string(switchY));
    x.screenshot("7-music-off.png");
    x.xdotool({"key", "alt+F4"});
    const auto exitCode = game.waitExit(10s);
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_TRUE(exitCode) << "the game did not quit when its window was closed";
    say("window closed: the game quit with exit code " + std::to_string(*exitCode) + " after " + std::to_string(wallSeconds) +
        " s");
    EXPECT_EQ(*exitCode, 0);
    {
        std::ifstream saved(folder_ / "data" / "preference.dat", std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
        const std::optional<PreferenceData> prefs = save::decode<PreferenceData>(bytes);
        ASSERT_TRUE(prefs) << "no readable preference.dat";
        say(std::string("saved settings: music ") + (prefs->isBgmOn ? "on" : "off") + ", sound " + (prefs->isSfxOn ? "on" : "off"));
        EXPECT_FALSE(prefs->isBgmOn) << "the music switch was saved off";
        EXPECT_TRUE(prefs->isSfxOn);
    }

    ASSERT_TRUE(fs::exists(report));
    std::ifstream in(report);
    const nlohmann::json written = nlohmann::json::parse(in);
    const double gameSeconds = written.at("gameSeconds");
    say("report: scene " + written.at("scene").dump() + ", " + written.at("frames").dump() + " frames, " +
        std::to_string(gameSeconds) + " s of game time");
    EXPECT_EQ(written.at("scene"), 3) << "world 1";
    EXPECT_EQ(written.at("overlays"), nlohmann::json::array({"Settings"})) << "the settings were open at the end";
    EXPECT_GT(written.at("frames").get<std::int64_t>(), 30);
    EXPECT_GT(gameSeconds, 2.0);
    // The three seconds away are not game time (half a second of slack for the focus round trip).
    EXPECT_LT(gameSeconds, wallSeconds - minimisedSeconds + 0.5);
}

}  // namespace
