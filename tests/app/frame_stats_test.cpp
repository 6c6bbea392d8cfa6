/*
 * Feeds hand-made frame samples into the statistics and the overlay and checks the figures that
 * come out, so that each expected value can be worked out on paper. Times go in as seconds and
 * come out mostly as milliseconds. The allocation figures and the busiest second leave out the
 * first kWarmUpFrames, which is why their tests add that many frames first. Other checks read the
 * figures back from the JSON and from the overlay's text.
 */
#include "app/frame_stats.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/stats_overlay.h"

namespace {

FrameSample sample(double sim, double draw, double wait, double frame, int drawCalls = 0, std::uint64_t allocations = 0) {
    FrameSample s;
    s.simulationSeconds = sim;
    s.drawSeconds = draw;
    s.waitSeconds = wait;
    s.frameSeconds = frame;
    s.drawCalls = drawCalls;
    s.allocations = allocations;
    return s;
}

FrameSample allocating(std::uint64_t allocations) { return sample(0, 0, 0, 0, 0, allocations); }

}  // namespace

TEST(FrameStats, PercentilesComeFromTheWholeRun) {
    DurationHistogram h;
    // 90 frames of 10 ms, 9 of 30 ms, one of 100 ms.
    for (int i = 0; i < 90; ++i) h.add(0.010);
    for (int i = 0; i < 9; ++i) h.add(0.030);
    h.add(0.100);
    // Of the 100 samples, ranks 1 to 90 are 10 ms, 91 to 99 are 30 ms and the last is the slowest.
    // A percentile may be off by 0.11 ms; the mean, 1270 / 100 = 12.7 ms, may not.
    EXPECT_NEAR(h.percentileMs(0.5), 10.0, 0.11);
    EXPECT_NEAR(h.percentileMs(0.9), 10.0, 0.11);
    EXPECT_NEAR(h.percentileMs(0.95), 30.0, 0.11);
    EXPECT_NEAR(h.percentileMs(1.0), 100.0, 0.11);
    EXPECT_NEAR(h.meanMs(), (900.0 + 270.0 + 100.0) / 100.0, 1e-9);
    // Longer than the histogram reaches: still counted, and the maximum is exact.
    h.add(5.0);
    EXPECT_EQ(h.maxMs(), 5000.0);
    EXPECT_EQ(h.percentileMs(1.0), 5000.0);
    EXPECT_EQ(DurationHistogram{}.percentileMs(0.5), 0.0);
}

TEST(FrameStats, StartUpFramesStayOutOfTheAllocationFigures) {
    FrameStats stats;
    for (std::uint64_t i = 0; i < FrameStats::kWarmUpFrames; ++i) stats.add(allocating(500));
    EXPECT_EQ(stats.warmAllocationsPerFrame(), 0.0);
    // One frame of ten allocates 7 times, so the average is 7 / 10 = 0.7.
    for (int i = 0; i < 10; ++i) stats.add(allocating(i == 3 ? 7u : 0u));
    EXPECT_DOUBLE_EQ(stats.warmAllocationsPerFrame(), 0.7);
    EXPECT_EQ(stats.warmAllocationsMax(), 7u);
}

// The busiest second is a whole block of a second's frames after the
// warm-up, the one whose steps took longest together: one slow frame in a
// quiet second loses to a second of steadily heavier frames.
TEST(FrameStats, TheBusiestSecondIsTheHeaviestWholeSecondAfterTheWarmUp) {
    FrameStats stats;
    // At 0.5 s a step these would outweigh every later second if they were counted.
    for (std::uint64_t i = 0; i < FrameStats::kWarmUpFrames; ++i) stats.add(sample(0.5, 0, 0, 0.5));  // loading
    // Frame 7 carries the spike and the other 59 take `each`: 59 * 0.001 + 0.030 = 0.089 s.
    // Exactly one block is added, so the calls stay in step with the blocks.
    auto second = [&](double each, double spike, std::uint64_t allocations) {
        for (std::uint64_t i = 0; i < FrameStats::kFramesPerBlock; ++i)
            stats.add(sample(i == 7 ? spike : each, 0, 0, 0, 0, i == 0 ? allocations : 0));
    };
    second(0.001, 0.030, 0);  // 0.089 s in all
    second(0.002, 0.002, 0);
    second(0.003, 0.004, 6);  // 0.181 s: the busiest
    // A lighter second at the end must not replace the busiest one.
    second(0.001, 0.001, 0);
    const FrameStats::Block& b = stats.busiestBlock();
    // Frames are numbered from 1, hence the + 1 after the warm-up and two blocks.
    EXPECT_EQ(b.firstFrame, FrameStats::kWarmUpFrames + 2 * FrameStats::kFramesPerBlock + 1);
    EXPECT_NEAR(b.simulationSeconds, 0.181, 1e-9);
    // frameSeconds is 0 in these samples, so the longest frame is judged by its simulation time.
    EXPECT_NEAR(b.longestFrameSeconds, 0.004, 1e-12);
    EXPECT_EQ(b.allocations, 6u);
    const auto j = nlohmann::json::parse(statsJson(stats, StatsContext{}));
    EXPECT_NEAR(j["busiestSecond"]["simulationMsPerFrame"].get<double>(), 181.0 / 60.0, 1e-9);
    EXPECT_NEAR(j["busiestSecond"]["allocationsPerFrame"].get<double>(), 0.1, 1e-9);
}

