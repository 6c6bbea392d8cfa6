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
bool coinYellow(std::array<int, 3> p) { return p[0] > 190 && p[1] > 180 && p[2] < 110; }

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

// A run started the way a player starts it: scene 0 hands over to the
// loading scene, whose bar rises, and then to the main menu.
TEST_F(ScreenshotTest, WritesTheLoadingBarAndThenTheMainMenuAsPngs) {
    const auto near = [](int r, int g, int b) {
        return [=](auto p) { return std::abs(p[0] - r) < 12 && std::abs(p[1] - g) < 12 && std::abs(p[2] - b) < 12; };
    };
    const AppOptions loading = options("loading.png", 75);
    ASSERT_EQ(runGame(loading), 0);
    const Png bar = readPng(*loading.screenshot);
    ASSERT_EQ(bar.width, 1280);
    ASSERT_EQ(bar.height, 720);
    // The title plate in the middle with its yellow name, the bar low down
    // with its yellow fill part way along.
    EXPECT_GT(bar.count(0.36f, 0.24f, 0.64f, 0.42f, coinYellow), 1500);
    EXPECT_GT(bar.count(0.38f, 0.81f, 0.62f, 0.86f, near(42, 49, 66)), 1000) << "the bar's track";
    EXPECT_GT(bar.count(0.38f, 0.81f, 0.62f, 0.86f, coinYellow), 200) << "the bar's fill";

    const AppOptions menu = options("menu.png", 200);
    ASSERT_EQ(runGame(menu), 0);
    const Png png = readPng(*menu.screenshot);
    // The play button bottom centre, the coin badge top left, the bottom bar's
    // raised battle section in the middle.
    EXPECT_GT(png.count(0.43f, 0.75f, 0.57f, 0.83f, near(63, 163, 77)), 5000) << "PLAY";
    EXPECT_GT(png.count(0.0f, 0.0f, 0.08f, 0.1f, coinYellow), 300) << "coins";
    EXPECT_GT(png.count(0.47f, 0.88f, 0.53f, 0.94f, whiteish), 300) << "the battle section's star";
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
    EXPECT_NE(a.rgba, c.rgba);  // the title grows in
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
    EXPECT_GT(png.count(0.3f, 0.3f, 0.7f, 0.7f, [](auto p) { return p[0] < 60 && p[1] < 60 && p[2] < 80; }), 20000)
        << "the loading scene's dark background";
}
