// --map FILE.png [--world N]: the option's command lines and the picture it writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/map_command.h"
#include "app/options.h"
#include "engine/static_reset.h"

namespace {

ParsedOptions parse(std::vector<std::string> args) {
    // The parser expects the program's name in front, as in argv. The list is taken by value, so
    // the caller's arguments stay as they were.
    args.insert(args.begin(), "payload-siege");
    return parseOptions(args);
}

// PNG stores its numbers with the highest byte first: 00 00 04 00 gives 1024. Each byte is widened
// before its shift, as a plain byte would become a signed int and could overflow at 24 bits. The
// caller makes sure that at + 3 is within the data.
std::uint32_t bigEndian(const std::vector<unsigned char>& bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) | (std::uint32_t{bytes[at + 2]} << 8) |
           std::uint32_t{bytes[at + 3]};
}

TEST(MapOption, CommandLines) {
    const auto plain = parse({"--map", "out.png"});
    // An empty exitCode means that the program should go on; a value means it should stop with
    // that code.
    ASSERT_FALSE(plain.exitCode) << plain.message;
    EXPECT_EQ(plain.options.mapFile, "out.png");
    EXPECT_EQ(plain.options.mapWorld, 1);
    const auto third = parse({"--map", "w3.png", "--world", "3"});
    ASSERT_FALSE(third.exitCode) << third.message;
    EXPECT_EQ(third.options.mapWorld, 3);
    EXPECT_FALSE(parse({}).options.mapFile);

    // In turn: a world without a map, worlds just below and above 1 to 4, an empty file name, and
    // no file name at all.
    const std::vector<std::vector<std::string>> bad = {
        {"--world", "2"}, {"--map", "x.png", "--world", "0"}, {"--map", "x.png", "--world", "5"},
        {"--map", ""},    {"--map"},
    };
    for (const auto& args : bad) {
        const auto p = parse(args);
        ASSERT_TRUE(p.exitCode) << args.back();
        EXPECT_EQ(*p.exitCode, 2) << args.back();
        EXPECT_FALSE(p.message.empty()) << args.back();
    }
}

TEST(MapOption, WritesThePictureOfEachWorldAndRefusesAWorldWithoutAScene) {
    engine::resetStatics();
    namespace fs = std::filesystem;
    const auto folder = fs::temp_directory_path() / ("ps-map-option-test-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);

    AppOptions options;
    for (int world = 1; world <= 4; ++world) {
        SCOPED_TRACE("world " + std::to_string(world));
        options.mapWorld = world;
        options.mapFile = (folder / ("world" + std::to_string(world) + ".png")).string();
        ASSERT_EQ(runMap(options), 0);
        std::ifstream in(*options.mapFile, std::ios::binary);
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The signature takes 8 bytes and the header chunk 25, so past this check the reads at 16
        // (width) and 20 (height) stay inside the data.
        ASSERT_GT(bytes.size(), 33u);
        EXPECT_EQ(bytes[1], 'P');
        EXPECT_EQ(bytes[2], 'N');
        EXPECT_EQ(bytes[3], 'G');
        // Tall enough for the whole chain at a readable scale, with room for the legend.
        EXPECT_GT(bigEndian(bytes, 20), 1000u);
        EXPECT_GT(bigEndian(bytes, 16), 500u);
    }

    // An asset folder whose scenes stop before world 4.
    const fs::path source(PS_SOURCE_ASSET_DIR);
    const fs::path assets = folder / "assets";
    fs::create_directories(assets / "scenes");
    for (const char* part : {"data", "templates", "animation"}) fs::create_directory_symlink(source / part, assets / part);
    // Links stand in for the real files, so one scene can be left out without touching the source
    // folder.
    for (const auto& entry : fs::directory_iterator(source / "scenes"))
        if (entry.path().filename() != "world4.json") fs::create_symlink(entry.path(), assets / "scenes" / entry.path().filename());
    options.assetDir = assets.string();
    // World 4 was drawn in the loop above with the usual assets, so the missing scene is what
    // makes the difference here.
    options.mapWorld = 4;
    options.mapFile = (folder / "missing.png").string();
    EXPECT_EQ(runMap(options), 1);
    // A refused map must not leave a file behind.
    EXPECT_FALSE(fs::exists(*options.mapFile));
    // This removes the links themselves and does not follow them, so the source assets stay.
    fs::remove_all(folder);
    engine::resetStatics();
}

}  // namespace
