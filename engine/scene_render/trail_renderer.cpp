/*
 * Keeps a trail as a list of aged points: simulate() expires old ones and drops new ones, and
 * linePoints() turns the list into a line ending at the object.
 */
#include "engine/scene_render/trail_renderer.h"

#include <glm/geometric.hpp>

#include "engine/authored_fields.h"
#include "engine/game_object.h"
#include "engine/scene_render/render_gather_system.h"

namespace engine {

void TrailRenderer::describeFields(ComponentFields<TrailRenderer>& f) {
    f.field("time", &TrailRenderer::time)
        .field("width", &TrailRenderer::width)
        .colour("color", &TrailRenderer::color)
        .field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .field("emitting", &TrailRenderer::emitting);
}

void TrailRenderer::simulate(float dt) {
    // Compacts in place: `out` never passes the point being read, so survivors keep their
    // oldest-first order.
    std::size_t out = 0;
    for (Point p : points_) {
        p.age += dt;
        if (p.age < time) points_[out++] = p;
    }
    points_.resize(out);
    // Checked after ageing, so a trail that stops emitting still fades out.
    if (!emitting) return;
    const glm::vec3 here = transform().position();
    if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance) {
        points_.push_back(Point{here, 0.0f});
    }
}

std::vector<glm::vec3> TrailRenderer::linePoints() const {
    std::vector<glm::vec3> out;
    out.reserve(points_.size() + 1);
    for (const Point& p : points_) out.push_back(p.position);
    // The head follows the object between drops.
    if (emitting && !points_.empty()) {
        const glm::vec3 here = transform().position();
        // A resting object adds no zero-length last segment.
        if (here != points_.back().position) out.push_back(here);
    }
    return out;
}

void TrailRenderer::onDisable() {
    // The base class must still see the disable; this override only adds the clearing.
    GatheredComponent<TrailRenderer>::onDisable();
    clear();  // a pooled projectile fired again starts a fresh trail
}

}  // namespace engine
