/*
 * Turns local collider shapes into world-space ones and answers bounds, closest-point and overlap
 * questions about them. makeWorldShape has to run first, because the other functions read the
 * world fields it fills in for the shape's kind. shapesOverlap then picks a test by the two kinds:
 * a pair with a sphere goes through the closest point, two boxes through separating axes, and the
 * remaining capsule pairs through the distance from the core segment. Nothing here keeps state
 * between calls.
 */
#include "engine/physics/shape_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

LocalShape LocalShape::sphere(glm::vec3 center, float radius) {
    LocalShape s;
    s.kind = ColliderShape::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

// The size holds full edge lengths; makeWorldShape halves them.
LocalShape LocalShape::box(glm::vec3 center, glm::vec3 size) {
    LocalShape s;
    s.kind = ColliderShape::Box;
    s.center = center;
    s.size = size;
    return s;
}

// The height spans the whole capsule, round ends included. The axis is clamped because
// makeWorldShape uses it as an index into the scale and the rotation columns.
LocalShape LocalShape::capsule(glm::vec3 center, float radius, float height, int axis) {
    LocalShape s;
    s.kind = ColliderShape::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.axis = std::clamp(axis, 0, 2);
    return s;
}

namespace {

float lengthSq(glm::vec3 v) { return glm::dot(v, v); }

// Normalises the quaternion, since the box code inverts the axes by transposing them and that
// holds only for a pure rotation. The negated comparison also catches a NaN length, which falls
// back to identity just as a zero quaternion does.
glm::quat safeRotation(glm::quat q) {
    const float len = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    if (!(len > 1e-12f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::quat(q.w / len, q.x / len, q.y / len, q.z / len);
}

}  // namespace

WorldShape makeWorldShape(const LocalShape& shape, const Pose& pose) {
    WorldShape w;
    w.kind = shape.kind;
    const glm::quat rotation = safeRotation(pose.rotation);
    const glm::mat3 axes = glm::mat3_cast(rotation);
    const glm::vec3 absScale = glm::abs(pose.scale);
    // The offset is scaled, then rotated, then moved: centre (1,0,0) with scale 2 at position
    // (10,0,0), unrotated, lands at (12,0,0). A negative scale mirrors the centre, while the sizes
    // below use absScale and stay non-negative.
    w.center = pose.position + axes * (pose.scale * shape.center);
    switch (shape.kind) {
        case ColliderShape::Sphere:
            w.radius = std::abs(shape.radius) * std::max({absScale.x, absScale.y, absScale.z});
            break;
        case ColliderShape::Box:
            w.axes = axes;
            w.halfExtents = glm::abs(shape.size) * 0.5f * absScale;
            break;
        case ColliderShape::Capsule: {
            const int axis = std::clamp(shape.axis, 0, 2);
            // The two axes across the capsule widen it; for axis 1 these are 2 and 0.
            const float side = std::max(absScale[(axis + 1) % 3], absScale[(axis + 2) % 3]);
            w.radius = std::abs(shape.radius) * side;
            // Never less than the radius, so the core length below cannot turn negative. Radius
            // 0.5 and height 2 at scale 1 put the core ends 0.5 from the centre; a sideways scale
            // of 3 makes the radius 1.5 and the core a single point, which behaves as a sphere.
            const float halfHeight = std::max(std::abs(shape.height) * absScale[axis] * 0.5f, w.radius);
            const glm::vec3 along = axes[axis] * (halfHeight - w.radius);
            w.segmentA = w.center - along;
            w.segmentB = w.center + along;
            break;
        }
    }
    return w;
}

Aabb boundsOf(const WorldShape& s) {
    switch (s.kind) {
        case ColliderShape::Sphere:
            return {s.center - glm::vec3(s.radius), s.center + glm::vec3(s.radius)};
        case ColliderShape::Box: {
            glm::vec3 extent{0.0f};
            // Each rotated box axis adds its reach along the world axes. A box with half extents
            // of 1 turned 45 degrees about z reaches 0.707 + 0.707 = 1.414 in x and y, and still 1
            // in z.
            for (int j = 0; j < 3; ++j) extent += glm::abs(s.axes[j]) * s.halfExtents[j];
            return {s.center - extent, s.center + extent};
        }
        case ColliderShape::Capsule:
            return {glm::min(s.segmentA, s.segmentB) - glm::vec3(s.radius),
                    glm::max(s.segmentA, s.segmentB) + glm::vec3(s.radius)};
    }
    return {};
}

glm::vec3 closestPointOnSegment(glm::vec3 a, glm::vec3 b, glm::vec3 p) {
    const glm::vec3 ab = b - a;
    const float len2 = lengthSq(ab);
    // A segment without length would divide by zero below.
    if (len2 <= 0.0f) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

glm::vec3 closestPointOn(const WorldShape& s, glm::vec3 p) {
    switch (s.kind) {
        case ColliderShape::Sphere: {
            const glm::vec3 d = p - s.center;
            const float len2 = lengthSq(d);
            // Besides reporting points inside as themselves, this keeps the centre, where d is
            // zero, away from the division.
            if (len2 <= s.radius * s.radius) return p;
            return s.center + d * (s.radius / std::sqrt(len2));
        }
        case ColliderShape::Box: {
            const glm::vec3 local = glm::transpose(s.axes) * (p - s.center);
            const glm::vec3 clamped = glm::clamp(local, -s.halfExtents, s.halfExtents);
            // Nothing was clamped, so p is inside. Returning p itself avoids rounding on the way
            // to box space and back, and the distance comes out as exactly 0.
            if (clamped == local) return p;
            return s.center + s.axes * clamped;
        }
        case ColliderShape::Capsule: {
            // From here the capsule is a sphere placed at the nearest core point.
            const glm::vec3 core = closestPointOnSegment(s.segmentA, s.segmentB, p);
            const glm::vec3 d = p - core;
            const float len2 = lengthSq(d);
            if (len2 <= s.radius * s.radius) return p;
            return core + d * (s.radius / std::sqrt(len2));
        }
    }
    return p;
}

// Solves for the closest points of the two infinite lines, then pulls the result back onto the
// segments. The degenerate cases come first because a and e are divisors later on.
SegmentParameters closestSegmentParameters(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2, glm::vec3 q2, float tolerance) {
    const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = lengthSq(d1), e = lengthSq(d2), f = glm::dot(d2, r);
    SegmentParameters out;
    float& s = out.s;
    float& t = out.t;
    if (a <= tolerance && e <= tolerance) return out;
    if (a <= tolerance) {
        t = std::clamp(f / e, 0.0f, 1.0f);
        return out;
    }
    const float c = glm::dot(d1, r);
    if (e <= tolerance) {
        s = std::clamp(-c / a, 0.0f, 1.0f);
        return out;
    }
    const float b = glm::dot(d1, d2);
    const float denom = a * e - b * b;
    // The denominator equals a * e times the squared sine of the angle between the segments, so
    // comparing it with a * e tests the angle whatever the lengths are. For parallel segments any
    // s would do as a start, and t is fitted to it.
    s = denom > tolerance * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
    t = (b * s + f) / e;
    // Moving t back to an end invalidates s, so s is projected again onto that end. For
    // (0,0,0)-(2,0,0) and (1,1,0)-(1,3,0), s is 0.5 and t is -0.5; t becomes 0, s stays 0.5, and
    // the distance is 1.
    if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
    } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
    }
    return out;
}

float segmentSegmentDistanceSq(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2, glm::vec3 q2) {
    const SegmentParameters st = closestSegmentParameters(p1, q1, p2, q2, 1e-12f);
    return lengthSq((p1 + (q1 - p1) * st.s) - (p2 + (q2 - p2) * st.t));
}

// The squared distance from a point moving along the segment to the box is a
// convex, piecewise quadratic function of the segment parameter; its pieces
// change only where the point crosses a face plane, so each piece is
// minimised in closed form.
SegmentBoxClosest segmentBoxClosest(glm::vec3 a, glm::vec3 b, const WorldShape& box) {
    // The axes are orthonormal, so the transpose is the inverse. In box space the faces are the
    // planes at plus and minus h on each axis.
    const glm::mat3 toLocal = glm::transpose(box.axes);
    const glm::vec3 p = toLocal * (a - box.center);
    const glm::vec3 d = toLocal * (b - a);
    const glm::vec3 h = box.halfExtents;

    // Two ends plus at most two face planes on three axes make eight.
    std::array<float, 8> cuts{};
    int count = 0;
    cuts[count++] = 0.0f;
    cuts[count++] = 1.0f;
    for (int i = 0; i < 3; ++i) {
        // Motion parallel to a pair of faces never crosses them, and the division would fail.
        if (d[i] == 0.0f) continue;
        for (float plane : {-h[i], h[i]}) {
            const float t = (plane - p[i]) / d[i];
            if (t > 0.0f && t < 1.0f) cuts[count++] = t;
        }
    }
    for (int i = 1; i < count; ++i)  // at most eight values
        for (int j = i; j > 0 && cuts[j - 1] > cuts[j]; --j) std::swap(cuts[j - 1], cuts[j]);

    SegmentBoxClosest out{INFINITY, 0.0f};
    float best = INFINITY;
    for (int k = 0; k + 1 < count; ++k) {
        const float t0 = cuts[k], t1 = cuts[k + 1];
        // No face plane is crossed within a piece, so its middle shows which side of each plane
        // the whole piece is on. Axes on which it lies between the faces add nothing to the
        // distance.
        const float mid = 0.5f * (t0 + t1);
        float qa = 0.0f, qb = 0.0f, qc = 0.0f;  // qa t^2 + qb t + qc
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
        // The vertex of the parabola, held within the piece. With half extents of 1 and a segment
        // from (-2,0,0) to (2,0,0), the cuts are 0.25 and 0.75; the first piece has qa 16, qb -8,
        // qc 1 and reaches 0 at t = 0.25. The middle piece is inside and moves the parameter to
        // 0.5.
        if (qa > 0.0f) t = std::clamp(-qb / (2.0f * qa), t0, t1);
        else if (qb < 0.0f) t = t1;
        const float dist = (qa * t + qb) * t + qc;
        // Rounding can push a zero distance slightly below 0.
        out.distanceSq = std::min(out.distanceSq, std::max(0.0f, dist));
        // Inside the box the distance is 0 all along a piece: take the middle
        // of the part inside, the deepest point of a straight core. It wins
        // the tie with the piece before it, which reaches 0 at the face.
        const bool inside = qa == 0.0f && qc == 0.0f;
        if (dist < best || (inside && dist <= best)) {
            best = dist;
            out.parameter = inside ? mid : t;
        }
    }
    return out;
}

float segmentBoxDistanceSq(glm::vec3 a, glm::vec3 b, const WorldShape& box) {
    return segmentBoxClosest(a, b, box).distanceSq;
}

bool boxesOverlap(const WorldShape& a, const WorldShape& b) {
    // Separating axes: the 3 + 3 face normals and the 9 edge cross products.
    // The epsilon keeps near-parallel edge axes from producing false gaps.
    constexpr float eps = 1e-6f;
    float R[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Box b's axes expressed in box a's frame, so the tests below need no further
            // world-space vectors.
            R[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(R[i][j]) + eps;
        }
    const glm::vec3 tw = b.center - a.center;
    const glm::vec3 t{glm::dot(tw, a.axes[0]), glm::dot(tw, a.axes[1]), glm::dot(tw, a.axes[2])};
    const glm::vec3& ea = a.halfExtents;
    const glm::vec3& eb = b.halfExtents;
    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float dist = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (std::abs(dist) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis is a's edge i crossed with b's edge j. It is perpendicular to both, so
            // neither edge adds to its own box's radius and only the other two extents appear.
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float dist = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::abs(dist) > ra + rb) return false;
        }
    }
    return true;
}

bool sphereOverlaps(const WorldShape& s, glm::vec3 center, float radius) {
    // A centre inside the shape gives distance 0, so it overlaps even with radius 0.
    return lengthSq(closestPointOn(s, center) - center) <= radius * radius;
}

bool shapesOverlap(const WorldShape& a, const WorldShape& b) {
    // Ordering the kinds leaves one half of the pairs to handle; the swapped call cannot swap
    // again.
    if (a.kind > b.kind) return shapesOverlap(b, a);  // Sphere < Box < Capsule
    switch (a.kind) {
        case ColliderShape::Sphere:
            return sphereOverlaps(b, a.center, a.radius);
        case ColliderShape::Box:
            if (b.kind == ColliderShape::Box) return boxesOverlap(a, b);
            return segmentBoxDistanceSq(b.segmentA, b.segmentB, a) <= b.radius * b.radius;
        case ColliderShape::Capsule: {
            const float r = a.radius + b.radius;
            return segmentSegmentDistanceSq(a.segmentA, a.segmentB, b.segmentA, b.segmentB) <= r * r;
        }
    }
    return false;
}

}  // namespace engine
