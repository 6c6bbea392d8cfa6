// Finding the topmost UI element under the pointer.
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/ui/canvas_projection.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_walk.h"

namespace engine {
namespace {

struct RaycastContext {
    const Canvas& canvas;
    glm::vec2 point;  // canvas space
};

// Passed by value, so siblings do not affect each other. For a point inside outer mask A but
// outside inner mask B, entering A leaves both flags true; entering B makes insideAll false and
// keeps insideOuter true.
struct MaskState {
    bool insideAll = true;          // inside every enclosing mask
    bool insideOuter = true;        // inside all but the innermost
    bool hasMask = false;
};

// Where a partly filled image has drawn.
bool insideFill(const Image& image, const UiRect& r, glm::vec2 p) {
    if (!image.raycastOnlyFilled || image.fillMethod == FillMethod::None) return true;
    const float t = std::clamp(image.fillAmount, 0.0f, 1.0f);
    switch (image.fillMethod) {
        // With min.x 100, width 200 and a fill of 0.25, points up to x = 150 count.
        case FillMethod::Horizontal: return p.x <= r.min.x + t * r.size.x;
        case FillMethod::Vertical: return p.y <= r.min.y + t * r.size.y;
        case FillMethod::Radial360: {
            // Clockwise from the top, as drawn.
            const glm::vec2 d = p - r.center();
            // Passing x before y puts zero at the top. A point straight right gives a quarter
            // turn; straight left gives minus a quarter, which becomes three quarters below.
            float angle = std::atan2(d.x, d.y);  // 0 at the top, growing clockwise
            if (angle < 0.0f) angle += glm::two_pi<float>();
            return angle <= t * glm::two_pi<float>();
        }
        case FillMethod::None: break;
    }
    return true;
}

bool graphicHit(const Graphic& g, const Image* image, const UiRect& r, glm::vec2 p, const MaskState& masks) {
    if (!g.raycastTarget || !r.contains(p)) return false;
    if (image && g.maskable && image->material == ImageMaterial::InverseMask) {
        // Catches the pointer where it shows: outside the innermost mask.
        return masks.hasMask && masks.insideOuter && !masks.insideAll;
    }
    // Graphics with maskable off skip this test and can be hit outside the masks.
    if (g.maskable && !masks.insideAll) return false;
    return !image || insideFill(*image, r, p);
}

// Searches in reverse drawing order, so the first hit is the topmost: children from last to first,
// then this element's graphics from last to first. A child is visited even when the point is
// outside this rect, since it may reach beyond it.
std::optional<UiHit> raycastNode(const RaycastContext& ctx, const GameObject& o, const uiwalk::NodeState* parent,
                                 MaskState masks) {
    const std::optional<uiwalk::NodeState> entered = uiwalk::enter(o, parent);
    if (!entered) return std::nullopt;
    const uiwalk::NodeState& s = *entered;
    const UiRect rect = s.placement.toCanvas.apply(s.placement.local);
    const Mask* mask = s.parts.mask;

    MaskState inner = masks;
    // Only descendants get the updated state; this element's own graphics are tested against the
    // enclosing masks, so a mask does not cut its own graphic.
    if (mask) {
        inner.hasMask = true;
        inner.insideOuter = masks.insideAll;
        inner.insideAll = masks.insideAll && rect.contains(ctx.point);
    }
    // Later siblings are drawn over earlier ones, children over their parent.
    const auto& ids = o.childIds();
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        if (const GameObject* child = o.engine().object(*it)) {
            if (std::optional<UiHit> hit = raycastNode(ctx, *child, &s, inner)) return hit;
        }
    }
    // Checked after the children, because each child answers by its own flag.
    if (!s.blocksRaycasts) return std::nullopt;
    for (int i = s.parts.graphicCount - 1; i >= 0; --i) {
        const Graphic* g = s.parts.graphics[static_cast<std::size_t>(i)];
        if (graphicHit(*g, s.parts.images[static_cast<std::size_t>(i)], rect, ctx.point, masks)) {
            UiHit hit;
            hit.object = ObjectHandle(&o);
            hit.graphic = Handle<Graphic>(const_cast<Graphic*>(g));
            hit.canvas = Handle<Canvas>(const_cast<Canvas*>(&ctx.canvas));
            hit.canvasPosition = ctx.point;
            return hit;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<UiHit> UiSystem::raycast(glm::vec2 screenPixel) const {
    const std::vector<Canvas*>& canvases = canvasesInDrawOrder();
    const Camera camera = projectionCamera();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        // A canvas without a position for this pixel is passed over, and those drawn before it
        // still get their turn.
        const std::optional<glm::vec2> p = CanvasProjection(**it, camera).toCanvas(screenPixel);
        if (!p) continue;
        RaycastContext ctx{**it, *p};
        if (std::optional<UiHit> hit = raycastNode(ctx, (*it)->gameObject(), nullptr, MaskState{})) return hit;
    }
    return std::nullopt;
}

}  // namespace engine
