#include "engine/tween/tween_system.h"

#include <memory>

#include "engine/engine.h"

namespace engine {

TweenManager& TweenSystem::of(Engine& engine) {
    if (TweenSystem* existing = engine.findSystem<TweenSystem>()) return existing->manager();
    return engine.addSystem(std::make_unique<TweenSystem>(engine.serial())).manager();
}

TweenManager& tweens() { return TweenSystem::of(Engine::get()); }

WaitUntil waitForTween(TweenHandle handle) {
    // Looks the manager up on every test: the routine may outlive this Engine.
    return WaitUntil{[handle] {
        Engine* engine = Engine::current();
        if (engine == nullptr) return true;
        TweenSystem* system = engine->findSystem<TweenSystem>();
        return system == nullptr || system->manager().isDone(handle);
    }};
}

}  // namespace engine
