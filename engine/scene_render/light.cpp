#include "engine/scene_render/light.h"

#include "engine/scene_render/render_gather_system.h"

namespace engine {

void Light::onEnable() { RenderGatherSystem::of(engine()).lights().add(*this); }
void Light::onDisable() {
    if (auto* s = engine().findSystem<RenderGatherSystem>()) s->lights().remove(engine(), *this);
}

}  // namespace engine
