/*
 * Converts canvas rectangles to window pixels and pixels back to canvas points. The constructor
 * captures the layout or the matrices, so a change to the canvas or camera needs a new object.
 * World canvases go forward through the view-projection matrix and back by meeting a camera ray
 * with the canvas plane.
 */
#include "engine/ui/canvas_projection.h"

#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

CanvasProjection::CanvasProjection(const Canvas& canvas, const Camera& camera)
    : screenSpace_(canvas.isScreenSpace()), camera_(camera) {
    // The matrices keep their defaults for a screen canvas, so toScreen() and toCanvas() must test
    // screenSpace_ before using them.
    if (screenSpace_) {
        layout_ = canvas.screenLayout();
        return;
    }
    viewProjection_ = camera.viewProjection();
    cameraForward_ = camera.forward();
    const RectTransform* rt = canvas.getComponent<RectTransform>();
    const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    const glm::vec2 shift = -pivot * canvas.size();
    // The translation applies first, turning corner-based canvas points into pivot-based local
    // ones before the object's matrix.
    canvasToWorld_ = canvas.transform().localToWorldMatrix() * glm::translate(glm::mat4(1.0f), glm::vec3(shift, 0.0f));
    worldToCanvas_ = glm::inverse(canvasToWorld_);
}

std::optional<glm::vec2> CanvasProjection::project(glm::vec2 p, float& depth) const {
    const glm::vec3 world = glm::vec3(canvasToWorld_ * glm::vec4(p, 0.0f, 1.0f));
    // Signed distance along the view direction; the caller uses it to reject points behind the
    // camera, as a position is returned even for those.
    depth = glm::dot(world - camera_.position, cameraForward_);
    const glm::vec4 clip = viewProjection_ * glm::vec4(world, 1.0f);
    float w = camera_.projection == Projection::Orthographic ? 1.0f : clip.w;
    if (std::abs(w) < 1e-8f) w = 1e-8f;
    const glm::vec2 ndc(clip.x / w, clip.y / w);
    // NDC y points up and pixel y down, so NDC (-1, 1) becomes pixel (0, 0).
    return glm::vec2((ndc.x * 0.5f + 0.5f) * camera_.viewportSize.x, (0.5f - ndc.y * 0.5f) * camera_.viewportSize.y);
}

std::optional<Rect> CanvasProjection::toScreen(const UiRect& r) const {
    if (screenSpace_) {
        const float s = layout_.scale;
        // The rectangle's upper edge, max().y, becomes the top of the pixel rectangle because y
        // flips.
        const glm::vec2 topLeft{layout_.origin.x + r.min.x * s, layout_.origin.y + (layout_.size.y - r.max().y) * s};
        return Rect{topLeft, r.size * s};
    }
    const glm::vec2 corners[4] = {r.min, {r.max().x, r.min.y}, r.max(), {r.min.x, r.max().y}};
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    for (const glm::vec2& c : corners) {
        float depth = 0.0f;
        const std::optional<glm::vec2> s = project(c, depth);
        // One corner at or behind the camera drops the whole rectangle, since its projected
        // position would spoil the bounding box.
        if (!s || depth <= 0.0f) return std::nullopt;
        lo = glm::min(lo, *s);
        hi = glm::max(hi, *s);
    }
    return Rect{lo, hi - lo};
}

std::optional<glm::vec2> CanvasProjection::toCanvas(glm::vec2 pixel) const {
    if (screenSpace_) {
        return glm::vec2{(pixel.x - layout_.origin.x) / layout_.scale,
                         layout_.size.y - (pixel.y - layout_.origin.y) / layout_.scale};
    }
    glm::vec3 origin, dir;
    camera_.screenRay(pixel, origin, dir);
    // The canvas plane is z = 0 in canvas coordinates.
    const glm::vec3 o = glm::vec3(worldToCanvas_ * glm::vec4(origin, 1.0f));
    // The w of 0 keeps the matrix's translation out of the direction; the origin above uses 1.
    const glm::vec3 d = glm::vec3(worldToCanvas_ * glm::vec4(dir, 0.0f));
    // A ray parallel to the plane has no single crossing, and dividing by d.z would blow up.
    if (std::abs(d.z) < 1e-9f) return std::nullopt;
    // Solves o.z + t * d.z = 0: o.z = 10 and d.z = -2 give t = 5. A t of zero or less means the
    // plane is not ahead of the ray.
    const float t = -o.z / d.z;
    if (t <= 0.0f) return std::nullopt;
    return glm::vec2(o + d * t);
}

}  // namespace engine
