/*
 * Moves, turns and scales transforms over several frames, and picks random points on the ground
 * plane. The public methods that return a routine turn their transforms into handles and pass them
 * to Move or Blend, which do the stepping. Both routines look their objects up again after a wait,
 * because an object may be destroyed while they are suspended. LerpRotation serves both: Move
 * feeds it the current rotation each frame, Blend the fixed starting one.
 */
#include "game/services/motion_extensions.h"

#include <algorithm>
#include <glm/gtc/constants.hpp>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/rotation.h"

namespace {

// Gives null once the object is gone. The pointer is good only until the next co_await, so callers
// resolve again after each wait.
engine::Transform* resolve(const engine::ObjectHandle& h) {
    engine::GameObject* o = h.get();
    return o ? &o->transform() : nullptr;
}

// Here speed is the starting speed, accelration is added per second, and rotRate is the share of
// the remaining turn made per second.
struct MoveSettings {
    float speed;
    float accelration;
    float maxSpeed;
    float rotRate;
};

engine::Routine Move(engine::ObjectHandle mover, glm::vec3 point, MoveSettings m, std::function<void()> onComplete,
                     std::function<void(float)> onSpeedSet) {
    engine::Transform* tr = resolve(mover);
    if (!tr) co_return;
    const glm::vec3 toPoint = point - tr->position();
    const float distance = glm::length(toPoint);
    // Starting exactly on the point would divide by zero, so the direction becomes zero and the
    // rotation target is the current one. The mover then stays put and the routine completes after
    // one frame.
    const glm::vec3 direction = distance > 0.0f ? toPoint / distance : glm::vec3(0.0f);
    const glm::quat targetRotation = distance > 0.0f ? engine::lookRotation(direction, engine::kUp) : tr->rotation();
    float speed = m.speed;
    while (true) {
        const float dt = engine::time().deltaTime();
        // Each frame closes a fraction of the turn still left, so the turning slows as it nears
        // the target: rate 5 with a 0.02 s frame covers a tenth of it. A rate of zero or less
        // leaves the rotation alone.
        if (m.rotRate > 0.0f) tr->setRotation(Extensions::LerpRotation(tr->rotation(), targetRotation, m.rotRate * dt));
        // Measured before this step's move: the end test below looks at it,
        // so the step that passes the point is followed by one more.
        const glm::vec3 remaining = point - tr->position();
        // With speed 2, acceleration 4, a 0.5 s frame and maximum 3, the sum 4 is cut to 3. The
        // lower bound of 0 means a negative acceleration can stop the mover but not reverse it.
        speed = std::clamp(speed + m.accelration * dt, 0.0f, m.maxSpeed);
        tr->translate(direction * speed * dt);
        if (onSpeedSet) onSpeedSet(speed);
        co_await engine::NextFrame{};
        tr = resolve(mover);
        if (!tr) co_return;
        // The dot product turns negative once the point lies behind, which catches steps too long
        // to land within 0.2. For example, steps of 1 towards a point 2.5 away measure 2.5, 1.5,
        // 0.5 and then -0.5 along the line, so the fourth step ends the move at 4.
        if (glm::length(remaining) <= 0.2f || glm::dot(remaining, direction) < 0.0f) {
            if (onSpeedSet) onSpeedSet(0.0f);
            if (onComplete) onComplete();
            co_return;
        }
    }
}

engine::Routine Blend(engine::ObjectHandle mover, engine::ObjectHandle target, float timeBudget, bool doPosition,
                      bool doRotation, bool doScale, std::function<void()> onComplete) {
    engine::Transform* tr = resolve(mover);
    if (!tr) co_return;
    // The start pose is captured once while the target's is read every frame, so the blend follows
    // a moving target without accumulating error.
    const glm::quat startRotation = tr->rotation();
    const glm::vec3 startPosition = tr->position();
    const glm::vec3 startScale = tr->localScale();
    const double start = engine::time().time();
    // A budget of zero or less skips the loop, so the pose is set at once and the division by
    // timeBudget is not reached.
    while (engine::time().time() < start + timeBudget) {
        engine::Transform* to = resolve(target);
        if (!to) co_return;
        const float t = std::clamp(static_cast<float>((engine::time().time() - start) / timeBudget), 0.0f, 1.0f);
        if (doRotation) tr->setRotation(Extensions::LerpRotation(startRotation, to->rotation(), t));
        if (doPosition) tr->setPosition(glm::mix(startPosition, to->position(), t));
        if (doScale) tr->setLocalScale(glm::mix(startScale, to->localScale(), t));
        co_await engine::NextFrame{};
        tr = resolve(mover);
        if (!tr) co_return;
    }
    // The last t in the loop is below 1, so the exact pose is set here. The target is resolved
    // again because it may have died during the final wait.
    engine::Transform* to = resolve(target);
    if (!to) co_return;
    if (doRotation) tr->setRotation(to->rotation());
    if (doPosition) tr->setPosition(to->position());
    if (doScale) tr->setLocalScale(to->localScale());
    if (onComplete) onComplete();
}

}  // namespace

