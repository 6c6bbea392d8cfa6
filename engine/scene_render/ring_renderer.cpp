#include "engine/scene_render/ring_renderer.h"

#include "engine/scene_render/render_gather_system.h"

namespace engine {

void RingRenderer::onEnable() { RenderGatherSystem::of(engine()).rings().add(*this); }
void RingRenderer::onDisable() {
    if (auto* s = engine().findSystem<RenderGatherSystem>()) s->rings().remove(engine(), *this);
}

}  // namespace engine
