/*
 * Checks how command lines become options, and when parsing asks the program to stop instead. An
 * unset exit code means the run may go on; a set one is 0 for help and 2 for a line that is
 * refused, with a message for the user. Most cases go through a small helper that supplies the
 * program name, while the help cases call the parser directly to pass their own source of scene
 * names.
 */
#include <gtest/gtest.h>

#include "app/options.h"
#include "app/scene_list.h"

namespace {

// Puts the program name in front, where argv[0] would be, so a test lists only the arguments after
// it.
ParsedOptions parse(std::vector<std::string> args) {
    args.insert(args.begin(), "payload-siege");
    return parseOptions(args);
}

}  // namespace

TEST(Options, GoodCommandLinesAreRead) {
    const auto p = parse({"--headless", "--frames", "600", "--seed", "7", "--scene", "0", "--data-dir", "/tmp/x"});
    ASSERT_FALSE(p.exitCode) << p.message;
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.frames, 600);
    EXPECT_EQ(p.options.seed, 7u);
    EXPECT_EQ(p.options.scene, 0);
    EXPECT_EQ(p.options.dataDir, "/tmp/x");
    EXPECT_FALSE(parse({}).exitCode);
    EXPECT_FALSE(p.options.screenshot);

    const auto shot = parse({"--screenshot", "out.png", "--frames", "30"});
    ASSERT_FALSE(shot.exitCode) << shot.message;
    EXPECT_EQ(shot.options.screenshot, "out.png");
    EXPECT_EQ(shot.options.frames, 30);
    EXPECT_FALSE(shot.options.headless);
}

TEST(Options, RenderScaleAndStatsFile) {
    EXPECT_FALSE(parse({}).options.renderScale) << "unset: the saved setting decides";
    // "auto" is read as the number 0, which no fixed scale can be: 0.2 is already refused below.
    EXPECT_EQ(parse({"--render-scale", "auto"}).options.renderScale, 0.0f);
    EXPECT_EQ(parse({"--render-scale", "0.5"}).options.renderScale, 0.5f);
    EXPECT_EQ(parse({"--render-scale", "1"}).options.renderScale, 1.0f);
    EXPECT_EQ(parse({"--headless", "--stats", "run.json"}).options.statsFile, "run.json");
}

TEST(Options, HelpListsOnlyTheScenesOfThisBuild) {
    // The callback supplies a fixed scene list, so the help text can be checked without reading
    // asset files.
    const auto p = parseOptions({"payload-siege", "--help"}, [] { return std::string("0 Bootstrap, 3 World1"); });
    ASSERT_EQ(p.exitCode, 0);
    EXPECT_NE(p.message.find("0 Bootstrap, 3 World1"), std::string::npos) << p.message;
    EXPECT_EQ(p.message.find("main menu"), std::string::npos) << "no scene that is not there";
    // The real folder: what it holds, read from the files.
    const std::string real = describeSceneFiles(PS_SOURCE_ASSET_DIR);
    EXPECT_NE(real.find("0 Bootstrap"), std::string::npos) << real;
    EXPECT_NE(real.find("3 World1"), std::string::npos) << real;
    EXPECT_EQ(describeSceneFiles("/nonexistent-assets"), "");
    // Without help nobody reads the files.
    bool asked = false;
    parseOptions({"payload-siege", "--scene", "3"}, [&] { asked = true; return std::string(); });
    EXPECT_FALSE(asked);
}

TEST(Options, HelpExitsCleanly) {
    const auto p = parse({"--help"});
    // Tests that a code is present, not its value, so a held 0 passes; the next line may then
    // dereference it.
    ASSERT_TRUE(p.exitCode);
    EXPECT_EQ(*p.exitCode, 0);
    EXPECT_NE(p.message.find("--frames"), std::string::npos);
}

TEST(Options, BadCommandLinesExitWithTwoAndAMessage) {
    // Each entry must fail on its own. The numeric ones sit outside the accepted values: frames 0
    // is refused although scene 0 is fine, and 0.5x fails for its trailing letter where 0.5 is
    // read.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames", "x"}, {"--frames", "0"}, {"--frames", "-5"}, {"--frames"},
        {"--seed", "-3"},  {"--seed", "abc"}, {"--scene", "9"},   {"--scene", "-1"},
        {"--bogus"},       {"--data-dir", ""}, {"stray"},
        {"--screenshot", "x.png"},  // which frame?
        {"--screenshot", "x.png", "--frames", "3", "--headless"},  // headless draws nothing
        {"--screenshot", "", "--frames", "3"},
        {"--screenshot"},
        {"--render-scale", "0.2"}, {"--render-scale", "1.5"}, {"--render-scale", "fast"}, {"--render-scale", "0.5x"},
        {"--stats", ""},
    };
    for (const auto& args : bad) {
        const auto p = parse(args);
        // Stops at the first line wrongly accepted, since there would be no code to dereference.
        ASSERT_TRUE(p.exitCode) << args[0];
        EXPECT_EQ(*p.exitCode, 2) << args[0];
        EXPECT_FALSE(p.message.empty()) << args[0];
    }
}
