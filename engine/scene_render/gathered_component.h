#pragma once
// The base of the components the render gather system visits (renderers,
// effects, lights, cameras): while enabled a component is listed in its
// kind's EnabledComponents in the Engine's RenderGatherSystem, and a copy
// is listed on its own, never in the original's slot.
//
//   class RingRenderer : public GatheredComponent<RingRenderer> { ... };
//
// A kind that does more when it is enabled (an effect that plays) overrides
// onEnable/onDisable and calls these too.
#include <cstdint>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/scene_render/render_gather_system.h"

namespace engine {

template <class T> class GatheredComponent : public ComponentOf<T> {
public:
    GatheredComponent() = default;
    GatheredComponent(const GatheredComponent& other) : ComponentOf<T>(other) {}

    void onEnable() override {
        RenderGatherSystem::of(this->engine()).template listOf<T>().add(static_cast<T&>(*this));
    }
    void onDisable() override {
        if (auto* gather = this->engine().template findSystem<RenderGatherSystem>())
            gather->template listOf<T>().remove(this->engine(), static_cast<T&>(*this));
    }

private:
    friend class EnabledComponents<T>;
    std::int32_t registrySlot_ = -1;
};

}  // namespace engine
