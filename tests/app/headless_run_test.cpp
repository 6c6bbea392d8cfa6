// Headless runs through the app's own runner: the same seed and frame count
// give the same state, whatever else ran in the process before.
#include <gtest/gtest.h>

#include "app/run_loop.h"
#include "engine/random.h"
#include "engine/statics.h"

namespace {

HeadlessRun run(std::optional<std::uint64_t> seed, std::int64_t frames) {
    AppOptions o;
    o.headless = true;
    o.seed = seed;
    o.frames = frames;
    HeadlessRun result = runHeadless(o);
    engine::resetStatics();
    return result;
}

TEST(HeadlessRun, SameSeedSameStateOtherSeedOtherState) {
    const HeadlessRun a = run(7, 600);
    EXPECT_EQ(a.exitCode, 0);
    EXPECT_EQ(a.frames, 600);
    EXPECT_NEAR(a.simulatedSeconds, 10.0, 1e-6);

    engine::gameplayRandom().nextU64();  // a stream left moved by earlier code must not matter
    EXPECT_EQ(run(7, 600).digest, a.digest);
    // The raiders pick their goals from the gameplay stream: another seed, another walk.
    EXPECT_NE(run(8, 600).digest, a.digest);
    EXPECT_NE(run(7, 601).digest, a.digest);
    // No --seed means the default seed, which is reproducible too.
    EXPECT_EQ(run(std::nullopt, 120).digest, run(std::nullopt, 120).digest);
}

TEST(HeadlessRun, UnknownSceneIsExitCodeTwo) {
    AppOptions o;
    o.headless = true;
    o.scene = 5;
    o.frames = 1;
    EXPECT_EQ(runHeadless(o).exitCode, 2);
    engine::resetStatics();
}

}  // namespace