TEST(FrameStats, TheFileHoldsTheFiguresTheReadmeQuotes) {
    FrameStats stats;
    for (int i = 0; i < 200; ++i) stats.add(sample(0.002, 0.005, 0.001, 0.016, 9));
    stats.noteMemory(40u << 20, 6u << 20);
    StatsContext context;
    context.mode = "window";
    context.scene = 3;
    context.simulatedSeconds = 10.0;
    context.wallSeconds = 4.0;
    context.renderScale = 0.75f;
    const auto j = nlohmann::json::parse(statsJson(stats, context));
    EXPECT_EQ(j["frames"], 200);
    // 1 / 0.016 = 62.5 comes from the frame times; the wall time would give 200 / 4 = 50.
    EXPECT_NEAR(j["framesPerSecond"].get<double>(), 62.5, 0.01);
    EXPECT_NEAR(j["frameMs"]["p99"].get<double>(), 16.0, 0.11);
    EXPECT_NEAR(j["drawMs"]["mean"].get<double>(), 5.0, 1e-6);
    EXPECT_NEAR(j["gameTimePerWallTime"].get<double>(), 2.5, 1e-9);
    EXPECT_NEAR(j["drawCallsPerFrame"].get<double>(), 9.0, 1e-9);
    EXPECT_EQ(j["memoryMB"]["gameHeapPeak"], 40.0);
    EXPECT_EQ(j["memoryMB"]["gameGpuBuffersPeak"], 6.0);
    // The resident peak depends on the machine, so only its presence is checked.
    EXPECT_TRUE(j["memoryMB"].contains("residentPeak"));
    EXPECT_EQ(j["renderScale"], 0.75);
    StatsContext headless;
    headless.mode = "headless";
    EXPECT_FALSE(nlohmann::json::parse(statsJson(stats, headless)).contains("renderScale"));

    std::string error;
    EXPECT_FALSE(writeStatsFile("/nonexistent-folder/stats.json", stats, context, &error));
    EXPECT_NE(error.find("/nonexistent-folder/stats.json"), std::string::npos);
}

TEST(StatsOverlay, ShowsTheRecentFiguresAndRewritesItsTextInPlace) {
    StatsOverlay overlay;
    EXPECT_FALSE(overlay.visible());
    overlay.toggle();
    EXPECT_TRUE(overlay.visible());
    OverlayFigures f;
    f.mean = sample(0.001, 0.004, 0.0117, 1.0 / 60.0, 12);
    f.sceneWidth = 640;
    f.sceneHeight = 360;
    f.renderScale = 0.5f;
    f.renderScaleAutomatic = true;
    f.gameHeapBytes = 30u << 20;
    overlay.update(f, 1.0f);
    const std::string& text = overlay.text();
    for (const char* part : {"60 fps", "16.7 ms", "sim 1.0", "draw 4.0", "wait 11.7", "12 draw calls", "640x360", "auto 0.50", "heap 30 MB"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
    }
    // The longer draw call count must fit the buffer already held, so the address before and after
    // the update is compared.
    const char* storage = text.data();
    f.mean.drawCalls = 99999;
    overlay.update(f, 2.0f);
    EXPECT_EQ(overlay.text().data(), storage) << "the string keeps its buffer";
    EXPECT_NE(overlay.text().find("99999 draw calls"), std::string::npos);
}
