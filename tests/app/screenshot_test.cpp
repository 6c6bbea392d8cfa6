// --screenshot through the whole app under SDL_VIDEODRIVER=offscreen: the PNG
// it writes must show the start-up scene (checked by probes, not a golden).
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/run_loop.h"
#include "platform/window.h"
#include "support/png_image.h"


namespace {

struct Png {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    std::array<int, 3> at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // How many pixels of the box (fractions of the image) pass the test.
    int count(float x0, float y0, float x1, float y1, const std::function<bool(std::array<int, 3>)>& test) const {
        int n = 0;
        for (int y = static_cast<int>(y0 * static_cast<float>(height)); y < static_cast<int>(y1 * static_cast<float>(height)); ++y) {
            for (int x = static_cast<int>(x0 * static_cast<float>(width)); x < static_cast<int>(x1 * static_cast<float>(width)); ++x) {
                if (test(at(x, y))) ++n;
            }
        }
        return n;
    }
};

Png readPng(const std::filesystem::path& path) {
    test_support::PngImage image = test_support::readPng(path);
    Png png;
    png.width = image.width;
    png.height = image.height;
    png.rgba.assign(image.rgba.begin(), image.rgba.end());
    return png;
}

bool whiteish(std::array<int, 3> p) { return p[0] > 225 && p[1] > 225 && p[2] > 225; }
bool heroBlue(std::array<int, 3> p) { return p[2] > 120 && p[2] > p[0] + 60; }
bool coinYellow(std::array<int, 3> p) { return p[0] > 190 && p[1] > 180 && p[2] < 110; }
bool grassGreen(std::array<int, 3> p) { return p[1] > p[0] && p[1] > p[2] + 10 && p[1] > 90; }
bool darkPanel(std::array<int, 3> p) { return p[0] < 70 && p[1] < 75 && p[2] < 85; }

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Offscreen even when run by hand; ctest sets it too.
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Skip, rather than fail, where this machine cannot give a GL context.
        platform::WindowConfig probe;
        probe.width = 64;
        probe.height = 64;
        probe.msaaSamples = 0;
        std::string error;
        if (!platform::Window::open(probe, &error)) GTEST_SKIP() << "no GL context: " << error;
        folder_ = std::filesystem::temp_directory_path() / ("ps-shot-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }
    AppOptions options(const std::string& file, std::int64_t frames) const {
        AppOptions o;
        o.screenshot = (folder_ / file).string();
        o.frames = frames;
        o.dataDir = (folder_ / "data").string();
        return o;
    }
    std::filesystem::path folder_;
};

TEST_F(ScreenshotTest, WritesTheStartUpSceneAsAPng) {
    const AppOptions o = options("scene.png", 20);
    ASSERT_EQ(runGame(o), 0);
    const Png png = readPng(*o.screenshot);
    ASSERT_EQ(png.width, 1280);
    ASSERT_EQ(png.height, 720);

    // The lit field fills the middle of the picture...
    EXPECT_GT(png.count(0.3f, 0.3f, 0.7f, 0.7f, grassGreen), 20000);
    // ...with the blue hero stand-in at its centre (the camera follows it).
    EXPECT_GT(png.count(0.46f, 0.38f, 0.54f, 0.54f, heroBlue), 150);
    // Its health bar floats over it (bluish green, with a shield badge).
    EXPECT_GT(png.count(0.44f, 0.37f, 0.56f, 0.44f, [](auto p) { return p[0] < 60 && p[1] > 120 && p[2] > 80 && p[2] < 150; }), 200);
    // The title plate top left: a dark panel with white lettering on it.
    EXPECT_GT(png.count(0.02f, 0.03f, 0.28f, 0.12f, darkPanel), 3000);
    EXPECT_GT(png.count(0.07f, 0.04f, 0.28f, 0.12f, whiteish), 600);
    // The coin counter top right carries the yellow coin badge.
    EXPECT_GT(png.count(0.84f, 0.03f, 0.9f, 0.12f, coinYellow), 150);
    // The stick bottom left: a white knob.
    EXPECT_GT(png.count(0.1f, 0.7f, 0.17f, 0.83f, whiteish), 1500);
    // The controls hint along the bottom: light text on its strip.
    EXPECT_GT(png.count(0.33f, 0.91f, 0.9f, 0.97f, [](auto p) { return p[0] > 170 && p[1] > 170 && p[2] > 170; }), 400);
}

TEST_F(ScreenshotTest, FrameNIsTheSameOnEveryRunAndMovesOn) {
    // A capture runs on fixed frame times, so frame N never depends on the machine's speed.
    const AppOptions first = options("a.png", 12), again = options("b.png", 12), later = options("c.png", 40);
    ASSERT_EQ(runGame(first), 0);
    ASSERT_EQ(runGame(again), 0);
    ASSERT_EQ(runGame(later), 0);
    const Png a = readPng(*first.screenshot), b = readPng(*again.screenshot), c = readPng(*later.screenshot);
    ASSERT_FALSE(a.rgba.empty());
    EXPECT_EQ(a.rgba, b.rgba);
    EXPECT_NE(a.rgba, c.rgba);  // coins spin and raiders roam
}

TEST_F(ScreenshotTest, AnUnwritableFileFailsWithExitCodeOne) {
    AppOptions o = options("no-such-folder/shot.png", 2);
    EXPECT_EQ(runGame(o), 1);
    EXPECT_FALSE(std::filesystem::exists(*o.screenshot));
}

}  // namespace

