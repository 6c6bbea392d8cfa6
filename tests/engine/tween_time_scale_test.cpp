// Tweens of the game's time scale run on real time, whatever they are told.
#include <gtest/gtest.h>

#include "engine/tween/time_scale_tween.h"
#include "engine/tween/tween_system.h"
#include "test_support.h"

using namespace enginetest;
using namespace engine;

namespace {

class TimeScaleTween : public EngineTest {};

TEST_F(TimeScaleTween, SlowsToAStopAndBackOnRealTime) {
    TweenManager& tweens = engine::tweens();
    // A scaled tween towards 0 would slow itself and never arrive.
    TweenHandle down = tweenTimeScale(tweens, eng->time(), 0.0f, 0.5f).setUnscaled(false).setEase(Ease::Linear);
    eng->runFrames(15);
    EXPECT_NEAR(eng->time().timeScale(), 0.5f, 0.05f);
    eng->runFrames(16);
    EXPECT_FALSE(tweens.isActive(down));
    EXPECT_FLOAT_EQ(eng->time().timeScale(), 0.0f);

    TweenHandle up = tweenTimeScale(tweens, eng->time(), 1.0f, 0.25f);
    eng->runFrames(16);
    EXPECT_FALSE(tweens.isActive(up));
    EXPECT_FLOAT_EQ(eng->time().timeScale(), 1.0f);
}

TEST_F(TimeScaleTween, OnlyASequenceOnRealTimeTakesIt) {
    TweenManager& tweens = engine::tweens();
    TweenHandle scale = tweenTimeScale(tweens, eng->time(), 0.0f, 0.2f);
    SequenceRef scaled = tweens.sequence();
    scaled.append(scale);
    EXPECT_FALSE(tweens.node(scale)->parent != kNoParent);  // refused: it would stall

    SequenceRef real = tweens.sequence();
    real.setUnscaled();
    real.append(scale);
    real.setUnscaled(false);  // pinned now, like its child
    eng->runFrames(20);
    EXPECT_FALSE(tweens.isActive(real));
    EXPECT_FLOAT_EQ(eng->time().timeScale(), 0.0f);
}

}  // namespace
