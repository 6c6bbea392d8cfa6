#include "engine/scene_render/line_renderer.h"

#include "engine/game_object.h"
#include "engine/scene_render/render_gather_system.h"

namespace engine {

LineRenderer::LineRenderer(const LineRenderer& other)
    : ComponentOf<LineRenderer>(other),
      useWorldSpace(other.useWorldSpace),
      width(other.width),
      loop(other.loop),
      points_(other.points_),
      material_(std::make_shared<Material>(*other.material_)) {}

void LineRenderer::setPositionCount(int count) { points_.resize(count < 0 ? 0u : static_cast<std::size_t>(count)); }

void LineRenderer::setPosition(int index, const glm::vec3& point) {
    if (index >= 0 && index < positionCount()) points_[static_cast<std::size_t>(index)] = point;
}

glm::vec3 LineRenderer::position(int index) const {
    return index >= 0 && index < positionCount() ? points_[static_cast<std::size_t>(index)] : glm::vec3(0.0f);
}

std::vector<glm::vec3> LineRenderer::worldPoints() const {
    if (useWorldSpace) return points_;
    std::vector<glm::vec3> out;
    out.reserve(points_.size());
    for (const glm::vec3& p : points_) out.push_back(transform().transformPoint(p));
    return out;
}

void LineRenderer::onEnable() { RenderGatherSystem::of(engine()).lines().add(*this); }
void LineRenderer::onDisable() {
    if (auto* s = engine().findSystem<RenderGatherSystem>()) s->lines().remove(engine(), *this);
}

}  // namespace engine
