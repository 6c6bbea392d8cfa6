/*
 * Steps the registered animators forward each frame, giving each the scaled or unscaled delta it
 * asks for. Before attached() has supplied the engine, afterUpdate does nothing.
 */
#include "engine/animation/animator_system.h"

#include <memory>

#include "engine/engine.h"

namespace engine {

void AnimatorSystem::afterUpdate(float dt, float unscaledDt) {
    if (!engine_) return;
    animators_.forEach(*engine_, [&](Animator& a) { a.advance(a.usesUnscaledTime() ? unscaledDt : dt); });
}

AnimatorSystem& AnimatorSystem::of(Engine& engine) {
    if (auto* s = engine.findSystem<AnimatorSystem>()) return *s;
    return engine.addSystem(std::make_unique<AnimatorSystem>());
}

}  // namespace engine
