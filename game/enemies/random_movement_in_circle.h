#pragma once
// A small wanderer: walks to a point drawn on a circle round its centre, and
// draws a new one every few seconds (a critter, a drifting marker).
#include <glm/vec3.hpp>

#include "engine/authored_fields.h"
#include "engine/component.h"
#include "engine/handle.h"

class RandomMovementInCircle : public engine::ComponentOf<RandomMovementInCircle> {
public:
    engine::ObjectHandle centerPoint;  // the object's own start when unset
    float radius = 5.0f;
    float moveSpeed = 2.0f;  // units per second
    float changeDirectionInterval = 2.0f;
    glm::vec3 targetPosition{0.0f};
    float timer = 0.0f;

    static void describeFields(engine::ComponentFields<RandomMovementInCircle>& f);

    void start() override;
    void update() override;

private:
    void PickTarget();
    glm::vec3 centre_{0.0f};
};
