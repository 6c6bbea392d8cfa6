/*
 * Checks the punch, shake and jump curves first as plain functions of normalised time from 0 to 1,
 * then as tweens run by a TweenManager. Punch and shake give offsets that return to zero, while a
 * jump gives positions that finish on a new end point. The tween test shows how they connect: a
 * getter supplies the starting value, the curve is evaluated as step() advances time, and a setter
 * writes the result back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/tween_manager.h"
#include "engine/tween/value_curves.h"

using namespace engine;

namespace {

TEST(Punch, StartsAndEndsAtRestSwingsTowardsTheStrengthAndDecays) {
    PunchParams p;
    p.strength = {0.0f, -0.1f, 0.0f};  // the base hint's "punch scale by -0.1"
    p.vibrato = 10;
    p.elasticity = 1.0f;
    EXPECT_EQ(punchOffset(p, 0.0f), glm::vec3(0.0f));
    EXPECT_NEAR(glm::length(punchOffset(p, 1.0f)), 0.0f, 1e-6f);
    EXPECT_LT(punchOffset(p, 0.02f).y, 0.0f);  // first swing goes the way of the strength
    // The loop samples the whole curve and keeps the largest swing in the first and last tenth,
    // plus the furthest travel against the strength, which is positive y here.
    float firstPeak = 0.0f, lastPeak = 0.0f, overshoot = 0.0f;
    for (int i = 0; i <= 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        const glm::vec3 o = punchOffset(p, t);
        EXPECT_EQ(o.x, 0.0f);
        EXPECT_LE(std::fabs(o.y), 0.1f + 1e-6f);
        if (t < 0.1f) firstPeak = std::fmax(firstPeak, std::fabs(o.y));
        if (t > 0.9f) lastPeak = std::fmax(lastPeak, std::fabs(o.y));
        overshoot = std::fmax(overshoot, o.y);
    }
    EXPECT_GT(firstPeak, 3.0f * lastPeak);
    EXPECT_GT(overshoot, 0.05f);  // elasticity 1 swings back past the start

    // With no elasticity the value swings between rest and the strength and never crosses to the
    // other side.
    p.elasticity = 0.0f;
    for (int i = 0; i <= 1000; ++i) EXPECT_LE(punchOffset(p, static_cast<float>(i) / 1000.0f).y, 0.0f);
}

TEST(Shake, IsDeterministicPerSeedBoundedAndReturnsToRest) {
    ShakeParams s;
    s.duration = 1.0f;
    s.strength = {2.0f, 0.0f, 1.0f};
    s.vibrato = 10;
    s.randomness = 90.0f;
    s.seed = 7;
    const auto points = shakePoints(s);
    // The points depend on the parameters alone, seed included, so a repeated call gives the same
    // shake.
    EXPECT_EQ(points, shakePoints(s));
    ShakeParams other = s;
    other.seed = 8;
    EXPECT_NE(points, shakePoints(other));
    // 1 s at vibrato 10 gives ten points.
    ASSERT_EQ(points.size(), 10u);
    for (const glm::vec3& pt : points) {
        EXPECT_EQ(pt.y, 0.0f);  // a zero axis never moves
        EXPECT_LE(std::fabs(pt.x), 2.0f);
        EXPECT_LE(std::fabs(pt.z), 1.0f);
    }
    // With fade-out the swings shrink evenly towards the end.
    ShakeParams even = s;
    even.strength = glm::vec3(1.0f);
    const auto faded = shakePoints(even);
    for (std::size_t i = 0; i < faded.size(); ++i) {
        // The lengths fall from 1.0 for the first point to 0.1 for the tenth. A strength of 1 on
        // each axis bounds the length of the whole vector to 1, not to the square root of 3.
        EXPECT_NEAR(glm::length(faded[i]), 1.0f - static_cast<float>(i) / 10.0f, 1e-5f);
    }
    EXPECT_EQ(shakeOffset(points, 0.0f), glm::vec3(0.0f));
    EXPECT_EQ(shakeOffset(points, 1.0f), glm::vec3(0.0f));
    // Ten points between rest at both ends make eleven equal segments, so the first point is
    // reached at 1/11.
    EXPECT_EQ(shakeOffset(points, 1.0f / 11.0f), points[0]);

    // Very short shakes (the hero's 0.05 s hit) still move.
    ShakeParams brief = s;
    brief.duration = 0.05f;
    brief.vibrato = 1;
    // 0.05 s at vibrato 1 works out below one point, so the count is raised to two.
    EXPECT_EQ(shakePoints(brief).size(), 2u);
}

TEST(Shake, ZeroRandomnessGoesStraightBackAndForth) {
    ShakeParams s;
    s.strength = glm::vec3(1.0f);
    s.randomness = 0.0f;
    s.fadeOut = false;
    const auto points = shakePoints(s);
    for (std::size_t i = 1; i < points.size(); ++i) {
        // Without fade-out the points keep length 1, so a dot product of -1 means each is exactly
        // opposite the one before.
        EXPECT_NEAR(glm::dot(points[i], points[i - 1]), -1.0f, 1e-4f);
    }
}

TEST(Jump, ArcsAboveTheStraightLineAndLandsOnTheEnd) {
    JumpParams j;
    j.end = {4.0f, 0.0f, 0.0f};
    j.power = 2.0f;
    j.jumps = 2;
    const glm::vec3 start{0.0f, 1.0f, 0.0f};
    EXPECT_EQ(jumpPosition(start, j, 0.0f), start);
    EXPECT_EQ(jumpPosition(start, j, 1.0f), j.end);
    // With two jumps each takes half the time, so a quarter is the top of the first.
    const glm::vec3 firstPeak = jumpPosition(start, j, 0.25f);
    EXPECT_FLOAT_EQ(firstPeak.x, 1.0f);
    EXPECT_FLOAT_EQ(firstPeak.y, 0.75f + 2.0f);  // line height at a quarter plus the full power
    EXPECT_FLOAT_EQ(jumpPosition(start, j, 0.5f).y, 0.5f);  // touches the line between jumps
}

TEST(Curves, PunchAndJumpTweensRunOnAnyVec3) {
    TweenManager tweens;
    glm::vec3 scale{1.0f}, pos{0.0f};
    PunchParams p;
    p.strength = glm::vec3(0.1f);
    p.duration = 0.5f;
    const TweenHandle punch = tweens.punch([&] { return scale; }, [&](const glm::vec3& v) { scale = v; }, p)
                                  .setEase(Ease::OutQuint);
    JumpParams j;
    j.end = {0.0f, 0.0f, 3.0f};
    j.power = 1.0f;
    j.duration = 1.0f;
    tweens.jump([&] { return pos; }, [&](const glm::vec3& v) { pos = v; }, j).setEase(Ease::Linear);
    // Half a second ends the punch and puts the jump halfway, at the top of its arc: full power in
    // y and half of 3 in z.
    tweens.step(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(pos.y, 1.0f);
    EXPECT_FLOAT_EQ(pos.z, 1.5f);
    EXPECT_TRUE(tweens.isDone(punch));
    EXPECT_NEAR(glm::length(scale - glm::vec3(1.0f)), 0.0f, 1e-6f);
    tweens.step(0.5f, 0.5f);
    EXPECT_EQ(pos, j.end);

    glm::vec3 euler{0.0f, 30.0f, 0.0f};
    ShakeParams s;
    s.duration = 0.2f;
    s.strength = glm::vec3(3.0f);
    tweens.shake([&] { return euler; }, [&](const glm::vec3& v) { euler = v; }, s);
    tweens.step(0.1f, 0.1f);
    // Halfway through, the shake has moved the angles; at its end they must be back on the
    // starting value exactly.
    EXPECT_NE(euler, glm::vec3(0.0f, 30.0f, 0.0f));
    tweens.step(0.1f, 0.1f);
    EXPECT_EQ(euler, glm::vec3(0.0f, 30.0f, 0.0f));
}

}  // namespace
