#pragma once
// Shakes its own object away from whatever enters its trigger volume: a
// crate or a plant that quivers when the hero brushes past it.
#include <glm/vec3.hpp>

#include "engine/authored_fields.h"
#include "engine/component.h"

namespace Ostrel::Utils {

class ShakeOnTrigger : public engine::ComponentOf<ShakeOnTrigger> {
public:
    // Authored.
    float ShakeDuration = 0.2f;  // seconds
    float ShakePower = 0.2f;     // world units along the push direction
    int VibrateCount = 20;

    static void describeFields(engine::ComponentFields<ShakeOnTrigger>& f) {
        f.field("ShakeDuration", &ShakeOnTrigger::ShakeDuration)
            .field("ShakePower", &ShakeOnTrigger::ShakePower)
            .field("VibrateCount", &ShakeOnTrigger::VibrateCount);
    }

    void onTriggerEnter(engine::Collider& other) override;

    // The flat push direction from `from` towards `self`, unit length, or
    // zero when the two stand (almost) on one vertical line.
    static glm::vec3 PushDirection(const glm::vec3& self, const glm::vec3& from);
};

}  // namespace Ostrel::Utils
