#pragma once
// Rotation helpers on glm quaternions. Axes: +Z is forward, +Y up, +X right
// (right = cross(up, forward)); Euler angles are degrees applied Z, then X,
// then Y (roll, pitch, yaw), so eulerDegrees(0, 45, 0) turns about +Y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

inline constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};

glm::quat eulerDegrees(float x, float y, float z);
glm::quat eulerDegrees(const glm::vec3& degrees);
glm::vec3 toEulerDegrees(const glm::quat& q);  // each angle in [0, 360)

// The rotation whose forward is `forward` and whose up is as close to `up`
// as possible. A zero forward gives identity; a forward parallel to `up`
// keeps a stable up taken from the other axes.
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = kUp);
// Turns `from` towards `to` by at most maxDegrees (never overshoots).
glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
// Spherical interpolation, t clamped to 0..1, along the shorter arc.
glm::quat slerpRotation(const glm::quat& a, const glm::quat& b, float t);
// The smallest rotation taking direction `from` to direction `to`.
glm::quat fromToRotation(const glm::vec3& from, const glm::vec3& to);
// Angle in degrees between two rotations.
float angleBetween(const glm::quat& a, const glm::quat& b);
// Moves `current` towards `target` by at most maxDistance.
glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);

}  // namespace engine
