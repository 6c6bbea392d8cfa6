/*
 * Builds, reads back, measures and blends rotations held as quaternions. The Euler pair shares one
 * convention, so a change of order in eulerDegrees must be matched in toEulerDegrees.
 * rotateTowards is built from angleBetween and slerpRotation, turning a limit in degrees into a
 * fraction of the arc. Near-zero lengths and parallel directions are handled before anything is
 * divided or normalised.
 */
#include "engine/rotation.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::quat eulerDegrees(float x, float y, float z) {
    glm::quat qx = glm::angleAxis(glm::radians(x), kRight);
    glm::quat qy = glm::angleAxis(glm::radians(y), kUp);
    glm::quat qz = glm::angleAxis(glm::radians(z), kForward);
    return qy * qx * qz;
}

glm::quat eulerDegrees(const glm::vec3& d) { return eulerDegrees(d.x, d.y, d.z); }

glm::vec3 toEulerDegrees(const glm::quat& q) {
    // Inverse of qy * qx * qz: read the rotated basis.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm indexes columns first, so m[2] is the rotated forward and its y is -sin(x). Rounding can
    // push it past 1, where asin gives NaN.
    float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: put everything into y
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float rad) {
        float d = std::fmod(glm::degrees(rad), 360.0f);
        if (d < 0.0f) d += 360.0f;
        // A tiny negative angle plus 360 can round to exactly 360, which must read as 0.
        if (d >= 360.0f) d -= 360.0f;
        return d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Forward parallel to up: pick any perpendicular right.
        glm::vec3 other = std::abs(f.z) < 0.9f ? kForward : kRight;
        r = glm::cross(other, f);
    }
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float angleBetween(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, hence the abs. The dot is the cosine of half the angle:
    // 0.7071 gives 45, doubled to 90 degrees.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

glm::quat slerpRotation(const glm::quat& a, const glm::quat& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    glm::quat bb = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(glm::slerp(a, bb, t));
}

glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    float angle = angleBetween(from, to);
    if (angle < 1e-4f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3.
    return slerpRotation(from, to, std::min(1.0f, maxDegrees / angle));
}

glm::quat fromToRotation(const glm::vec3& from, const glm::vec3& to) {
    float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-6f || lt < 1e-6f) return glm::quat(1, 0, 0, 0);
    glm::vec3 a = from / lf, b = to / lt;
    float d = glm::dot(a, b);
    // For opposite directions 1 + d and the cross product both vanish, so a half turn about some
    // perpendicular axis is used instead.
    if (d < -0.999999f) {
        glm::vec3 axis = glm::cross(kRight, a);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(kUp, a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    glm::vec3 c = glm::cross(a, b);
    // (1 + cos, sin * axis) normalises to the half-angle quaternion without trigonometry.
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
    glm::vec3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDistance || len < 1e-9f) return target;
    return current + d / len * maxDistance;
}

}  // namespace engine
