// Exact geometry of the three collider shapes: closest points and ray entries
// at hand-worked values, and the pairwise overlap tests against an
// independent oracle on random shapes.
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/shape_geometry.h"

using namespace engine;

namespace {

// glm::quat takes w first, so the default (1, 0, 0, 0) is no rotation. A case that changes just
// the scale still has to spell the rotation out.
Pose at(glm::vec3 position, glm::quat rotation = glm::quat(1, 0, 0, 0), glm::vec3 scale = glm::vec3(1)) {
    return {position, rotation, scale};
}

// A positive turn about +y takes +x to -z and +z to +x. The offset sphere below relies on this:
// centre (1, 0, 0) scaled by 2 and turned lands on (0, 0, -2), and with the radius doubled to 2
// the point nearest to (0, 0, -10) is (0, 0, -4).
const glm::quat kYaw90 = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
const glm::quat kYaw45 = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));

// The tolerance applies to each component, not to the length of the difference. EXPECT rather than
// ASSERT lets one failure report all three components, and a NaN fails because it lies within no
// tolerance.
void expectNear(glm::vec3 got, glm::vec3 want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

}  // namespace

TEST(PhysicsShapes, ClosestPointOnEachShape) {
    struct Case {
        std::string name;
        // The shape is in the collider's own space and the pose takes it to world space, where
        // point and expected are given.
        LocalShape shape;
        Pose pose;
        glm::vec3 point, expected;
    };
    // Half the diagonal of a unit square. The cube of side 2 turned by 45 degrees therefore
    // reaches 2 * r2, about 1.414, along x.
    const float r2 = std::sqrt(0.5f);
    // Boxes take full edge lengths, so {2, 4, 6} has its corner at (1, 2, 3). Capsules take
    // radius, total height including the caps, and axis (0 is x, 1 is y, 2 is z): radius 0.5 with
    // height 3 ends at y = 1.5. A height below twice the radius leaves no straight part, hence a
    // plain sphere.
    const std::vector<Case> cases = {
        {"sphere outside", LocalShape::sphere({0, 0, 0}, 2), at({1, 0, 0}), {1, 5, 0}, {1, 2, 0}},
        {"sphere inside returns the point", LocalShape::sphere({0, 0, 0}, 2), at({0, 0, 0}), {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}},
        {"sphere centre offset and scaled", LocalShape::sphere({1, 0, 0}, 1), at({0, 0, 0}, kYaw90, glm::vec3(2)), {0, 0, -10}, {0, 0, -4}},
        {"box face", LocalShape::box({0, 0, 0}, {2, 2, 2}), at({0, 0, 0}), {5, 0.5f, 0}, {1, 0.5f, 0}},
        {"box corner", LocalShape::box({0, 0, 0}, {2, 4, 6}), at({0, 0, 0}), {9, 9, 9}, {1, 2, 3}},
        {"box rotated 45 degrees", LocalShape::box({0, 0, 0}, {2, 2, 2}), at({0, 0, 0}, kYaw45), {5, 0, 0}, {2 * r2, 0, 0}},
        {"box non-uniform scale", LocalShape::box({0, 0, 0}, {1, 1, 1}), at({0, 0, 0}, glm::quat(1, 0, 0, 0), {4, 1, 1}), {5, 0, 0}, {2, 0, 0}},
        {"box inside returns the point", LocalShape::box({0, 0, 0}, {2, 2, 2}), at({3, 0, 0}), {3.5f, 0, 0}, {3.5f, 0, 0}},
        {"capsule side", LocalShape::capsule({0, 0, 0}, 0.5f, 3, 1), at({0, 0, 0}), {2, 0.5f, 0}, {0.5f, 0.5f, 0}},
        {"capsule cap", LocalShape::capsule({0, 0, 0}, 0.5f, 3, 1), at({0, 0, 0}), {0, 9, 0}, {0, 1.5f, 0}},
        {"capsule along x", LocalShape::capsule({0, 0, 0}, 1, 4, 0), at({0, 0, 0}), {9, 0, 0}, {2, 0, 0}},
        {"capsule along z rotated onto x", LocalShape::capsule({0, 0, 0}, 1, 4, 2), at({0, 0, 0}, kYaw90), {9, 0, 0}, {2, 0, 0}},
        {"capsule shorter than its width is a sphere", LocalShape::capsule({0, 0, 0}, 1, 0.5f, 1), at({0, 0, 0}), {0, 5, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(closestPointOn(makeWorldShape(c.shape, c.pose), c.point), c.expected);
    }
}

TEST(PhysicsShapes, RayEntryOnEachShape) {
    struct Case {
        std::string name;
        LocalShape shape;
        Pose pose;
        glm::vec3 origin, direction;
        float maxDistance;
        // Empty stands for an expected miss, and the case's normal is then not looked at.
        std::optional<float> distance;
        glm::vec3 normal;
    };
    const glm::vec3 down{0, -1, 0};
    // A ray that starts inside a shape is expected to report nothing, although it leaves through
    // the surface. The rotated box is struck on an upright edge at x = -1.414, where two faces are
    // entered at the same distance; the expected normal settles that tie for the face looking
    // towards -x and -z.
    const std::vector<Case> cases = {
        {"sphere from above", LocalShape::sphere({0, 0, 0}, 1), at({0, 0, 0}), {0, 5, 0}, down, 100, 4.0f, {0, 1, 0}},
        {"sphere missed", LocalShape::sphere({0, 0, 0}, 1), at({0, 0, 0}), {2, 5, 0}, down, 100, std::nullopt, {}},
        {"sphere behind", LocalShape::sphere({0, 0, 0}, 1), at({0, 0, 0}), {0, 5, 0}, {0, 1, 0}, 100, std::nullopt, {}},
        {"sphere from inside", LocalShape::sphere({0, 0, 0}, 1), at({0, 0, 0}), {0, 0.5f, 0}, down, 100, std::nullopt, {}},
        {"sphere beyond max distance", LocalShape::sphere({0, 0, 0}, 1), at({0, 0, 0}), {0, 5, 0}, down, 3.9f, std::nullopt, {}},
        {"box top face", LocalShape::box({0, 0, 0}, {2, 2, 2}), at({0, 0, 0}), {0.5f, 5, 0.5f}, down, 100, 4.0f, {0, 1, 0}},
        {"box side face", LocalShape::box({0, 0, 0}, {2, 2, 2}), at({0, 0, 0}), {-5, 0, 0}, {1, 0, 0}, 100, 4.0f, {-1, 0, 0}},
        {"box rotated edge first", LocalShape::box({0, 0, 0}, {2, 2, 2}), at({0, 0, 0}, kYaw45), {-5, 0, 0}, {1, 0, 0}, 100,
         5.0f - std::sqrt(2.0f), {-std::sqrt(0.5f), 0, -std::sqrt(0.5f)}},
        {"box parallel outside slab", LocalShape::box({0, 0, 0}, {2, 2, 2}), at({0, 0, 0}), {-5, 1.5f, 0}, {1, 0, 0}, 100, std::nullopt, {}},
        {"box from inside", LocalShape::box({0, 0, 0}, {2, 2, 2}), at({0, 0, 0}), {0, 0, 0}, {1, 0, 0}, 100, std::nullopt, {}},
        {"capsule body", LocalShape::capsule({0, 0, 0}, 0.5f, 4, 1), at({0, 0, 0}), {-5, 1, 0}, {1, 0, 0}, 100, 4.5f, {-1, 0, 0}},
        {"capsule cap", LocalShape::capsule({0, 0, 0}, 0.5f, 4, 1), at({0, 0, 0}), {0, 9, 0}, down, 100, 7.0f, {0, 1, 0}},
        {"capsule along its axis below", LocalShape::capsule({0, 0, 0}, 0.5f, 4, 1), at({0, 0, 0}), {0, -9, 0}, {0, 2, 0}, 100, 7.0f, {0, -1, 0}},
        {"capsule missed beside the cap", LocalShape::capsule({0, 0, 0}, 0.5f, 4, 1), at({0, 0, 0}), {0.6f, 9, 0}, down, 100, std::nullopt, {}},
        {"capsule from inside", LocalShape::capsule({0, 0, 0}, 0.5f, 4, 1), at({0, 0, 0}), {0, 1.8f, 0}, down, 100, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Normalising makes the distance a world length whatever the case's direction: with {0, 2,
        // 0} from y = -9, the capsule's bottom at y = -2 is 7 away, not 3.5.
        const auto hit = rayEnter(makeWorldShape(c.shape, c.pose), c.origin, glm::normalize(c.direction), c.maxDistance);
        // ASSERT leaves the test on a mismatch, so c.distance is dereferenced below only when both
        // sides hold a value.
        ASSERT_EQ(hit.has_value(), c.distance.has_value());
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, *c.distance, 1e-4f);
        expectNear(hit->normal, c.normal);
    }
}

// Where along a segment the closest point lies, at hand-worked values; the
// character mover pushes out from these points.
TEST(PhysicsShapes, ClosestParametersOfSegmentsAndBoxes) {
    const WorldShape box = makeWorldShape(LocalShape::box({0, 0, 0}, {2, 2, 2}), at({0, 0, 0}));
    struct BoxCase {
        const char* name;
        glm::vec3 a, b;
        // The parameter is the fraction of the way from a (0) to b (1).
        float distanceSq, parameter;
    };
    // The corner case has its midpoint at (1.5, 1.5, 0), and the corner (1, 1, 0) is 0.25 + 0.25 =
    // 0.5 away, squared. When the segment runs through, a whole stretch has distance 0 and its
    // middle is wanted: from x = -2 to 8 the inside part covers 0.1 to 0.3, giving 0.2.
    const BoxCase boxCases[] = {
        {"ends short of a face", {-5, 0, 0}, {-3, 0, 0}, 4.0f, 1.0f},
        {"starts beyond a face", {-3, 0, 0}, {-5, 0, 0}, 4.0f, 0.0f},
        {"passes a corner", {0, 3, 0}, {3, 0, 0}, 0.5f, 0.5f},
        {"runs through: middle of the inside part", {-5, 0, 0}, {5, 0, 0}, 0.0f, 0.5f},
        {"runs through off centre", {-2, 0.5f, 0}, {8, 0.5f, 0}, 0.0f, 0.2f},
    };
    for (const BoxCase& c : boxCases) {
        SCOPED_TRACE(c.name);
        const SegmentBoxClosest got = segmentBoxClosest(c.a, c.b, box);
        EXPECT_NEAR(got.distanceSq, c.distanceSq, 1e-5f);
        EXPECT_NEAR(got.parameter, c.parameter, 1e-5f);
        // The function that returns just the distance must agree with the one that also finds the
        // parameter.
        EXPECT_NEAR(segmentBoxDistanceSq(c.a, c.b, box), c.distanceSq, 1e-5f);
    }

    struct SegmentCase {
        const char* name;
        glm::vec3 p1, q1, p2, q2;
        // s runs along p1 to q1 and t along p2 to q2, both from 0 to 1.
        float s, t, distanceSq;
    };
    // The parallel pair has many equally close points, all with x between 1 and 2; the expected
    // values pin the one at x = 1. A segment with equal ends has no direction to divide by, and s
    // is expected to be 0.
    const SegmentCase segmentCases[] = {
        {"crossing at their middles", {-1, 0, 0}, {1, 0, 0}, {0, -1, 2}, {0, 1, 2}, 0.5f, 0.5f, 4.0f},
        {"the second beyond the first's end", {0, 0, 0}, {1, 0, 0}, {3, -1, 0}, {3, 1, 0}, 1.0f, 0.5f, 4.0f},
        {"parallel and overlapping", {0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {3, 1, 0}, 0.5f, 0.0f, 1.0f},
        {"a point against a segment", {1, 5, 0}, {1, 5, 0}, {0, 0, 0}, {2, 0, 0}, 0.0f, 0.5f, 25.0f},
    };
    for (const SegmentCase& c : segmentCases) {
        SCOPED_TRACE(c.name);
        // These inputs are either clearly degenerate or clearly not, so both tolerances must give
        // the same parameters.
        for (const float tolerance : {1e-12f, 1e-6f}) {
            const SegmentParameters got = closestSegmentParameters(c.p1, c.q1, c.p2, c.q2, tolerance);
            EXPECT_NEAR(got.s, c.s, 1e-5f);
            EXPECT_NEAR(got.t, c.t, 1e-5f);
        }
        EXPECT_NEAR(segmentSegmentDistanceSq(c.p1, c.q1, c.p2, c.q2), c.distanceSq, 1e-5f);
    }
}

namespace {

// Capsule radii run from 0.1 to 1 and heights from 0.4 to 4, so some capsules are shorter than
// they are wide and collapse to spheres. Centres stay within 2 of the origin on each axis, close
// enough for many pairs to overlap.
WorldShape randomShape(std::mt19937& rng) {
    std::uniform_real_distribution<float> pos(-2.0f, 2.0f), size(0.2f, 2.0f), unit(-1.0f, 1.0f);
    std::uniform_int_distribution<int> kind(0, 2), axis(0, 2);
    LocalShape local;
    switch (kind(rng)) {
        case 0: local = LocalShape::sphere({0, 0, 0}, size(rng)); break;
        case 1: local = LocalShape::box({0, 0, 0}, {size(rng), size(rng), size(rng)}); break;
        default: local = LocalShape::capsule({0, 0, 0}, size(rng) * 0.5f, size(rng) * 2.0f, axis(rng)); break;
    }
    glm::quat q(unit(rng), unit(rng), unit(rng), unit(rng));
    return makeWorldShape(local, at({pos(rng), pos(rng), pos(rng)}, glm::normalize(q)));
}

// Alternating projection between two convex sets converges to a closest pair
// of points; its gap is the distance between the sets (0 when they meet).
float projectionGap(const WorldShape& a, const WorldShape& b) {
    // The start need not lie on a: the first pass projects it onto b and then back onto a.
    glm::vec3 p = a.center + (a.segmentA + a.segmentB) * 0.5f;
    glm::vec3 onA = p, onB = p;
    for (int i = 0; i < 400; ++i) {
        onB = closestPointOn(b, onA);
        const glm::vec3 next = closestPointOn(a, onB);
        // Neighbouring floats between 1 and 2 are already about 1.2e-7 apart, so at that size this
        // asks for a point that no longer moves at all.
        const bool settled = glm::length(next - onA) < 1e-7f;
        onA = next;
        if (settled) break;
    }
    // Both points belong to their shapes, so apart from rounding the gap can be too large but not
    // too small. Stopping after 400 passes errs towards "apart".
    return glm::length(onA - onB);
}

}  // namespace

TEST(PhysicsShapes, PairOverlapAgreesWithProjectionOracle) {
    std::mt19937 rng(1234);
    int overlapping = 0, apart = 0;
    for (int i = 0; i < 3000; ++i) {
        const WorldShape a = randomShape(rng), b = randomShape(rng);
        const float gap = projectionGap(a, b);
        // Projection creeps when shapes barely touch, and a pair that meets may still show a small
        // gap. Pairs dropped here enter neither count.
        if (gap > 1e-4f && gap < 1e-2f) continue;  // too close to call for the oracle
        const bool expected = gap <= 1e-4f;
        SCOPED_TRACE("pair " + std::to_string(i) + " kinds " + std::to_string(int(a.kind)) + "," +
                     std::to_string(int(b.kind)) + " gap " + std::to_string(gap));
        // Both argument orders are checked, since the two shapes may be of different kinds and the
        // answer must not depend on which comes first.
        ASSERT_EQ(shapesOverlap(a, b), expected);
        ASSERT_EQ(shapesOverlap(b, a), expected);
        (expected ? overlapping : apart) += 1;
    }
    // The scene generator must exercise both outcomes.
    EXPECT_GT(overlapping, 500);
    EXPECT_GT(apart, 500);
}

TEST(PhysicsShapes, RandomRayEntriesLieOnTheSurface) {
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    int hits = 0;
    for (int i = 0; i < 2000; ++i) {
        const WorldShape s = randomShape(rng);
        const glm::vec3 origin = glm::vec3(unit(rng), unit(rng), unit(rng)) * 8.0f;
        // Aiming up to 1.5 off the centre on each axis, rather than straight at it, yields misses
        // and grazes as well as hits.
        const glm::vec3 toward = s.center + glm::vec3(unit(rng), unit(rng), unit(rng)) * 1.5f - origin;
        const glm::vec3 dir = glm::normalize(toward);
        // An origin is at most 13.9 from zero, a centre at most 3.5, and no shape reaches more
        // than 2 from its centre. The sum stays below 20, so neither this limit nor the sampling
        // range below cuts a shape off.
        const auto hit = rayEnter(s, origin, dir, 100.0f);
        // closestPointOn gives back a point that is already inside, so a distance of nearly 0
        // means inside or on the surface.
        auto inside = [&](glm::vec3 p) { return glm::length(closestPointOn(s, p) - p) < 1e-6f; };
        if (inside(origin)) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        // Samples are 0.02 apart, so a ray that clips a shape for a shorter stretch can slip
        // between them.
        if (!hit) {
            // No sample along the ray may be clearly inside.
            for (float t = 0.0f; t < 20.0f; t += 0.02f)
                ASSERT_FALSE(inside(origin + dir * t)) << "ray " << i << " misses but passes through at " << t;
            continue;
        }
        ++hits;
        const glm::vec3 p = origin + dir * hit->distance;
        EXPECT_FALSE(inside(p - dir * 1e-3f)) << "ray " << i;
        // Just past the entry the ray must be inside, unless it grazes: where it runs almost along
        // the surface, it may be out again within 1e-3.
        EXPECT_TRUE(inside(p + dir * 1e-3f) || glm::dot(hit->normal, dir) > -1e-2f) << "ray " << i;
        EXPECT_NEAR(glm::length(hit->normal), 1.0f, 1e-4f);
        EXPECT_LT(glm::dot(hit->normal, dir), 1e-4f) << "normal faces the ray";
    }
    // Without this floor the test could pass while nearly every ray took one of the early exits.
    EXPECT_GT(hits, 500);
}
