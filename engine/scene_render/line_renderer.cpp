/*
 * Holds a polyline's points and the phase of its dashes. Each frame the render gather system calls
 * advance(), which moves the phase at flowSpeed and wraps it at the period that dashPeriod()
 * derives from dashLength and the material's texture scale. The colour lives in the material, so
 * the authored "color" field reads and writes through it.
 */
#include "engine/scene_render/line_renderer.h"

#include <cmath>

#include "engine/authored_fields.h"
#include "engine/game_object.h"
#include "engine/scene_render/material_properties.h"
#include "engine/scene_render/render_gather_system.h"

namespace engine {


void LineRenderer::describeFields(ComponentFields<LineRenderer>& f) {
    using Self = LineRenderer;
    f.field("positions", &Self::points_)
        .field("useWorldSpace", &Self::useWorldSpace)
        .field("width", &Self::width)
        .field("loop", &Self::loop)
        .colour("color", [](const Self& l) { return l.material().color; }, [](Self& l, glm::vec4 c) { l.material().color = c; })
        .field("dashLength", &Self::dashLength)
        .field("flowSpeed", &Self::flowSpeed);
}

float LineRenderer::dashPeriod() const {
    if (dashLength <= 0.0f) return 0.0f;
    // The sign of the scale is dropped and the floor keeps a zero scale from dividing by zero. A
    // dashLength of 2 with scale 4 gives a period of 0.5.
    const float tiling = std::abs(textureScale(*material_, "_Texture").x);
    return dashLength / std::max(tiling, 0.001f);
}

void LineRenderer::advance(float dt) {
    // Stopped dashes keep their phase and resume from there.
    if (flowSpeed == 0.0f || material_->getInt("_IsActive", 1) == 0) return;
    const float period = dashPeriod();
    // Kept within one period so the phase never loses precision on a long run.
    dashPhase_ = period > 0.0f ? std::fmod(dashPhase_ + flowSpeed * dt, period) : 0.0f;
}

void LineRenderer::setPositionCount(int count) { points_.resize(count < 0 ? 0u : static_cast<std::size_t>(count)); }

void LineRenderer::setPosition(int index, const glm::vec3& point) {
    if (index >= 0 && index < positionCount()) points_[static_cast<std::size_t>(index)] = point;
}

glm::vec3 LineRenderer::position(int index) const {
    return index >= 0 && index < positionCount() ? points_[static_cast<std::size_t>(index)] : glm::vec3(0.0f);
}

std::vector<glm::vec3> LineRenderer::worldPoints() const {
    // World-space points ignore the object's transform.
    if (useWorldSpace) return points_;
    std::vector<glm::vec3> out;
    out.reserve(points_.size());
    for (const glm::vec3& p : points_) out.push_back(transform().transformPoint(p));
    return out;
}


}  // namespace engine
