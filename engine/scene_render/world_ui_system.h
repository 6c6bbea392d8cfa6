#pragma once
// Writes the world-anchored interface (damage numbers, waypoint markers and
// every other WorldUiSource) into the RenderFrame's worldUi list, which it
// owns: in the render slot, when the gather system builds frames, the list
// is rebuilt from scratch. Sources are advanced in the late slot whether or
// not frames are drawn, so headless runs age numbers and pulses the same way.
#include <vector>

#include "engine/frame_system.h"
#include "engine/render/render_frame.h"
#include "engine/scene_render/component_registry.h"
#include "engine/scene_render/damage_numbers.h"
#include "engine/scene_render/world_ui_source.h"

namespace engine {

class Engine;

class WorldUiSystem final : public FrameSystem {
public:
    // The Engine's world UI system, added on first use.
    static WorldUiSystem& of(Engine& engine);

    void attached(Engine& engine) override { engine_ = &engine; }
    void lateUpdate(float dt, float unscaledDt) override;
    void render() override;

    DamageNumberPool& damageNumbers() { return damageNumbers_; }
    EnabledComponents<WorldUiSource>& sources() { return sources_; }

    // Everything shown now, in draw-list order: sources in enable order, then
    // damage numbers oldest first (tests call it directly).
    void buildItems(std::vector<WorldUiItem>& out);

private:
    Engine* engine_ = nullptr;  // the Engine owns this system
    DamageNumberPool damageNumbers_;
    EnabledComponents<WorldUiSource> sources_;
};

}  // namespace engine
