#pragma once
// Small transform helpers: timed moves (routines the caller starts on one of
// its components; each step waits one frame), random points on the ground
// plane and local-scale shortcuts.
//
// The routines hold the objects by handle: when the moved object or the
// target dies they end at once, without their completion callback.
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/random.h"
#include "engine/routine.h"
#include "engine/transform.h"

class Extensions {
public:
    Extensions() = delete;

    // Accelerates towards the point along the straight line from where it
    // starts; ends (speed 0 reported) on the step after the point was
    // reached within 0.2 or passed. Does not snap onto the point.
    static engine::Routine MoveToPoint(engine::Transform& transform, glm::vec3 moveToPoint, float speed,
                                       float accelration, float maxSpeed, float rotRate,
                                       std::function<void()> onComplete = {},
                                       std::function<void(float)> onSpeedSet = {});
    // MoveToPoint at a constant speed, turning by rotationLerpRate, no callbacks.
    static engine::Routine SteadyWalk(engine::Transform& transform, glm::vec3 pointToMove, float speed,
                                      float rotationLerpRate);
    // Blends the chosen parts of the pose onto the target's current pose over
    // timeBudget seconds of game time, then sets them exactly.
    static engine::Routine ReTransform(engine::Transform& transform, engine::Transform& target, float timeBudget,
                                       bool doPosition, bool doRotation, bool doScale,
                                       std::function<void()> onComplete = {});

    // Ground-plane points (y kept). The generator defaults to the gameplay
    // stream; effects pass engine::cosmeticRandom().
    static glm::vec3 RandomPointOnCircle(glm::vec3 vector3, float radius,
                                         engine::Random& random = engine::gameplayRandom());
    static glm::vec3 RandomPointOnCircleEdge(glm::vec3 center, float radius,
                                             engine::Random& random = engine::gameplayRandom());
    static glm::vec3 RandomPointBetweenTwoCircle(glm::vec3 vector3, float innerRadius, float outerRadius,
                                                 engine::Random& random = engine::gameplayRandom());

    static void Scale(engine::Transform& tr, glm::vec3 value) { tr.setLocalScale(value); }
    static void Scale(engine::Transform& tr, float value) { tr.setLocalScale(glm::vec3(value)); }
    static void Scale(engine::Transform& tr, float x, float y, float z) { tr.setLocalScale({x, y, z}); }
    static void ScaleX(engine::Transform& tr, float x);
    static void ScaleY(engine::Transform& tr, float y);
    static void ScaleZ(engine::Transform& tr, float z);
    static void ScaleXZ(engine::Transform& tr, float x, float z);

    // Linear interpolation of rotations along the shorter arc, normalised;
    // t clamped to 0..1.
    static glm::quat LerpRotation(const glm::quat& a, const glm::quat& b, float t);
};