engine::Routine Extensions::MoveToPoint(engine::Transform& transform, glm::vec3 moveToPoint, float speed,
                                        float accelration, float maxSpeed, float rotRate,
                                        std::function<void()> onComplete, std::function<void(float)> onSpeedSet) {
    return Move(transform.gameObject().handle(), moveToPoint, {speed, accelration, maxSpeed, rotRate},
                std::move(onComplete), std::move(onSpeedSet));
}

engine::Routine Extensions::SteadyWalk(engine::Transform& transform, glm::vec3 pointToMove, float speed,
                                       float rotationLerpRate) {
    // Zero acceleration with the maximum equal to the starting speed makes the clamp in Move
    // return the same speed every frame.
    return Move(transform.gameObject().handle(), pointToMove, {speed, 0.0f, speed, rotationLerpRate}, {}, {});
}

engine::Routine Extensions::ReTransform(engine::Transform& transform, engine::Transform& target, float timeBudget,
                                        bool doPosition, bool doRotation, bool doScale,
                                        std::function<void()> onComplete) {
    return Blend(transform.gameObject().handle(), target.gameObject().handle(), timeBudget, doPosition, doRotation,
                 doScale, std::move(onComplete));
}

glm::vec3 Extensions::RandomPointOnCircle(glm::vec3 vector3, float radius, engine::Random& random) {
    const float a = random.range(0.0f, glm::two_pi<float>());
    return {vector3.x + std::cos(a) * radius, vector3.y, vector3.z + std::sin(a) * radius};
}

glm::vec3 Extensions::RandomPointOnCircleEdge(glm::vec3 center, float radius, engine::Random& random) {
    const glm::vec2 p = random.insideUnitCircle();
    // Dividing by the length pushes the random point out to the edge: (0.3, 0.4) has length 0.5,
    // so radius 10 gives the offset (6, 0, 8). A point almost at the middle has no usable
    // direction and yields the centre itself.
    const float length = glm::length(p);
    if (length <= 1e-5f) return center;
    return center + glm::vec3(p.x, 0.0f, p.y) / length * radius;
}

glm::vec3 Extensions::RandomPointBetweenTwoCircle(glm::vec3 vector3, float innerRadius, float outerRadius,
                                                  engine::Random& random) {
    const float a = random.range(0.0f, glm::two_pi<float>());
    const float d = random.range(innerRadius, outerRadius);
    return {vector3.x + std::cos(a) * d, vector3.y, vector3.z + std::sin(a) * d};
}

void Extensions::ScaleX(engine::Transform& tr, float x) {
    glm::vec3 s = tr.localScale();
    s.x = x;
    tr.setLocalScale(s);
}
void Extensions::ScaleY(engine::Transform& tr, float y) {
    glm::vec3 s = tr.localScale();
    s.y = y;
    tr.setLocalScale(s);
}
void Extensions::ScaleZ(engine::Transform& tr, float z) {
    glm::vec3 s = tr.localScale();
    s.z = z;
    tr.setLocalScale(s);
}
void Extensions::ScaleXZ(engine::Transform& tr, float x, float z) {
    glm::vec3 s = tr.localScale();
    s.x = x;
    s.z = z;
    tr.setLocalScale(s);
}

glm::quat Extensions::LerpRotation(const glm::quat& a, const glm::quat& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // A quaternion and its negative describe the same rotation; flipping b when the dot product is
    // negative takes the shorter way round.
    const glm::quat to = glm::dot(a, b) < 0.0f ? -b : b;
    const glm::quat q = a * (1.0f - t) + to * t;
    const float len = glm::length(q);
    // After the flip, unit inputs cannot cancel out, so the fallback to b matters only for
    // degenerate input such as zero quaternions.
    return len > 0.0f ? q / len : b;
}
