/*
 * Runs the world UI sources in two steps, advancing them in the late update and collecting their
 * items at render. Sources join and leave the list through their own enable and disable.
 */
#include "engine/scene_render/world_ui_system.h"

#include <memory>

#include "engine/engine.h"
#include "engine/scene_render/render_gather_system.h"

namespace engine {

WorldUiSystem& WorldUiSystem::of(Engine& engine) {
    if (auto* s = engine.findSystem<WorldUiSystem>()) return *s;
    return engine.addSystem(std::make_unique<WorldUiSystem>());
}

void WorldUiSystem::lateUpdate(float dt, float unscaledDt) {
    // Damage numbers age on scaled time; sources get both steps and choose.
    damageNumbers_.advance(dt);
    if (!engine_) return;
    sources_.forEach(*engine_, [&](WorldUiSource& s) { s.advance(dt, unscaledDt); });
}

void WorldUiSystem::render() {
    if (!engine_) return;
    auto* gather = engine_->findSystem<RenderGatherSystem>();
    if (!gather || !gather->buildsFrames()) return;
    buildItems(gather->frame().worldUi);
}

void WorldUiSystem::buildItems(std::vector<WorldUiItem>& out) {
    // The list is reused between frames, so old items must go first.
    out.clear();
    if (engine_) sources_.forEach(*engine_, [&](WorldUiSource& s) { s.appendWorldUi(out); });
    damageNumbers_.appendWorldUi(out);
}

void WorldUiSource::onEnable() { WorldUiSystem::of(engine()).sources().add(*this); }

void WorldUiSource::onDisable() {
    // Looks the system up without of(), so disabling never creates one.
    if (auto* s = engine().findSystem<WorldUiSystem>()) s->sources().remove(engine(), *this);
}

}  // namespace engine