namespace {

// Without any display a capture cannot be made: it says so and fails,
// rather than running headless and writing nothing.
TEST(ScreenshotWithoutDisplay, FailsWithExitCodeOne) {
    struct SavedVariable {
        const char* name;
        std::optional<std::string> value;
    };
    std::vector<SavedVariable> saved;
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
        ::unsetenv(name);
    }
    const auto file = std::filesystem::temp_directory_path() / ("ps-nodisplay-" + std::to_string(::getpid()) + ".png");
    AppOptions o;
    o.screenshot = file.string();
    o.frames = 1;
    o.dataDir = (std::filesystem::temp_directory_path() / ("ps-nodisplay-data-" + std::to_string(::getpid()))).string();
    const int code = runGame(o);
    for (const SavedVariable& s : saved) {
        if (s.value) ::setenv(s.name, s.value->c_str(), 1);
    }
    std::error_code ec;
    std::filesystem::remove_all(*o.dataDir, ec);
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace

// --stats beside a capture: the file has the run's figures, and a fixed
// render scale is the one the picture was drawn at.
TEST_F(ScreenshotTest, WritesTheRunsStatisticsAtTheRenderScaleAsked) {
    AppOptions o = options("scaled.png", 12);
    o.statsFile = (folder_ / "stats.json").string();
    o.renderScale = 0.5f;
    ASSERT_EQ(runGame(o), 0);
    std::ifstream in(*o.statsFile);
    ASSERT_TRUE(in) << "no statistics file";
    const auto j = nlohmann::json::parse(in);
    EXPECT_EQ(j["mode"], "screenshot");
    EXPECT_EQ(j["frames"], 11) << "the captured frame is not presented, so not counted";
    EXPECT_EQ(j["renderScale"], 0.5);
    EXPECT_FALSE(j["renderScaleAutomatic"].get<bool>());
    EXPECT_GT(j["frameMs"]["p50"].get<double>(), 0.0);
    EXPECT_GT(j["drawCallsPerFrame"].get<double>(), 1.0);
    EXPECT_GT(j["memoryMB"]["residentPeak"].get<double>(), 0.0);
    // The interface stays at full resolution over the scaled scene.
    const Png png = readPng(*o.screenshot);
    EXPECT_EQ(png.width, 1280);
    EXPECT_GT(png.count(0.1f, 0.7f, 0.17f, 0.83f, whiteish), 1500) << "the stick's knob";
}
