// The installed inspector, run as players and developers run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "../../game/core/save_test_support.h"
#include "game/core/save/save_json.h"

namespace {

using namespace save_test;
namespace fs = std::filesystem;

const std::string kTool = std::string(PS_BINARY_DIR) + "/tools/savetool/savetool";

// An exit code of -1 means the pipe could not be opened or the tool did not exit normally, for
// example when a signal ended it.
struct ToolRun {
    int exitCode = -1;
    std::string out;
};

// The arguments go through a shell unquoted, so paths in them must not contain spaces. Error
// output is merged into the captured text, which lets tests look for messages there. Reading to
// the end before closing the pipe keeps the tool from being cut off while it still writes.
ToolRun run(const std::string& args) {
    ToolRun r;
    FILE* pipe = ::popen((kTool + " " + args + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return r;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) r.out.append(buffer, n);
    const int status = ::pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class Savetool : public testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kTool)) GTEST_SKIP() << "savetool not built";
        // The process id keeps test programs running at the same time apart; tests within one
        // process share the name, so each must remove the folder afterwards.
        dir = fs::temp_directory_path() / ("ps-savetool-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(Savetool, DumpPrintsTheFixtureJsonAndWriteReproducesTheRecord) {
    const ToolRun dumped = run(kFixtureDir + "building-3.dat");
    EXPECT_NE(dumped.exitCode, 0);  // no subcommand
    const ToolRun d = run("dump " + kFixtureDir + "building-3.dat");
    ASSERT_EQ(d.exitCode, 0) << d.out;
    // Comparing parsed values makes whitespace and key order irrelevant.
    EXPECT_EQ(nlohmann::json::parse(d.out), readJson(kFixtureDir + "building-3.json"));

    const std::string out = (dir / "buildingData.dat").string();
    const ToolRun w = run("write " + kFixtureDir + "building-3.json " + out);
    ASSERT_EQ(w.exitCode, 0) << w.out;
    // The written file must match the game's own encoder byte for byte.
    EXPECT_EQ(readBytes(out), save::encodeAny(save::fromJson(readJson(kFixtureDir + "building-3.json"))));
}

TEST_F(Savetool, CheckNamesSoundDamagedAndMissingFiles) {
    fs::copy_file(kFixtureDir + "economy-default.dat", dir / "economy.dat");
    fs::copy_file(kFixtureDir + "economy-default.dat", dir / "playerdata.dat");  // the wrong record
    const ToolRun c = run("check " + dir.string());
    EXPECT_EQ(c.exitCode, 1);
    EXPECT_NE(c.out.find("economy.dat: sound"), std::string::npos) << c.out;
    EXPECT_NE(c.out.find("playerdata.dat: damaged"), std::string::npos) << c.out;
    // This file was never put in the folder, so the tool must look for expected names, not just
    // list what it finds.
    EXPECT_NE(c.out.find("preference.dat: missing"), std::string::npos) << c.out;
}

TEST_F(Savetool, BadInputGetsAClearMessageAndFailure) {
    // Valid JSON with text where a number belongs, so it passes parsing and fails on the field.
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // the tool runs.
    std::ofstream(dir / "bad.json") << R"({"class": "EconomyData", "fields": {"coinCount": "lots"}})";
    std::ofstream(dir / "broken.json") << "{ not json";
    std::ofstream(dir / "noise.dat") << "noise";
    const struct { std::string args, mentions; } cases[] = {
        {"write " + (dir / "bad.json").string() + " " + (dir / "x.dat").string(), "EconomyData.coinCount"},
        {"write " + (dir / "broken.json").string() + " " + (dir / "x.dat").string(), "not valid JSON"},
        {"dump " + (dir / "noise.dat").string(), "not a readable save file"},
        {"dump " + (dir / "absent.dat").string(), "cannot read"},
        {"check " + (dir / "absent").string(), "not a folder"},
    };
    for (const auto& c : cases) {
        const ToolRun r = run(c.args);
        EXPECT_NE(r.exitCode, 0) << c.args;
        EXPECT_NE(r.out.find(c.mentions), std::string::npos) << c.args << ": " << r.out;
    }
    // Both failed writes were aimed at this path, and neither may leave a file behind.
    EXPECT_FALSE(fs::exists(dir / "x.dat"));
}

TEST_F(Savetool, GameDumpAndCheckAgreeOnIllFormedText) {
    // A name with a stray byte, an overlong form and a surrogate: dump must not
    // abort on it, and shows what the game loads.
    PlayerData player;
    player.playerName = std::string("P\xC3(\xC0\xAF\xED\xA0\x80");
    const std::string file = (dir / "playerdata.dat").string();
    std::ofstream(file, std::ios::binary) << std::string(reinterpret_cast<const char*>(save::encode(player).data()),
                                                        save::encode(player).size());
    const auto loaded = save::decode<PlayerData>(readBytes(file));
    ASSERT_TRUE(loaded);
    const std::string r = "\xEF\xBF\xBD";
    // Each bad byte becomes one replacement character: one for C3, then the bracket survives, then
    // five for C0, AF, ED, A0 and 80.
    EXPECT_EQ(loaded->playerName, "P" + r + "(" + r + r + r + r + r);
    const ToolRun d = run("dump " + file);
    ASSERT_EQ(d.exitCode, 0) << d.out;
    EXPECT_EQ(nlohmann::json::parse(d.out)["fields"]["playerName"], loaded->playerName.str());
    // Only the line for this record is checked, since the folder holds no other save files.
    const ToolRun c = run("check " + dir.string());
    EXPECT_NE(c.out.find("playerdata.dat: sound"), std::string::npos) << c.out;
}

}  // namespace
