#include "engine/tween/tween_system.h"

#include <memory>

#include "engine/engine.h"

namespace engine {

TweenManager& TweenSystem::of(Engine& engine) {
    if (TweenSystem* existing = engine.findSystem<TweenSystem>()) return existing->manager();
    return engine.addSystem(std::make_unique<TweenSystem>()).manager();
}

TweenManager& tweens() { return TweenSystem::of(Engine::get()); }

}  // namespace engine
