/*
 * Plays sequences, which are timelines of child tweens, pauses and callbacks, by stepping a
 * TweenManager by hand and reading the floats the children write. Children are added through a
 * chained builder that fixes their place on the timeline, and the sequence then drives them until
 * it completes or is killed. Linear easing keeps each expected value a simple fraction of the
 * elapsed time. The later tests cover looping, killing with and without completion, refused
 * nesting, and callbacks that end their own sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/tween_manager.h"

using namespace engine;

namespace {

struct Fixture : ::testing::Test {
    TweenManager tweens;
    float a = 0.0f, b = 0.0f, c = 0.0f;
    std::vector<std::string> log;

    // The tween keeps a reference to v for its getter and setter, so the variable has to outlive
    // the tween.
    TweenHandle linear(float& v, float end, float duration) {
        return tweens.to<float>([&v] { return v; }, [&v](const float& x) { v = x; }, end, duration)
            .setEase(Ease::Linear);
    }
    // step() takes the scaled and unscaled time passed since the last call; this turns an absolute
    // time into that difference, so times passed in must not go backwards.
    void stepTo(float& now, float time) {
        tweens.step(time - now, time - now);
        now = time;
    }
};

using Sequences = Fixture;

// a [0, 1], b joined [0, 0.5], interval to 1.5, c [1.5, 2.5] with a callback
// between; an insert at 0.25 reaches back into the timeline.
TEST_F(Sequences, AppendJoinIntervalInsertAndCallbacks) {
    float d = 0.0f;
    // The whole timeline lasts 2.5 s. The insert takes d from 0.25 to 0.75 without moving what was
    // appended before it.
    const TweenHandle seq = tweens.sequence()
                                .append(linear(a, 1.0f, 1.0f))
                                .join(linear(b, 1.0f, 0.5f))
                                .appendInterval(0.5f)
                                .appendCallback([&] { log.push_back("mid@" + std::to_string(c)); })
                                .append(linear(c, 1.0f, 1.0f))
                                .insert(0.25f, linear(d, 2.0f, 0.5f))
                                .onComplete([&] { log.push_back("done"); });
    float now = 0.0f;
    stepTo(now, 0.25f);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_FLOAT_EQ(d, 0.0f);
    // 0.5 is halfway through d's span, so it stands at 1 of 2.
    stepTo(now, 0.5f);
    EXPECT_FLOAT_EQ(d, 1.0f);
    stepTo(now, 1.25f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(d, 2.0f);
    EXPECT_FLOAT_EQ(c, 0.0f);  // still inside the interval
    EXPECT_TRUE(log.empty());
    // This one step crosses the callback at 1.5 and half of c. The callback sees c at 0, so events
    // inside a step run in timeline order.
    stepTo(now, 2.0f);
    EXPECT_FLOAT_EQ(c, 0.5f);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "mid@" + std::to_string(0.0f));  // fired before c started moving
    EXPECT_TRUE(tweens.isActive(seq));
    // Goes slightly past the end at 2.5; c must still stop at exactly 1.
    stepTo(now, 2.6f);
    EXPECT_FLOAT_EQ(c, 1.0f);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "done");
    EXPECT_TRUE(tweens.isDone(seq));
}

TEST_F(Sequences, AChildsStartDelayShiftsItAndWhatFollows) {
    // The delay makes a run from 0.5 to 1.5 and pushes b to 1.5 to 2.5, so at 1.75 b is a quarter
    // of the way.
    const TweenHandle delayed = tweens.at(linear(a, 1.0f, 1.0f)).setDelay(0.5f);
    tweens.sequence().append(delayed).append(linear(b, 1.0f, 1.0f));
    float now = 0.0f;
    stepTo(now, 0.4f);
    EXPECT_FLOAT_EQ(a, 0.0f);
    stepTo(now, 1.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    stepTo(now, 1.75f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    EXPECT_TRUE(tweens.isDone(delayed));  // a finished child reads as done ...
    EXPECT_TRUE(tweens.isActive(delayed));  // ... while its handle lives with the sequence
}

// The payload warning's pulse: down over 0.15, pause 0.1, up over 0.15, pause
// 0.1, endlessly; a callback at the end of each round counts the loops.
TEST_F(Sequences, EndlessRestartLoopReplaysChildrenAndCallbacksEachRound) {
    a = 1.0f;
    int rounds = 0;
    const TweenHandle pulse = tweens.sequence()
                                  .append(linear(a, 0.8f, 0.15f))
                                  .appendInterval(0.1f)
                                  .append(linear(a, 1.0f, 0.15f))
                                  .appendInterval(0.1f)
                                  .appendCallback([&] { ++rounds; })
                                  .setLoops(kEndlessLoops);
    float now = 0.0f;
    // Half of the 0.15 s fall from 1 to 0.8.
    stepTo(now, 0.075f);
    EXPECT_FLOAT_EQ(a, 0.9f);
    stepTo(now, 0.2f);
    EXPECT_FLOAT_EQ(a, 0.8f);
    stepTo(now, 0.45f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    stepTo(now, 0.5f + 0.075f);  // second round: the first child runs again from its start
    EXPECT_NEAR(a, 0.9f, 1e-5f);
    // The callback sits at 0.5, the end of the round, and has been crossed once.
    EXPECT_EQ(rounds, 1);
    // Whole rounds bring the timeline back to the same phase, so a is again 0.9; the tolerance is
    // wider because 200 additions gather rounding error.
    for (int i = 0; i < 200; ++i) stepTo(now, now + 0.05f);  // 10 s more: 20 rounds
    EXPECT_EQ(rounds, 21);
    EXPECT_NEAR(a, 0.9f, 1e-4f);
    EXPECT_TRUE(tweens.isActive(pulse));
    // An endless sequence never finishes by itself, so it has to be killed.
    tweens.kill(pulse);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(Sequences, YoyoPlaysTheTimelineBackwardsAndRefiresCallbacksGoingForward) {
    int calls = 0;
    // One pass lasts 2 s with the callback at 1, so the three passes end at 6 s.
    tweens.sequence()
        .append(linear(a, 1.0f, 1.0f))
        .appendCallback([&] { ++calls; })
        .append(linear(b, 1.0f, 1.0f))
        .setLoops(3, LoopType::Yoyo)
        .onComplete([&] { log.push_back("done"); });
    float now = 0.0f;
    stepTo(now, 1.5f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(calls, 1);
    // The second pass is 0.5 s old and runs from the end, which gives 2 - 0.5 = 1.5.
    stepTo(now, 2.5f);  // backwards: sequence time 1.5
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    stepTo(now, 3.5f);  // sequence time 0.5, b back at its start
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    EXPECT_EQ(calls, 1);  // not fired on the way back
    stepTo(now, 5.5f);    // third loop, forward again, time 1.5
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(calls, 2);
    // The third pass runs forward, so the sequence ends with b at 1, and completion is reported
    // once for all the loops.
    stepTo(now, 7.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    ASSERT_EQ(log.size(), 1u);
}

TEST_F(Sequences, KillWithCompletingRunsTheRestOfTheTimeline) {
    int calls = 0;
    const TweenHandle first = linear(a, 1.0f, 1.0f);
    const TweenHandle seq = tweens.sequence()
                                .append(first)
                                .appendCallback([&] { ++calls; })
                                .append(linear(b, 2.0f, 1.0f))
                                .onComplete([&] { log.push_back("done"); });
    tweens.step(0.5f, 0.5f);
    EXPECT_TRUE(tweens.isActive(first));  // children live as long as their sequence
    // The second argument jumps to the end first, running the remaining children, the callback and
    // onComplete. The returned count is 1 because the children are not counted apart from their
    // sequence.
    EXPECT_EQ(tweens.kill(seq, true), 1);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 2.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_TRUE(tweens.isDone(seq));
    EXPECT_TRUE(tweens.isDone(first));

    const TweenHandle again = tweens.sequence().append(linear(c, 1.0f, 1.0f)).onComplete([&] {
        log.push_back("never");
    });
    tweens.step(0.5f, 0.5f);
    // A plain kill leaves c where it was, at 0.5, and does not call onComplete.
    tweens.kill(again);
    tweens.step(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(c, 0.5f);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(Sequences, DelayedCallsAndAwaitingCompletion) {
    int scaledCalls = 0, unscaledCalls = 0;
    const TweenHandle scaled = tweens.delayedCall(0.5f, [&] { ++scaledCalls; });
    tweens.delayedCall(0.5f, [&] { ++unscaledCalls; }).setUnscaled();
    const TweenHandle viaSequence = tweens.sequence().appendInterval(0.3f).appendCallback([&] { log.push_back("x"); });
    // The first argument is game time and the second real time, so these two steps add 0.6 s to
    // the unscaled call and nothing to the others.
    tweens.step(0.0f, 0.4f);
    tweens.step(0.0f, 0.2f);
    EXPECT_EQ(unscaledCalls, 1);
    EXPECT_EQ(scaledCalls, 0);  // the game clock is stopped
    EXPECT_FALSE(tweens.isDone(scaled));
    // Game time is now 0.4: past the sequence's 0.3 but short of the delayed call's 0.5.
    tweens.step(0.4f, 0.4f);
    EXPECT_EQ(scaledCalls, 0);
    EXPECT_TRUE(tweens.isDone(viaSequence));
    tweens.step(0.1f, 0.1f);
    EXPECT_EQ(scaledCalls, 1);
    EXPECT_TRUE(tweens.isDone(scaled));  // what a routine waiting on it polls
    tweens.step(1.0f, 1.0f);
    EXPECT_EQ(scaledCalls, 1);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(Sequences, RefusesChildrenThatCannotBelong) {
    const TweenHandle child = linear(a, 1.0f, 1.0f);
    SequenceRef outer = tweens.sequence();
    SequenceRef inner = tweens.sequence();
    inner.append(child);
    outer.append(child);  // already inside `inner`: stays there
    outer.append(inner);
    inner.append(outer);  // would contain itself
    outer.append(outer);
    // Each sequence lasts 1 s: outer holds only inner, and inner holds only the child. Had outer
    // taken the child as well, it would last 2 s.
    EXPECT_DOUBLE_EQ(tweens.node(outer)->duration(), 1.0);
    EXPECT_DOUBLE_EQ(tweens.node(inner)->duration(), 1.0);
    tweens.step(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    // Nested tweens are not counted, so outer alone makes the one.
    EXPECT_EQ(tweens.activeCount(), 1);
    tweens.step(0.6f, 0.6f);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(Sequences, ACallbackMayKillItsOwnSequenceOrCompleteIt) {
    // Declared before the chain because the callback captures it by reference; it holds the real
    // handle by the time a step runs the callback.
    TweenHandle seq;
    seq = tweens.sequence()
              .append(linear(a, 1.0f, 0.5f))
              .appendCallback([&] { tweens.kill(seq); })
              .append(linear(b, 1.0f, 0.5f));
    TweenHandle other;
    // The callback sits at time 0, so completion is asked for before c has moved. The timeline
    // must still be finished and onComplete called just once.
    other = tweens.sequence()
                .appendCallback([&] { tweens.kill(other, true); })  // completing from inside itself
                .append(linear(c, 1.0f, 0.5f))
                .onComplete([&] { log.push_back("other done"); });
    // Without the kill at 0.5, b would be halfway by now.
    tweens.step(0.75f, 0.75f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.0f);  // the rest of the timeline never ran
    EXPECT_TRUE(tweens.isDone(seq));
    EXPECT_FLOAT_EQ(c, 1.0f);
    ASSERT_EQ(log.size(), 1u);
    // A further step must not revive either sequence or repeat the completion call.
    tweens.step(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(tweens.activeCount(), 0);
}

}  // namespace
