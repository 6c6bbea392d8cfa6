/*
 * Moves an upright capsule by collecting the solids near its route once, then advancing it in
 * short steps and pushing it out of whatever it overlaps after each one. A move first frees the
 * capsule where it stands, raises it by the step height, walks it horizontally and then lowers it
 * until ground is found. An upward displacement skips the raise and the descent and climbs
 * instead. The stages share the list that gather fills, so gather has to run before them, and they
 * add wall and ground findings to one result.
 */
#include "engine/physics/character_motion.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/shape_geometry.h"

namespace engine {

namespace {

constexpr int kResolvePasses = 4;
constexpr float kTiny = 1e-6f;

// Contact between two rounded shapes, reduced to the nearest points of their cores; reach is the
// sum of the radii. With reach 1.0 and points 0.8 apart the depth is 0.2, and a negative depth is
// the gap between them.
CapsuleContact roundContact(glm::vec3 onCore, glm::vec3 onOther, float reach) {
    CapsuleContact c;
    const glm::vec3 d = onCore - onOther;
    const float dist = glm::length(d);
    c.depth = reach - dist;
    // Centres on top of each other: up is the way out that keeps a walker walking.
    c.normal = dist > kTiny ? d / dist : glm::vec3(0.0f, 1.0f, 0.0f);
    return c;
}

}  // namespace

CapsuleContact capsuleContact(glm::vec3 a, glm::vec3 b, float r, const WorldShape& shape) {
    switch (shape.kind) {
        case ColliderShape::Sphere:
            return roundContact(closestPointOnSegment(a, b, shape.center), shape.center, r + shape.radius);
        case ColliderShape::Capsule: {
            const SegmentParameters st = closestSegmentParameters(a, b, shape.segmentA, shape.segmentB, kTiny);
            return roundContact(a + (b - a) * st.s, shape.segmentA + (shape.segmentB - shape.segmentA) * st.t,
                                r + shape.radius);
        }
        case ColliderShape::Box: {
            // The core point nearest the box stands in for the whole capsule. It is taken into box
            // space with the transposed axes, which act as the inverse only while they are
            // orthonormal.
            const glm::vec3 q = a + (b - a) * segmentBoxClosest(a, b, shape).parameter;
            const glm::vec3 local = glm::transpose(shape.axes) * (q - shape.center);
            const glm::vec3 clamped = glm::clamp(local, -shape.halfExtents, shape.halfExtents);
            // Clamping changes the point only if it lies outside the box, and the clamped point is
            // then the nearest one on the box.
            if (clamped != local) return roundContact(q, shape.center + shape.axes * clamped, r);
            // The core is inside: out through the nearest face.
            int axis = 0;
            float room = INFINITY;
            for (int i = 0; i < 3; ++i) {
                const float gap = shape.halfExtents[i] - std::abs(local[i]);
                if (gap < room) {
                    room = gap;
                    axis = i;
                }
            }
            CapsuleContact c;
            c.normal = shape.axes[axis] * (local[axis] >= 0.0f ? 1.0f : -1.0f);
            // The push must bring the core point to the face and then clear the radius as well:
            // 0.1 below the face with radius 0.5 gives a depth of 0.6.
            c.depth = r + room;
            return c;
        }
    }
    // A kind with no case above yields depth 0, which callers treat as apart.
    return {};
}

// Refills both lists, keeping their capacity. The shapes are copied, so a whole move works on one
// snapshot of the solids.
void CharacterMotion::gather(PhysicsWorld& world, const Aabb& region, const CharacterShape& shape, ObjectId self) {
    world.staticSolidsNear(region, shape.solidLayers, ids_);
    solids_.clear();
    for (const ColliderId id : ids_) {
        if (!self.isNone() && world.owner(id) == self) continue;
        solids_.push_back({world.worldShape(id)});
    }
}

// Moves feet in place, so each solid is tested against the position left by the push before it.
// One push can drive the capsule into another solid, hence the repeated passes; they end early
// once a pass finds no overlap, and the cap stops two opposing solids from bouncing it forever.
bool CharacterMotion::resolve(glm::vec3& feet, const CharacterShape& shape, bool sideways,
                              CharacterMoveResult& result) const {
    const float r = shape.radius;
    // Keeps the core from turning upside down: at a height of twice the radius or less both ends
    // meet and the capsule is a sphere.
    const float coreTop = std::max(shape.height - r, r);
    // Slope limit as the smallest upward part of a normal; 50 degrees gives about 0.643, and
    // flatter ground has a larger value.
    const float walkable = std::cos(glm::radians(shape.maxSlopeDegrees));
    bool held = false;
    for (int pass = 0; pass < kResolvePasses; ++pass) {
        bool pushed = false;
        for (const Solid& solid : solids_) {
            const CapsuleContact c =
                capsuleContact(feet + glm::vec3(0.0f, r, 0.0f), feet + glm::vec3(0.0f, coreTop, 0.0f), r, solid.shape);
            if (c.depth <= 0.0f) continue;
            pushed = true;
            if (c.normal.y >= walkable) {
                feet += c.normal * (c.depth + shape.skinWidth);
                held = true;
                continue;
            }
            const glm::vec3 flat(c.normal.x, 0.0f, c.normal.z);
            const float flatLength = glm::length(flat);
            // A nearly vertical normal, such as a ceiling's, has no useful sideways direction, so
            // it is followed in full even while walking.
            if (!sideways || flatLength < 0.05f) {
                feet += c.normal * (c.depth + shape.skinWidth);
            } else {
                // A wall met while walking: out sideways only, so walking
                // into a slanted face neither lifts nor sinks the walker.
                const glm::vec3 out = flat / flatLength;
                // Going sideways takes a longer push to gain the same depth along the normal:
                // normal (0.8, 0.6, 0) with depth 0.1 needs 0.125. The cap of one capsule width
                // holds back steep normals, where the division could multiply the depth by up to
                // 20.
                feet += out * (std::min(c.depth / flatLength, 2.0f * r) + shape.skinWidth);
            }
            if (flatLength >= 0.05f) {
                result.hitWall = true;
                result.wallNormal = flat / flatLength;
            }
        }
        if (!pushed) break;
    }
    return held;
}

bool CharacterMotion::overlapsAny(glm::vec3 feet, const CharacterShape& shape) const {
    const float r = shape.radius;
    const float coreTop = std::max(shape.height - r, r);
    // Only tests and never pushes; merely touching, at depth 0, does not count as overlap.
    for (const Solid& solid : solids_)
        if (capsuleContact(feet + glm::vec3(0.0f, r, 0.0f), feet + glm::vec3(0.0f, coreTop, 0.0f), r, solid.shape).depth >
            0.0f)
            return true;
    return false;
}

CharacterMoveResult CharacterMotion::move(PhysicsWorld& world, glm::vec3 feet, glm::vec3 displacement,
                                          const CharacterShape& input, ObjectId self) {
    CharacterShape shape = input;
    // The radius floor also keeps the step sizes below from dividing by zero.
    shape.radius = std::max(shape.radius, 0.01f);
    shape.height = std::max(shape.height, 2.0f * shape.radius);
    shape.stepHeight = std::max(shape.stepHeight, 0.0f);
    CharacterMoveResult result;
    const glm::vec3 flat(displacement.x, 0.0f, displacement.z);
    const float flatLength = glm::length(flat);
    const float rise = std::max(displacement.y, 0.0f);
    const float fall = std::max(-displacement.y, 0.0f);
    // A rising character is not lifted as well, so a climb gains no extra step height.
    float lift = rise > 0.0f ? 0.0f : shape.stepHeight;
    const float snap = rise > 0.0f ? 0.0f : shape.stepHeight;

    // Everything the capsule may touch on the way, with its lift and drop.
    const float reach = shape.radius + shape.skinWidth;
    Aabb region;
    // The solids are gathered only once, so the box has to cover the raise, the full descent and
    // the skin gap in advance.
    region.min = glm::min(feet, feet + flat) - glm::vec3(reach, lift + fall + snap + reach, reach);
    region.max = glm::max(feet, feet + flat) + glm::vec3(reach, shape.height + lift + rise + reach, reach);
    gather(world, region, shape, self);

    glm::vec3 p = feet;
    resolve(p, shape, false, result);  // a solid that appeared around the capsule
    // Without headroom for the full step height the raise is dropped altogether, and ledges then
    // act as walls for this move.
    if (lift > 0.0f && overlapsAny(p + glm::vec3(0.0f, lift, 0.0f), shape)) lift = 0.0f;
    p.y += lift;

    // Walk in steps shorter than half the radius, so no wall thinner than
    // the capsule is crossed between two looks.
    const int steps = std::max(1, static_cast<int>(std::ceil(flatLength / (0.5f * shape.radius))));
    // At radius 0.5 a walk of 1.2 is cut into 5 steps of 0.24. A zero displacement still makes one
    // step, so walls are checked even when standing.
    const glm::vec3 step = flat / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        p += step;
        resolve(p, shape, true, result);
    }

