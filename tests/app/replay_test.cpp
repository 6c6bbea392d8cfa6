// Replays: a recorded run played back gives the same run (the state's
// fingerprint at each zone won and at the end), the same inputs and seed
// give the same report, and a recording made with other data or from other
// saves is refused before anything runs.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "headless_run_support.h"
#include "scripted_run_support.h"

namespace {

namespace fs = std::filesystem;

class ReplayTest : public apptest::HeadlessRunTest {
protected:
    ReplayTest() : HeadlessRunTest("replay") {}
    void freshSaves() {
        fs::remove_all(dataFolder());
        fs::create_directories(dataFolder());
        if (tutorialFinished_) testsupport::storeTutorialFinished(dataFolder());
    }
    // World 1's first zone won under a scripted stick (the camp's coins, the
    // attack pad, the generator, the base from under its dome).
    AppOptions zoneOneRun() {
        const fs::path script = folder_ / "zone1.jsonl";
        const std::int64_t atBase = scripted_run::writeRoute(
            script, {0.0f, -5.0f}, {{-3, -2, 0}, {7, 12, 0}, {0, 10.5f, 3}, {8.5f, 25, 3}, {7.0f, 28.5f, 0}});
        AppOptions o;
        o.scene = 3;
        o.seed = 11;
        o.frames = atBase + 60 * 35;
        o.inputFile = script.string();
        return o;
    }
    static nlohmann::json withoutClock(nlohmann::json report) {
        report.erase("chests");  // counted down from the wall clock
        return report;
    }
    // The names and sizes of the files in `folder`, sorted.
    static std::vector<std::string> filesIn(const fs::path& folder) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(folder))
            out.push_back(e.path().filename().string() + " " + std::to_string(e.is_regular_file() ? e.file_size() : 0));
        std::sort(out.begin(), out.end());
        return out;
    }
    const fs::path recording_ = folder_ / "run.jsonl";
};

TEST_F(ReplayTest, TheSameInputsGiveTheSameRunAndARecordingReplaysToTheSameHashes) {
    AppOptions recorded = zoneOneRun();
    recorded.recordFile = recording_.string();
    const nlohmann::json first = runWithReport(recorded);
    ASSERT_EQ(first.at("area").at("lastUnlocked"), 1) << "the script wins zone 1";
    const nlohmann::json& hashes = first.at("stateHashes");
    ASSERT_EQ(hashes.size(), 1u) << hashes;
    EXPECT_EQ(hashes[0].at("world"), 1);
    EXPECT_EQ(hashes[0].at("zone"), 1);
    EXPECT_EQ(first.at("dataVersion").get<std::string>().size(), 16u);
    EXPECT_NE(hashes[0].at("hash"), first.at("stateHash"));

    freshSaves();
    const nlohmann::json again = runWithReport(zoneOneRun());
    EXPECT_EQ(withoutClock(again), withoutClock(first));

    freshSaves();
    AppOptions replay;
    replay.replayFile = recording_.string();
    replay.frames = recorded.frames;
    const nlohmann::json replayed = runWithReport(replay);
    EXPECT_EQ(replayed.at("scene"), 3) << "the recording gives the first scene";
    EXPECT_EQ(replayed.at("stateHashes"), first.at("stateHashes"));
    EXPECT_EQ(replayed.at("stateHash"), first.at("stateHash"));
    EXPECT_EQ(withoutClock(replayed), withoutClock(first));
}

TEST_F(ReplayTest, ARecordingMadeWithOtherDataOrFromOtherSavesIsRefusedBeforeItRuns) {
    AppOptions recorded;
    recorded.scene = 3;
    recorded.frames = 30;
    recorded.recordFile = recording_.string();
    runWithReport(recorded);
    std::ifstream in(recording_);
    std::string header;
    std::getline(in, header);
    std::stringstream body;
    body << in.rdbuf();

    // The saves the short run left are not those it started from.
    AppOptions replay;
    replay.headless = true;
    replay.replayFile = recording_.string();
    replay.frames = 30;
    EXPECT_EQ(runHeadless(replay).exitCode, 2);

    // Other data: refused, and nothing is written to the (fresh) folder.
    freshSaves();
    const std::vector<std::string> freshFiles = filesIn(dataFolder());
    nlohmann::json h = nlohmann::json::parse(header);
    h["dataVersion"] = "0123456789abcdef";
    const fs::path stale = folder_ / "stale.jsonl";
    std::ofstream(stale) << h.dump() << '\n' << body.str();
    replay.replayFile = stale.string();
    EXPECT_EQ(runHeadless(replay).exitCode, 2);
    EXPECT_EQ(filesIn(dataFolder()), freshFiles);

    // A hand-written script is no recording.
    const fs::path script = folder_ / "script.jsonl";
    std::ofstream(script) << body.str();
    replay.replayFile = script.string();
    EXPECT_EQ(runHeadless(replay).exitCode, 2);
    EXPECT_EQ(filesIn(dataFolder()), freshFiles);

    // The untouched recording plays into a fresh folder.
    replay.replayFile = recording_.string();
    EXPECT_EQ(runHeadless(replay).exitCode, 0);
}

// A person's hands in the window: a drag on the on-screen stick (pressed,
// moved, held, lifted) on a window's real frames. The window of a recorded
// run steps fixed frames, so its recording replays headless, laid out on the
// recorded screen, to the same state.
TEST_F(ReplayTest, AWindowRunWithADragOnTheStickReplaysHeadlessToTheSameState) {
    const fs::path drag = folder_ / "drag.jsonl";
    std::ofstream(drag) << R"({"frame":60,"press":[200,1600]})" "\n" R"({"frame":62,"press":[260,1500]})" "\n"
                        << R"({"frame":64,"press":[300,1450]})" "\n" R"({"frame":200,"lift":[300,1450]})" "\n";
    AppOptions window;
    window.scene = 3;
    window.frames = 260;
    window.windowSize = glm::ivec2(640, 360);
    window.inputFile = drag.string();
    window.recordFile = recording_.string();
    window.dataDir = dataFolder().string();
    window.report = (folder_ / "window.json").string();
    ASSERT_EQ(runWindowed(window), 0);
    engine::resetStatics();
    std::ifstream in(*window.report);
    const nlohmann::json walked = nlohmann::json::parse(in);
    EXPECT_GT(walked.at("hero").at("position")[0].get<double>(), 1.0) << "the drag walked the hero";

    freshSaves();
    AppOptions replay;
    replay.replayFile = recording_.string();
    replay.frames = window.frames;
    const nlohmann::json replayed = runWithReport(replay);
    EXPECT_EQ(replayed.at("stateHash"), walked.at("stateHash"));
    EXPECT_EQ(replayed.at("hero").at("position"), walked.at("hero").at("position"));
}

}  // namespace
