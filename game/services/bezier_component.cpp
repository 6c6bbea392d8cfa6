/*
 * Moves an object along a quadratic curve in a coroutine that steps once per frame. Attack records
 * the object and passes everything by value to Fly, which picks a control point, makes the body
 * kinematic and places the object by curve parameter until the progress reaches the duration.
 * After each wait it first checks that the object is still alive and active. Arrival keeps a fixed
 * order: exact end position, body setting restored, callback, then the return to the pool.
 */
#include "game/services/bezier_component.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/rotation.h"
#include "game/services/object_pool.h"

namespace {

// Holds the flown object's body kinematic while the curve drives it.
class KinematicHold {
public:
    // Reads the earlier setting before overwriting it, so a body that was already kinematic stays
    // so after release. Without a body, hold and release do nothing.
    explicit KinematicHold(engine::GameObject& object) {
        if (engine::Rigidbody* body = object.getComponent<engine::Rigidbody>()) {
            body_ = engine::Handle<engine::Rigidbody>(body);
            wasKinematic_ = body->isKinematic();
            body->setKinematic(true);
        }
    }
    void release() {
        if (engine::Rigidbody* body = body_.get()) body->setKinematic(wasKinematic_);
        body_ = {};
    }

private:
    engine::Handle<engine::Rigidbody> body_;
    bool wasKinematic_ = false;
};

bool stillFlying(const engine::ObjectHandle& flown) {
    const engine::GameObject* object = flown.get();
    return object && object->activeInHierarchy();
}

engine::Routine Fly(engine::ObjectHandle flown, glm::vec3 startPoint, glm::vec3 endPoint, int bulletSpeed,
                    int controlPointSubdivision, int yPosMin, int yPosMax, int duration, bool shouldReset,
                    engine::Callback<void(bool)> fallCompleteCallback) {
    engine::GameObject* object = flown.get();
    if (!object) co_return;
    const glm::vec3 controlPoint = BezierComponent::ControlPoint(startPoint, endPoint, controlPointSubdivision, yPosMin,
                                                                 yPosMax, engine::gameplayRandom());
    KinematicHold hold(*object);
    // A speed of 0 or less would never arrive: such a throw lands at once.
    const float span = bulletSpeed > 0 ? static_cast<float>(duration) : 0.0f;
    float elapsedTime = 0.0f;
    bool first = true;
    while (true) {
        if (!first) {
            // Progress is counted in units of duration, not seconds: with speed 10 and duration 2,
            // a 0.05 s frame adds 0.5, so t grows by 0.25 and the flight takes 0.2 s.
            elapsedTime += engine::time().deltaTime() * static_cast<float>(bulletSpeed);
            const glm::vec3 toEnd = endPoint - object->transform().position();
            // The direction is taken from where the last frame left the object; when that is
            // practically the end point there is nothing to face, so the rotation stays.
            if (glm::dot(toEnd, toEnd) > 1e-10f) object->transform().setRotation(engine::lookRotation(toEnd));
        }
        first = false;
        // Tested before the division below, so a span of 0 leaves the loop without computing
        // elapsedTime / span.
        if (!(elapsedTime < span)) break;
        object->transform().setPosition(BezierComponent::GetPointOnBezierCurve(startPoint, controlPoint, endPoint,
                                                                               elapsedTime / span));
        co_await engine::NextFrame{};
        if (!stillFlying(flown)) {
            hold.release();
            co_return;
        }
        object = flown.get();
    }
    object->transform().setPosition(endPoint);
    hold.release();
    if (fallCompleteCallback) fallCompleteCallback(true);
    // The callback may have destroyed or hidden the object, so it is checked again before being
    // handed back.
    if (shouldReset && stillFlying(flown)) {
        // The scene's pool, where the fight takes its copies from.
        if (ObjectPool* pool = ObjectPool::instance.get()) pool->ReturnToPool(flown.get());
        else flown.get()->setActive(false);
    }
}

}  // namespace

engine::Routine BezierComponent::Attack(glm::vec3 startPoint, glm::vec3 endPoint, int bulletSpeed,
                                        engine::GameObject& tempBullet, int controlPointSubdivision, int yPosMin,
                                        int yPosMax, int _duration, bool shouldReset,
                                        engine::Callback<void(bool)> fallCompleteCallback) {
    RockBulletTransform = engine::ObjectHandle(tempBullet);
    // The routine keeps its own copies: this object may be gone long before
    // the flight ends.
    return Fly(RockBulletTransform, startPoint, endPoint, bulletSpeed, controlPointSubdivision, yPosMin, yPosMax,
               _duration, shouldReset, std::move(fallCompleteCallback));
}

glm::vec3 BezierComponent::GetPointOnBezierCurve(glm::vec3 startPoint, glm::vec3 controlPoint, glm::vec3 endPoint,
                                                 float t) {
    const float u = 1.0f - t;
    return u * u * startPoint + 2.0f * u * t * controlPoint + t * t * endPoint;
}

glm::vec3 BezierComponent::ControlPoint(glm::vec3 startPoint, glm::vec3 endPoint, int controlPointSubdivision,
                                        int yPosMin, int yPosMax, engine::Random& random) {
    const glm::vec3 d = endPoint - startPoint;
    // The bounds are sorted because std::clamp needs its low bound not above the high one.
    // Example: (0, 0, 0) to (0, 0, 8) gives 64 / 10 = 6.4, raised to 7 with bounds 7 and 10.
    const float height = std::clamp(glm::dot(d, d) / 10.0f, static_cast<float>(std::min(yPosMin, yPosMax)),
                                    static_cast<float>(std::max(yPosMin, yPosMax)));
    // A subdivision of 0 would divide by zero: it counts as 1 (the end's z).
    const float subdivision = static_cast<float>(controlPointSubdivision == 0 ? 1 : controlPointSubdivision);
    const float offset = static_cast<float>(random.range(-1, 1));  // -1 or 0
    // The same throw with a subdivision of 4 gives z = 0 - (0 - 8) / 4 = 2, which the offset turns
    // into 1 or 2.
    return {(startPoint.x + endPoint.x) * 0.5f, height, startPoint.z - (startPoint.z - endPoint.z) / subdivision + offset};
}
