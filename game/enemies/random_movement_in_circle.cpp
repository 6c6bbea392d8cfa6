/*
 * Walks an object at constant speed toward a point on a circle's rim and draws a new point
 * whenever a countdown ends, whether or not the old one was reached.
 */
#include "game/enemies/random_movement_in_circle.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/engine.h"
#include "engine/random.h"

void RandomMovementInCircle::describeFields(engine::ComponentFields<RandomMovementInCircle>& f) {
    f.field("centerPoint", &RandomMovementInCircle::centerPoint)
        .field("radius", &RandomMovementInCircle::radius)
        .field("moveSpeed", &RandomMovementInCircle::moveSpeed)
        .field("changeDirectionInterval", &RandomMovementInCircle::changeDirectionInterval);
}

void RandomMovementInCircle::start() {
    centre_ = transform().position();
    timer = changeDirectionInterval;
    PickTarget();
}

void RandomMovementInCircle::PickTarget() {
    const engine::GameObject* c = centerPoint.get();
    const glm::vec3 centre = c ? c->transform().position() : centre_;
    const float a = glm::radians(engine::gameplayRandom().range(0.0f, 360.0f));
    // The object's own height is kept, so the walk stays level even if the centre object stands
    // higher or lower.
    targetPosition = glm::vec3(centre.x + std::cos(a) * radius, transform().position().y, centre.z + std::sin(a) * radius);
}

void RandomMovementInCircle::update() {
    const float dt = engine().time().deltaTime();
    const glm::vec3 at = transform().position();
    const glm::vec3 to = targetPosition - at;
    const float dist = glm::length(to);
    const float step = moveSpeed * dt;
    // Landing on the target once it lies within one step prevents overshoot, and at distance zero
    // it avoids the division. At speed 2 and a 0.02 s frame, the step is 0.04.
    transform().setPosition(dist <= step ? targetPosition : at + to / dist * step);
    timer -= dt;
    if (timer <= 0.0f) {
        PickTarget();
        timer = changeDirectionInterval;
    }
}
