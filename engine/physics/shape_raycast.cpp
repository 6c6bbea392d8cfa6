/*
 * Finds where a ray first enters a sphere, box or capsule. rayEnter picks the test by kind and
 * applies the distance limit afterwards, so the tests themselves work on an unlimited ray. The
 * direction must have unit length: sphereEntry leaves out the quadratic's leading coefficient on
 * that condition. It serves spheres as well as the two round ends of a capsule.
 */
#include <cmath>
#include <limits>

#include "engine/physics/shape_geometry.h"

namespace engine {

namespace {

// Entry distance into a sphere for an origin outside it.
std::optional<float> sphereEntry(glm::vec3 center, float radius, glm::vec3 origin, glm::vec3 dir) {
    const glm::vec3 m = origin - center;
    const float b = glm::dot(m, dir);
    const float c = glm::dot(m, m) - radius * radius;
    // c is not positive when the origin is inside or on the surface, and a positive b means the
    // ray points away from the centre.
    if (c <= 0.0f || b > 0.0f) return std::nullopt;
    const float disc = b * b - c;
    if (disc < 0.0f) return std::nullopt;
    // The smaller root is the entry. From (-5,0,0) along +x to a unit sphere at the origin, b is
    // -5, c is 24 and disc is 1, giving 5 - 1 = 4.
    return -b - std::sqrt(disc);
}

std::optional<RayEntry> raySphere(const WorldShape& s, glm::vec3 origin, glm::vec3 dir) {
    const auto t = sphereEntry(s.center, s.radius, origin, dir);
    if (!t) return std::nullopt;
    return RayEntry{*t, glm::normalize(origin + dir * *t - s.center)};
}

std::optional<RayEntry> rayBox(const WorldShape& s, glm::vec3 origin, glm::vec3 dir) {
    const glm::mat3 toLocal = glm::transpose(s.axes);
    const glm::vec3 o = toLocal * (origin - s.center);
    const glm::vec3 d = toLocal * dir;
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float h = s.halfExtents[i];
        // A ray parallel to this pair of faces either misses the box or is not limited by them.
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(o[i]) > h) return std::nullopt;
            continue;
        }
        float t1 = (-h - o[i]) / d[i];
        float t2 = (h - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        // The ray is inside the box once it has passed the last of the entry planes, so the
        // largest t1 wins and its axis supplies the normal, which faces against the ray.
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = i;
            enterSign = d[i] > 0.0f ? -1.0f : 1.0f;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return std::nullopt;
    }
    if (enterAxis < 0 || tEnter < 0.0f) return std::nullopt;  // inside, or box behind
    return RayEntry{tEnter, s.axes[enterAxis] * enterSign};
}

std::optional<RayEntry> rayCapsule(const WorldShape& s, glm::vec3 origin, glm::vec3 dir) {
    const float r2 = s.radius * s.radius;
    // This check covers the whole capsule, so the origin is also outside both end spheres tested
    // next.
    const glm::vec3 core = closestPointOnSegment(s.segmentA, s.segmentB, origin);
    if (glm::dot(origin - core, origin - core) <= r2) return std::nullopt;

    std::optional<RayEntry> best;
    auto consider = [&](float t, glm::vec3 normal) {
        if (!best || t < best->distance) best = RayEntry{t, normal};
    };
    // An end sphere can also be entered inside the cylindrical part, but then the side is reached
    // earlier and consider keeps the smaller distance.
    for (glm::vec3 cap : {s.segmentA, s.segmentB})
        if (auto t = sphereEntry(cap, s.radius, origin, dir))
            consider(*t, glm::normalize(origin + dir * *t - cap));

    const glm::vec3 axis = s.segmentB - s.segmentA;
    const float length = std::sqrt(glm::dot(axis, axis));
    if (length > 1e-6f) {
        const glm::vec3 u = axis / length;
        const glm::vec3 m = origin - s.segmentA;
        // Removing the part along the axis reduces the side to a circle test in the plane across
        // it.
        const glm::vec3 mPerp = m - u * glm::dot(m, u);
        const glm::vec3 dPerp = dir - u * glm::dot(dir, u);
        const float a = glm::dot(dPerp, dPerp);
        const float b = glm::dot(mPerp, dPerp);
        const float c = glm::dot(mPerp, mPerp) - r2;
        const float disc = b * b - a * c;
        // A ray along the axis has no sideways motion and can enter only through the ends.
        if (a > 1e-12f && disc >= 0.0f) {
            const float t = (-b - std::sqrt(disc)) / a;
            const float along = glm::dot(m + dir * t, u);
            // The side exists only between the core ends; beyond them the end spheres decide.
            if (t >= 0.0f && along >= 0.0f && along <= length)
                consider(t, glm::normalize(mPerp + dPerp * t));
        }
    }
    return best;
}

}  // namespace

std::optional<RayEntry> rayEnter(const WorldShape& shape, glm::vec3 origin, glm::vec3 unitDirection,
                                 float maxDistance) {
    std::optional<RayEntry> hit;
    switch (shape.kind) {
        case ColliderShape::Sphere: hit = raySphere(shape, origin, unitDirection); break;
        case ColliderShape::Box: hit = rayBox(shape, origin, unitDirection); break;
        case ColliderShape::Capsule: hit = rayCapsule(shape, origin, unitDirection); break;
    }
    if (hit && hit->distance > maxDistance) return std::nullopt;
    return hit;
}

}  // namespace engine
