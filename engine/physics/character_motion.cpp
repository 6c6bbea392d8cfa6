#include "engine/physics/character_motion.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr int kResolvePasses = 4;
constexpr float kTiny = 1e-6f;

// The segment parameter (0..1) of the point of a-b nearest to the box. The
// squared distance is convex and piecewise quadratic in the parameter, with
// pieces changing where the point crosses a face plane; each piece is
// minimised in closed form.
float segmentBoxClosestParameter(glm::vec3 a, glm::vec3 b, const WorldShape& box) {
    const glm::mat3 toLocal = glm::transpose(box.axes);
    const glm::vec3 p = toLocal * (a - box.center);
    const glm::vec3 d = toLocal * (b - a);
    const glm::vec3 h = box.halfExtents;
    std::array<float, 8> cuts{};
    int count = 0;
    cuts[count++] = 0.0f;
    cuts[count++] = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.0f) continue;
        for (const float plane : {-h[i], h[i]}) {
            const float t = (plane - p[i]) / d[i];
            if (t > 0.0f && t < 1.0f) cuts[count++] = t;
        }
    }
    std::sort(cuts.begin(), cuts.begin() + count);
    float best = INFINITY, bestT = 0.0f;
    for (int k = 0; k + 1 < count; ++k) {
        const float t0 = cuts[k], t1 = cuts[k + 1];
        const float mid = 0.5f * (t0 + t1);
        float qa = 0.0f, qb = 0.0f, qc = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const float x = p[i] + mid * d[i];
            float offset;
            if (x > h[i]) offset = p[i] - h[i];
            else if (x < -h[i]) offset = p[i] + h[i];
            else continue;
            qa += d[i] * d[i];
            qb += 2.0f * offset * d[i];
            qc += offset * offset;
        }
        float t = t0;
        if (qa > 0.0f) t = std::clamp(-qb / (2.0f * qa), t0, t1);
        else if (qb < 0.0f) t = t1;
        const float dist = (qa * t + qb) * t + qc;
        // Inside the box the distance is 0 all along a piece: take the middle
        // of the part inside, the deepest point of a straight core.
        const bool inside = qa == 0.0f && qc == 0.0f;
        const float value = inside ? 0.0f : dist;
        const float at = inside ? mid : t;
        if (value < best) {
            best = value;
            bestT = at;
        }
    }
    return bestT;
}

// Parameters s (on p1-q1) and t (on p2-q2) of the closest points of two segments.
void closestSegmentParameters(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2, glm::vec3 q2, float& s, float& t) {
    const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    s = t = 0.0f;
    if (a <= kTiny && e <= kTiny) return;
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
        return;
    }
    const float c = glm::dot(d1, r);
    if (e <= kTiny) {
        s = std::clamp(-c / a, 0.0f, 1.0f);
        return;
    }
    const float bb = glm::dot(d1, d2);
    const float denom = a * e - bb * bb;
    s = denom > kTiny * a * e ? std::clamp((bb * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
    t = (bb * s + f) / e;
    if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
    } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((bb - c) / a, 0.0f, 1.0f);
    }
}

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
            float s = 0.0f, t = 0.0f;
            closestSegmentParameters(a, b, shape.segmentA, shape.segmentB, s, t);
            return roundContact(a + (b - a) * s, shape.segmentA + (shape.segmentB - shape.segmentA) * t,
                                r + shape.radius);
        }
        case ColliderShape::Box: {
            const glm::vec3 q = a + (b - a) * segmentBoxClosestParameter(a, b, shape);
            const glm::vec3 local = glm::transpose(shape.axes) * (q - shape.center);
            const glm::vec3 clamped = glm::clamp(local, -shape.halfExtents, shape.halfExtents);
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
            c.depth = r + room;
            return c;
        }
    }
    return {};
}

void CharacterMotion::gather(PhysicsWorld& world, const Aabb& region, const CharacterShape& shape, ObjectId self) {
    world.staticSolidsNear(region, shape.solidLayers, ids_);
    solids_.clear();
    for (const ColliderId id : ids_) {
        if (!self.isNone() && world.owner(id) == self) continue;
        solids_.push_back({world.worldShape(id)});
    }
}

bool CharacterMotion::resolve(glm::vec3& feet, const CharacterShape& shape, bool sideways,
                              CharacterMoveResult& result) const {
    const float r = shape.radius;
    const float coreTop = std::max(shape.height - r, r);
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
            if (!sideways || flatLength < 0.05f) {
                feet += c.normal * (c.depth + shape.skinWidth);
            } else {
                // A wall met while walking: out sideways only, so walking
                // into a slanted face neither lifts nor sinks the walker.
                const glm::vec3 out = flat / flatLength;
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
    for (const Solid& solid : solids_)
        if (capsuleContact(feet + glm::vec3(0.0f, r, 0.0f), feet + glm::vec3(0.0f, coreTop, 0.0f), r, solid.shape).depth >
            0.0f)
            return true;
    return false;
}

CharacterMoveResult CharacterMotion::move(PhysicsWorld& world, glm::vec3 feet, glm::vec3 displacement,
                                          const CharacterShape& input, ObjectId self) {
    CharacterShape shape = input;
    shape.radius = std::max(shape.radius, 0.01f);
    shape.height = std::max(shape.height, 2.0f * shape.radius);
    shape.stepHeight = std::max(shape.stepHeight, 0.0f);
    CharacterMoveResult result;
    const glm::vec3 flat(displacement.x, 0.0f, displacement.z);
    const float flatLength = glm::length(flat);
    const float rise = std::max(displacement.y, 0.0f);
    const float fall = std::max(-displacement.y, 0.0f);
    float lift = rise > 0.0f ? 0.0f : shape.stepHeight;
    const float snap = rise > 0.0f ? 0.0f : shape.stepHeight;

    // Everything the capsule may touch on the way, with its lift and drop.
    const float reach = shape.radius + shape.skinWidth;
    Aabb region;
    region.min = glm::min(feet, feet + flat) - glm::vec3(reach, lift + fall + snap + reach, reach);
    region.max = glm::max(feet, feet + flat) + glm::vec3(reach, shape.height + lift + rise + reach, reach);
    gather(world, region, shape, self);

    glm::vec3 p = feet;
    resolve(p, shape, false, result);  // a solid that appeared around the capsule
    if (lift > 0.0f && overlapsAny(p + glm::vec3(0.0f, lift, 0.0f), shape)) lift = 0.0f;
    p.y += lift;

    // Walk in steps shorter than half the radius, so no wall thinner than
    // the capsule is crossed between two looks.
    const int steps = std::max(1, static_cast<int>(std::ceil(flatLength / (0.5f * shape.radius))));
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
        if (!result.grounded) p.y = topY - lift - fall;
    }
    if (shape.hasGroundPlane && p.y <= shape.groundHeight) {
        p.y = shape.groundHeight;
        result.grounded = true;
    }
    result.position = p;
    return result;
}

}  // namespace engine
