#include "game/services/shake_on_trigger.h"

#include <glm/geometric.hpp>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/random.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"

namespace Ostrel::Utils {

glm::vec3 ShakeOnTrigger::PushDirection(const glm::vec3& self, const glm::vec3& from) {
    glm::vec3 d = self - from;
    d.y = 0.0f;
    const float length = glm::length(d);
    return length <= 0.00001f ? glm::vec3(0.0f) : d / length;
}

void ShakeOnTrigger::onTriggerEnter(engine::Collider& other) {
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    // A shake that is cut short must not snap the object to its end first.
    tweens.killTarget(gameObject().id(), false);
    const glm::vec3 direction = PushDirection(transform().position(), other.transform().position());
    engine::ShakeParams params;
    params.duration = ShakeDuration;
    params.strength = direction * ShakePower;
    params.vibrato = VibrateCount;
    params.randomness = 90.0f;
    params.fadeOut = true;
    // Cosmetic: the shake's wobble never changes a run's outcome.
    params.seed = engine::cosmeticRandom().nextU64();
    engine::shakePosition(tweens, transform(), params);
}

}  // namespace Ostrel::Utils
