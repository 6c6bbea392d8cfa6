// Timed moves and ground-plane random points.
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "engine/rotation.h"
#include "game/services/motion_extensions.h"
#include "services_test_support.h"

using engine::GameObject;
using servicestest::ServicesTest;

namespace {

// Checks routines that move a transform over several frames, and the helpers that pick
// ground-plane points, set scale and blend rotations. In the fixture one object carries the
// Recorder that runs the routines, and most tests move that same object. Starting a routine takes
// its first step at once, so n frames afterwards give n + 1 steps, and the expected distances
// count that extra one. The figures assume steps of 1/60 s, so a change of the engine's frame time
// would shift nearly all of them.
constexpr float kFrame = 1.0f / 60.0f;

class MotionTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        mover = &eng->createObject("Mover");
        runner = &mover->addComponent<enginetest::Recorder>("runner");
        runner->logFrames = false;
        eng->step();  // so that the first step sees a whole frame time
    }
    GameObject* mover = nullptr;
    enginetest::Recorder* runner = nullptr;
};

// At 120 units per second one step covers 2 units, so the point at z = 1 is already behind after
// the starting step. The routine notices only at a later step: z goes 2, then 4, and the second
// frame ends it without moving.
TEST_F(MotionTest, MoveToPointPastThePointInOneStepEndsNextStepWhereItStands) {
    std::vector<float> speeds;
    int completions = 0;
    engine::RoutineHandle h = runner->startRoutine(Extensions::MoveToPoint(
        mover->transform(), {0, 0, 1}, 120.0f, 0.0f, 120.0f, 0.0f, [&] { ++completions; },
        [&](float s) { speeds.push_back(s); }));
    EXPECT_NEAR(mover->transform().position().z, 2.0f, 1e-4f);  // 120 x 1/60 in the first step
    eng->step();
    EXPECT_TRUE(h.running());
    eng->step();
    EXPECT_FALSE(h.running());
    EXPECT_EQ(completions, 1);
    ASSERT_FALSE(speeds.empty());
    // The speed callback gets a closing 0, so a listener such as a walk animation is not left at
    // the last moving speed.
    EXPECT_EQ(speeds.back(), 0.0f);
    // One more move after the pass (the end test reads the step before), no snapping back.
    EXPECT_NEAR(mover->transform().position().z, 4.0f, 1e-4f);
    eng->runFrames(5);
    EXPECT_EQ(completions, 1);
}

// Start speed 0, acceleration 60 and cap 2 give 1 after the first step (60 / 60), 2 after the
// second, and 2 again once capped.
TEST_F(MotionTest, MoveToPointAcceleratesUpToTheCapAndTurnsTowardsThePoint) {
    std::vector<float> speeds;
    runner->startRoutine(Extensions::MoveToPoint(mover->transform(), {10, 0, 0}, 0.0f, 60.0f, 2.0f, 10.0f, {},
                                                 [&](float s) { speeds.push_back(s); }));
    eng->runFrames(2);
    ASSERT_GE(speeds.size(), 3u);
    EXPECT_NEAR(speeds[0], 1.0f, 1e-5f);
    EXPECT_NEAR(speeds[1], 2.0f, 1e-5f);
    EXPECT_NEAR(speeds[2], 2.0f, 1e-5f);
    // Speeds 1, 2 and 2 over one frame each add up to 5 frames' worth. All of it lies along x
    // although the mover has not finished turning, so the path heads for the point and not along
    // the facing.
    EXPECT_NEAR(mover->transform().position().x, 5.0f * kFrame, 1e-5f);
    const float before = engine::angleBetween(mover->transform().rotation(), engine::lookRotation({1, 0, 0}));
    eng->runFrames(30);
    const float after = engine::angleBetween(mover->transform().rotation(), engine::lookRotation({1, 0, 0}));
    EXPECT_LT(after, before);
    EXPECT_LT(after, 5.0f);
}

// At 6 units per second a step is 0.1, so 3 units take about 30 steps and 60 frames leave ample
// room. The end is a matter of reach, not an exact landing, hence the margin of 0.3 either way.
TEST_F(MotionTest, MoveToPointEndsWithinReach) {
    bool done = false;
    runner->startRoutine(Extensions::MoveToPoint(mover->transform(), {0, 0, 3}, 6.0f, 0.0f, 6.0f, 0.0f,
                                                 [&] { done = true; }));
    eng->runFrames(60);
    EXPECT_TRUE(done);
    const float z = mover->transform().position().z;
    EXPECT_GT(z, 2.7f);
    EXPECT_LT(z, 3.3f);
}

TEST_F(MotionTest, SteadyWalkKeepsItsSpeedAndStops) {
    engine::RoutineHandle h =
        runner->startRoutine(Extensions::SteadyWalk(mover->transform(), {0, 0, -2}, 3.0f, 0.0f));
    eng->runFrames(9);  // 10 steps of 3 / 60
    EXPECT_NEAR(mover->transform().position().z, -0.5f, 1e-4f);
    // The 2 units need 40 steps of 0.05. With 10 done, 60 more frames are well past the end, so a
    // routine that failed to stop would overshoot the margin.
    eng->runFrames(60);
    EXPECT_FALSE(h.running());
    EXPECT_NEAR(mover->transform().position().z, -2.0f, 0.3f);
}

