#include <gtest/gtest.h>

#include <cmath>

#include "engine/path.h"
#include "engine/spline_track.h"

namespace {

using engine::EndOfPathInstruction;
using engine::Path;

constexpr float kEps = 1e-3f;

void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A straight path along +X, 10 units: smoothing must not bend or stretch it.
Path straight() { return Path{{{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}}; }

TEST(Path, DistancesOnAStraightPathUnderEachEndRule) {
    const Path path = straight();
    ASSERT_NEAR(path.length(), 10.0f, kEps);
    struct Case {
        float distance;
        EndOfPathInstruction rule;
        float expectedX;
        float expectedDirX;  // direction of travel
    };
    const Case cases[] = {
        {0.0f, EndOfPathInstruction::Stop, 0.0f, 1.0f},
        {2.5f, EndOfPathInstruction::Stop, 2.5f, 1.0f},
        {14.0f, EndOfPathInstruction::Stop, 10.0f, 1.0f},
        {-3.0f, EndOfPathInstruction::Stop, 0.0f, 1.0f},
        {14.0f, EndOfPathInstruction::Loop, 4.0f, 1.0f},
        {-3.0f, EndOfPathInstruction::Loop, 7.0f, 1.0f},
        {25.0f, EndOfPathInstruction::Loop, 5.0f, 1.0f},
        {14.0f, EndOfPathInstruction::Reverse, 6.0f, -1.0f},   // coming back
        {21.0f, EndOfPathInstruction::Reverse, 1.0f, 1.0f},    // and out again
        {-3.0f, EndOfPathInstruction::Reverse, 3.0f, -1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "d=" << c.distance << " rule=" << static_cast<int>(c.rule));
        expectNear(path.pointAtDistance(c.distance, c.rule), {c.expectedX, 0, 0});
        expectNear(path.directionAtDistance(c.distance, c.rule), {c.expectedDirX, 0, 0});
    }
}

TEST(Path, SmoothCurvePassesThroughItsPointsAndRotatesAlongTravel) {
    // An L-shaped corner: the curve goes through the corner point and is
    // at least as long as the straight legs' chord.
    const Path path{{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}};
    EXPECT_GT(path.length(), std::sqrt(200.0f));
    EXPECT_LT(path.length(), 20.5f);
    expectNear(path.pointAtDistance(0), {0, 0, 0});
    expectNear(path.pointAtDistance(path.length(), EndOfPathInstruction::Stop), {10, 0, 10});
    EXPECT_LT(glm::length(path.closestPointOnPath({10, 0, 0}) - glm::vec3{10, 0, 0}), 0.01f);

    // Forward (+Z of the rotation) follows the direction of travel.
    const glm::quat start = path.rotationAtDistance(0.5f, EndOfPathInstruction::Stop);
    // (the corner's smoothing bends the legs slightly, hence the tolerance)
    expectNear(start * glm::vec3{0, 0, 1}, {1, 0, 0}, 0.06f);
    const glm::quat end = path.rotationAtDistance(path.length() - 0.5f, EndOfPathInstruction::Stop);
    expectNear(end * glm::vec3{0, 0, 1}, {0, 0, 1}, 0.06f);
    expectNear(end * glm::vec3{0, 1, 0}, {0, 1, 0}, 0.02f);  // stays upright

    // Equal distance steps are equal arc lengths: no speed-up on the curve.
    float previous = 0;
    for (int i = 1; i <= 40; ++i) {
        const float d = path.length() * static_cast<float>(i) / 40.0f;
        const float step = glm::length(path.pointAtDistance(d, EndOfPathInstruction::Stop) -
                                       path.pointAtDistance(d - path.length() / 40.0f, EndOfPathInstruction::Stop));
        if (i > 1) {
            EXPECT_NEAR(step, previous, 0.02f);
        }
        previous = step;
    }
}

TEST(Path, ClosedPathLoopsBackToItsFirstPoint) {
    const Path ring{{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true};
    expectNear(ring.pointAtDistance(ring.length(), EndOfPathInstruction::Stop), {0, 0, 0});
    expectNear(ring.pointAtDistance(ring.length() + 0.0f), {0, 0, 0});
    // Loop keeps going round without a jump at the seam.
    const float eps = 0.05f;
    EXPECT_LT(glm::length(ring.pointAtDistance(ring.length() - eps) - ring.pointAtDistance(ring.length() + eps)),
              3 * eps);
}

TEST(Path, ClosestDistanceAlongThePath) {
    const Path path = straight();
    struct Case {
        glm::vec3 point;
        float expected;
    };
    const Case cases[] = {
        {{3, 4, 0}, 3.0f},     // beside the path
        {{-5, 0, 0}, 0.0f},    // before the start
        {{12, 0, 1}, 10.0f},   // beyond the end
        {{7.25f, 0, -2}, 7.25f},
    };
    for (const auto& c : cases) EXPECT_NEAR(path.closestDistanceAlongPath(c.point), c.expected, kEps);

    // A U-turn with both legs equally near: the earlier leg wins.
    const Path u{{{0, 0, 0}, {10, 0, 0}}};
    const Path back{{{0, 0, 0}, {10, 0, 0}, {10, 0, 2}, {0, 0, 2}}};
    EXPECT_LT(back.closestDistanceAlongPath({5, 0, 1}), 10.0f);
    EXPECT_NEAR(u.closestDistanceAlongPath({5, 0, 1}), 5.0f, kEps);
}

TEST(Path, EditNoticeReachesCurrentListenersOnly) {
    Path path = straight();
    int a = 0, b = 0, c = 0;
    Path::ListenerId idB = 0;
    Path::ListenerId idA = path.addEditedListener([&] {
        ++a;
        path.removeEditedListener(idB);                   // removes a later one mid-notice
        path.addEditedListener([&] { ++c; });             // joins from the next notice
    });
    idB = path.addEditedListener([&] { ++b; });
    path.setAnchors({{0, 0, 0}, {0, 0, 4}});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 0);
    EXPECT_NEAR(path.length(), 4.0f, kEps);
    path.removeEditedListener(idA);
    path.notifyEdited();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(c, 1);

    // A follower re-finds its place on the new curve, as units do.
    Path track = straight();
    float travelled = 6.0f;
    glm::vec3 at = track.pointAtDistance(travelled);
    track.addEditedListener([&] { travelled = track.closestDistanceAlongPath(at); });
    track.setAnchors({{4, 0, 0}, {14, 0, 0}});
    EXPECT_NEAR(travelled, 2.0f, kEps);
}

TEST(Path, DegeneratePathsAnswerSafely) {
    const Path empty;
    EXPECT_EQ(empty.length(), 0.0f);
    expectNear(empty.pointAtDistance(3), {0, 0, 0});
    EXPECT_EQ(empty.closestDistanceAlongPath({1, 2, 3}), 0.0f);
    const Path single{{{1, 2, 3}, {1, 2, 3}}};  // repeated point
    expectNear(single.pointAtDistance(5, EndOfPathInstruction::Reverse), {1, 2, 3});
    const Path vertical{{{0, 0, 0}, {0, 5, 0}}};
    const glm::quat q = vertical.rotationAtDistance(1);
    expectNear(q * glm::vec3{0, 0, 1}, {0, 1, 0}, 0.01f);
    EXPECT_FALSE(std::isnan(q.w));
    expectNear(straight().pointAtDistance(NAN), {0, 0, 0});
}

TEST(SplineTrackAnimation, NormalisedTimeMapsToConstantSpeedTrackPositions) {
    const Path track = straight();
    engine::SplineTrackAnimation anim{20.0f};
    // A track position in seconds is normalised by the duration.
    anim.setNormalizedTime(5.0f / anim.duration());
    expectNear(anim.evaluate(track).position, {2.5f, 0, 0});
    expectNear(anim.evaluate(track).rotation * glm::vec3{0, 0, 1}, {1, 0, 0}, 0.01f);
    anim.setNormalizedTime(1.7f);  // an overshooting ease stays on the track
    EXPECT_EQ(anim.normalizedTime(), 1.0f);
    anim.setNormalizedTime(-0.2f);
    EXPECT_EQ(anim.normalizedTime(), 0.0f);

    anim.play();
    anim.update(10.0f);
    EXPECT_NEAR(anim.normalizedTime(), 0.5f, 1e-6f);
    anim.update(15.0f);  // once: stops at the end
    EXPECT_EQ(anim.normalizedTime(), 1.0f);
    EXPECT_FALSE(anim.isPlaying());
    anim.setLoops(true);
    anim.restart();
    anim.update(25.0f);
    EXPECT_NEAR(anim.normalizedTime(), 0.25f, 1e-6f);
    anim.setDuration(0.0f);  // never a division by zero
    anim.setElapsedTime(1.0f);
    EXPECT_EQ(anim.normalizedTime(), 1.0f);
}

}  // namespace