    const float verticalStep = 0.5f * shape.radius;
    if (rise > 0.0f) {
        const int n = std::max(1, static_cast<int>(std::ceil(rise / verticalStep)));
        for (int i = 0; i < n; ++i) {
            p.y += rise / static_cast<float>(n);
            resolve(p, shape, false, result);
        }
    } else {
        // Down by the lift and the fall, and a step further to keep to a
        // ground that falls away; without ground that far, only the fall.
        const float topY = p.y;
        // With step height 0.3 and a fall of 0.1, the descent searches 0.7 down from the raised
        // position, which is 0.4 below where the feet began.
        const float down = lift + fall + snap;
        const int n = std::max(1, static_cast<int>(std::ceil(down / verticalStep)));
        for (int i = 0; i < n && !result.grounded; ++i) {
            p.y -= down / static_cast<float>(n);
            if (shape.hasGroundPlane && p.y <= shape.groundHeight) {
                p.y = shape.groundHeight;
                result.grounded = true;
            } else if (resolve(p, shape, false, result)) {
                result.grounded = true;
            }
        }
        // Only the height is restored, to the start less the fall; sideways pushes met on the way
        // down stay.
        if (!result.grounded) p.y = topY - lift - fall;
    }
    // Catches feet that end at or under the plane without the descent having landed them,
    // including after a climb.
    if (shape.hasGroundPlane && p.y <= shape.groundHeight) {
        p.y = shape.groundHeight;
        result.grounded = true;
    }
    result.position = p;
    return result;
}

}  // namespace engine