// The runner stays alive while the object it moves is destroyed, so the routine itself has to
// notice the loss. It ends without calling the completion.
TEST_F(MotionTest, MovedObjectDestroyedEndsTheRoutineQuietly) {
    GameObject& other = eng->createObject("Other");
    bool done = false;
    engine::RoutineHandle h = runner->startRoutine(
        Extensions::MoveToPoint(other.transform(), {0, 0, 50}, 1.0f, 0.0f, 1.0f, 0.0f, [&] { done = true; }));
    eng->destroyImmediate(other);
    eng->runFrames(2);
    EXPECT_FALSE(h.running());
    EXPECT_FALSE(done);
}

TEST_F(MotionTest, ReTransformFollowsAMovingTargetAndEndsExactlyOnIt) {
    GameObject& target = eng->createObject("Target");
    target.transform().setPosition({10, 0, 0});
    target.transform().setRotation(engine::eulerDegrees(0, 90, 0));
    target.transform().setLocalScale({3, 3, 3});
    int completions = 0;
    // Both positions are captured inside the callback because the target keeps moving afterwards;
    // comparing them after the loop would show a gap.
    glm::vec3 moverAtEnd{0.0f}, targetAtEnd{0.0f};
    const double start = now();
    runner->startRoutine(Extensions::ReTransform(mover->transform(), target.transform(), 1.0f, true, true, false, [&] {
        ++completions;
        moverAtEnd = mover->transform().position();
        targetAtEnd = target.transform().position();
    }));
    for (int i = 0; i < 30; ++i) {
        target.transform().translate({0, 0, 0.1f});
        eng->step();
    }
    // Mid-blend: on the line from the start to where the target is now.
    const float t = static_cast<float>((now() - start) / 1.0);
    const glm::vec3 expected = glm::mix(glm::vec3(0.0f), target.transform().position(), t);
    // Half way, with the target at (10, 0, 3), the expected point is about (5, 0, 1.5). One frame
    // more or less of t shifts it by roughly 0.17, which the 0.2 allows for.
    EXPECT_NEAR(glm::distance(mover->transform().position(), expected), 0.0f, 0.2f);
    EXPECT_EQ(completions, 0);
    for (int i = 0; i < 40; ++i) {
        target.transform().translate({0, 0, 0.1f});
        eng->step();
    }
    EXPECT_EQ(completions, 1);
    // Exactly the target's pose when the time was up, not where it started.
    EXPECT_EQ(moverAtEnd, targetAtEnd);
    EXPECT_GT(targetAtEnd.z, 5.0f);
    // The target has moved on since completion, so equality here shows that the mover no longer
    // follows it.
    EXPECT_EQ(mover->transform().position(), moverAtEnd);
    EXPECT_LT(engine::angleBetween(mover->transform().rotation(), target.transform().rotation()), 0.01f);
    EXPECT_EQ(mover->transform().localScale(), glm::vec3(1.0f));  // scale not chosen
}

TEST(MotionRandomPoints, PointsLieOnTheirCirclesInTheGroundPlane) {
    engine::Random random(11);
    const glm::vec3 c{2.0f, 5.0f, -1.0f};
    for (int i = 0; i < 100; ++i) {
        const glm::vec3 onCircle = Extensions::RandomPointOnCircle(c, 3.0f, random);
        const glm::vec3 onEdge = Extensions::RandomPointOnCircleEdge(c, 3.0f, random);
        // Equal radii leave a ring of zero width, which must still give points at that radius.
        const glm::vec3 equalRadii = Extensions::RandomPointBetweenTwoCircle(c, 4.0f, 4.0f, random);
        const glm::vec3 ring = Extensions::RandomPointBetweenTwoCircle(c, 1.0f, 2.0f, random);
        for (const glm::vec3& p : {onCircle, onEdge, equalRadii, ring}) EXPECT_EQ(p.y, c.y);
        EXPECT_NEAR(glm::distance(onCircle, c), 3.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(onEdge, c), 3.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(equalRadii, c), 4.0f, 1e-4f);
        const float d = glm::distance(ring, c);
        EXPECT_TRUE(d >= 1.0f - 1e-4f && d <= 2.0f + 1e-4f) << d;
    }
}

// The scale goes (2, 2, 2), then (3, 2, 4), then (3, 5, 4): each call leaves the axes it does not
// name.
TEST(MotionScale, NamedAxesKeepTheOthers) {
    engine::Engine e;
    engine::Transform& tr = e.createObject("S").transform();
    Extensions::Scale(tr, 2.0f);
    Extensions::ScaleXZ(tr, 3.0f, 4.0f);
    Extensions::ScaleY(tr, 5.0f);
    EXPECT_EQ(tr.localScale(), glm::vec3(3.0f, 5.0f, 4.0f));
}

TEST(MotionLerp, RotationLerpTakesTheShortArcAndClamps) {
    const glm::quat a = engine::eulerDegrees(0, 10, 0);
    const glm::quat b = -engine::eulerDegrees(0, 50, 0);  // same rotation, other sign
    // Blending a and b without first matching their signs would take the long way round. The short
    // arc from 10 to 50 degrees has its middle at 30.
    EXPECT_NEAR(engine::angleBetween(Extensions::LerpRotation(a, b, 0.5f), engine::eulerDegrees(0, 30, 0)), 0.0f, 0.5f);
    EXPECT_LT(engine::angleBetween(Extensions::LerpRotation(a, b, 2.0f), b), 0.01f);
}

}  // namespace
