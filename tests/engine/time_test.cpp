// The frame clock and the fixed-step accumulator.
#include <gtest/gtest.h>

#include "test_support.h"

using namespace enginetest;

namespace {

// One run of the fixed-step test: equal frames go in, a step count and a scaled time come out.
struct StepCase {
    double frameSeconds;
    int frames;
    float timeScale;
    int expectedSteps;
    double expectedScaledTime;
};

// GoogleTest finds this by argument lookup and uses it to print the parameter when a case fails.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.frames << " frames of " << c.frameSeconds << " s at scale " << c.timeScale;
}

class FixedSteps : public EngineTest, public ::testing::WithParamInterface<StepCase> {};

// Counts fixed steps and keeps the delta time seen inside the last one.
struct StepCounter : engine::ComponentOf<StepCounter> {
    int steps = 0;
    float dtInStep = 0.0f;
    void fixedUpdate() override {
        ++steps;
        // Inside a fixed step deltaTime() is the step length, 0.02 s, and not the length of the
        // frame.
        dtInStep = engine().time().deltaTime();
    }
};

TEST_P(FixedSteps, AccumulatorGivesTheExpectedNumberOfSteps) {
    const StepCase& tc = GetParam();
    eng->setClock(std::make_unique<engine::FixedFrameClock>(tc.frameSeconds));
    eng->time().setTimeScale(tc.timeScale);
    StepCounter& c = eng->createObject("c").addComponent<StepCounter>();
    eng->runFrames(tc.frames);
    EXPECT_EQ(c.steps, tc.expectedSteps);
    EXPECT_NEAR(eng->time().time(), tc.expectedScaledTime, 1e-6);
    EXPECT_EQ(eng->time().frameCount(), tc.frames);
    // At time scale 0 no step runs and dtInStep keeps its initial 0, so there is nothing to
    // compare.
    if (c.steps > 0) {
        EXPECT_FLOAT_EQ(c.dtInStep, 0.02f);
    }
}

// Steps are the scaled time divided by 0.02 s: 60 frames of 1/60 s give 1 s and 50 steps, or 25 at
// half scale. The clipped stall leaves 0.333 s, which holds 16 whole steps (0.32 s) with the rest
// left over.
INSTANTIATE_TEST_SUITE_P(Clock, FixedSteps,
                         ::testing::Values(StepCase{1.0 / 60.0, 60, 1.0f, 50, 1.0},
                                           StepCase{1.0 / 30.0, 30, 1.0f, 50, 1.0},
                                           StepCase{1.0 / 60.0, 60, 0.5f, 25, 0.5},
                                           StepCase{1.0 / 60.0, 60, 0.0f, 0, 0.0},
                                           StepCase{0.02, 5, 1.0f, 5, 0.1},
                                           // a 1 s stall is clipped to 1/3 s
                                           StepCase{1.0, 1, 1.0f, 16, 1.0 / 3.0}));

TEST_F(EngineTest, UnscaledClockRunsUnderTimeScaleZero) {
    eng->time().setTimeScale(0.0f);
    eng->runFrames(30);
    EXPECT_NEAR(eng->time().unscaledTime(), 0.5, 1e-9);
    EXPECT_FLOAT_EQ(eng->time().deltaTime(), 0.0f);
    EXPECT_NEAR(eng->time().unscaledDeltaTime(), 1.0 / 60.0, 1e-7);
    EXPECT_DOUBLE_EQ(eng->time().time(), 0.0);
}

// A stall clips only the scaled step: the unscaled clock, real-time waits
// and real-time delayed calls take the whole of it.
TEST_F(EngineTest, AStallCountsInFullOnTheRealClockOnly) {
    auto clock = std::make_unique<engine::FixedFrameClock>(1.0 / 60.0);
    // Ownership moves to the engine on the next line; this reference lets the test change the
    // frame length afterwards.
    engine::FixedFrameClock& frames = *clock;
    eng->setClock(std::move(clock));
    Recorder& r = recorder("r");
    r.logFrames = false;
    bool realWaitDone = false, scaledWaitDone = false, realCallDone = false;
    // The flag is passed as a parameter because a coroutine copies its parameters into its own
    // frame, while captures would die with the temporary lambda before the wait is over.
    r.startRoutine([](bool* d) -> engine::Routine { co_await engine::WaitRealSeconds{1.0f}; *d = true; }(&realWaitDone));
    r.startRoutine([](bool* d) -> engine::Routine { co_await engine::WaitSeconds{1.0f}; *d = true; }(&scaledWaitDone));
    r.invoke("real", 1.0f, [&] { realCallDone = true; }, engine::TimeKind::Real);
    // One ordinary frame passes before the stall, which is where the extra 1/60 s in the totals
    // comes from.
    eng->step();
    frames.setFrameSeconds(2.0);  // the debugger held the game for two seconds
    eng->step();
    const engine::Time& t = eng->time();
    EXPECT_NEAR(t.unscaledDeltaTime(), 2.0, 1e-6);
    EXPECT_NEAR(t.unscaledTime(), 2.0 + 1.0 / 60.0, 1e-9);
    EXPECT_DOUBLE_EQ(t.realtimeSinceStartup(), t.unscaledTime());
    EXPECT_NEAR(t.deltaTime(), engine::Time::kMaximumDeltaTime, 1e-6);
    EXPECT_NEAR(t.time(), 1.0 / 60.0 + engine::Time::kMaximumDeltaTime, 1e-9);
    EXPECT_TRUE(realWaitDone);
    EXPECT_TRUE(realCallDone);
    // Scaled time has reached only about 0.35 s of the 1 s wait.
    EXPECT_FALSE(scaledWaitDone);
}

// The same scene run twice gives the same trace: nothing depends on the
// wall clock, on addresses or on hash order.
std::vector<std::string> traceOfARun() {
    // The log is shared, so this also drops what the previous engine's teardown wrote after its
    // trace was copied.
    log().clear();
    engine::Engine e;
    e.scenes().registerScene(0, "boot", [](engine::Engine& en) {
        for (int i = 0; i < 5; ++i) {
            Recorder& r = en.createObject("o" + std::to_string(i)).addComponent<Recorder>("o" + std::to_string(i));
            r.logFrames = false;
            // The longest delay is 0.2 s and the longest routine wait 0.12 s, both well within the
            // 30 frames (0.5 s) run below.
            r.invoke("tick", 0.05f * static_cast<float>(i), [i] { log().push_back("invoke " + std::to_string(i)); });
            r.onStart = [i](Recorder& self) {
                self.startRoutine([](int k) -> engine::Routine {
                    co_await engine::WaitSeconds{0.03f * static_cast<float>(k)};
                    log().push_back("routine " + std::to_string(k));
                }(i));
            };
        }
    });
    e.scenes().loadScene(0);
    e.runFrames(30);
    return log();
}

TEST(HeadlessRun, IdenticalTraceForIdenticalRuns) {
    engine::resetStatics();
    auto first = traceOfARun();
    auto second = traceOfARun();
    EXPECT_EQ(first, second);
    // Five objects log awake, onEnable and start, then one invoke and one routine each: 25 lines.
    // The bound keeps two empty traces from passing as equal.
    EXPECT_GT(first.size(), 20u);
}

}  // namespace
