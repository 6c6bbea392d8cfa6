// Writing the canvases into the renderer's command list.
#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/common.hpp>

#include "engine/ui/canvas_projection.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_walk.h"

namespace engine {
namespace {

struct DrawContext {
    const UiSystem& ui;
    const CanvasProjection& projection;
    CanvasList& out;
    std::vector<Rect> masks;  // screen rects of the enclosing masks, innermost last
};

glm::vec4 faded(glm::vec4 c, float alpha) {
    c.a *= alpha;
    return c;
}

// Pixels per canvas unit at this rectangle (text sizes, corner radii).
float pixelsPerUnit(const UiRect& canvasRect, const Rect& screen) {
    if (canvasRect.size.y > 0.0f) return screen.size.y / canvasRect.size.y;
    if (canvasRect.size.x > 0.0f) return screen.size.x / canvasRect.size.x;
    return 0.0f;
}

std::optional<Rect> intersect(const Rect& a, const Rect& b) {
    const glm::vec2 lo = glm::max(a.position, b.position);
    const glm::vec2 hi = glm::min(a.position + a.size, b.position + b.size);
    if (hi.x <= lo.x || hi.y <= lo.y) return std::nullopt;
    return Rect{lo, hi - lo};
}

void emitImage(DrawContext& ctx, const Image& image, const Rect& screen, float ppu, const uiwalk::NodeState& s) {
    CanvasImage cmd;
    cmd.rect = screen;
    cmd.icon = ctx.ui.iconFor(image);
    cmd.color = faded(image.color, s.alpha);
    cmd.cornerRadius = image.cornerRadius * ppu;
    cmd.rotationDegrees = s.rotationDegrees;
    cmd.fill = image.fillMethod;
    cmd.fillAmount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (image.outlineWidth > 0.0f && cmd.icon == Icon::None && cmd.fill == FillMethod::None) {
        ctx.out.panel(CanvasPanel{screen, cmd.color, cmd.cornerRadius, image.outlineWidth * ppu});
        return;
    }
    if (image.material != ImageMaterial::InverseMask || !image.maskable) {
        ctx.out.image(cmd);
        return;
    }
    // Only outside the innermost mask: leave its clip, draw the up to four
    // bands around its rectangle, and enter it again.
    if (ctx.masks.empty()) return;  // nothing to be the outside of
    const Rect hole = ctx.masks.back();
    // Whole pixels: the renderer widens every clip to the pixels it
    // touches, so bands meeting at a fractional edge would both paint the
    // row between them (a dark seam through the dim).
    const glm::vec2 lo = glm::round(hole.position), hi = glm::round(hole.position + hole.size);
    const glm::vec2 a = glm::round(screen.position), b = glm::round(screen.position + screen.size);
    const Rect bands[4] = {
        {a, {b.x - a.x, lo.y - a.y}},                        // above the hole
        {{a.x, hi.y}, {b.x - a.x, b.y - hi.y}},              // below
        {{a.x, lo.y}, {lo.x - a.x, hi.y - lo.y}},            // left
        {{hi.x, lo.y}, {b.x - hi.x, hi.y - lo.y}},           // right
    };
    ctx.out.popClip();
    for (const Rect& band : bands) {
        if (band.size.x <= 0.0f || band.size.y <= 0.0f) continue;
        const std::optional<Rect> piece = intersect(band, screen);
        if (!piece) continue;
        ctx.out.pushClip(*piece);
        ctx.out.image(cmd);
        ctx.out.popClip();
    }
    ctx.out.pushClip(hole);
}

void emitText(DrawContext& ctx, const Text& text, const Rect& screen, float ppu, const uiwalk::NodeState& s) {
    // A label scaled to nothing (a name that shrinks away) draws nothing.
    if (text.text.empty() || text.fontSize * ppu < 1.0f) return;
    CanvasText& cmd = ctx.out.addText();
    cmd.rect = screen;
    cmd.text.assign(text.text);
    cmd.size = text.fontSize * ppu;
    cmd.color = faded(text.color, s.alpha);
    cmd.align = text.align;
    cmd.verticalAlign = text.verticalAlign;
    cmd.bold = text.bold;
    cmd.wrap = text.wrap;
    cmd.shadowColor = faded(text.shadowColor, s.alpha);
}

void drawNode(DrawContext& ctx, const GameObject& o, const uiwalk::NodeState* parent) {
    const std::optional<uiwalk::NodeState> entered = uiwalk::enter(o, parent);
    if (!entered) return;
    const uiwalk::NodeState& s = *entered;
    if (s.alpha <= 0.0f) return;  // a faded-out group draws nothing below it
    const UiRect rect = s.placement.toCanvas.apply(s.placement.local);
    const std::optional<Rect> screen = ctx.projection.toScreen(rect);
    if (!screen) return;
    // Pixels per unit of the element's own space: a text or a corner inside
    // a panel that scales (a popup growing in) scales with it.
    const float ppu = pixelsPerUnit(rect, *screen) * std::abs(s.placement.toCanvas.scale.y);
    // Glyphs are not squeezed on one axis: a label in a box that shrinks
    // along x only (a bar folding away sideways) shrinks with it as a
    // whole, or it would spill out of the box at full width.
    const glm::vec2 scale = glm::abs(s.placement.toCanvas.scale);
    const float textPpu = scale.y > 0.0f ? ppu * std::min(1.0f, scale.x / scale.y) : ppu;
    const Mask* mask = s.parts.mask;

    if (!mask || mask->showMaskGraphic) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(s.parts.graphicCount); ++i) {
            if (const Image* image = s.parts.images[i]) {
                emitImage(ctx, *image, *screen, ppu, s);
            } else if (const Text* text = s.parts.texts[i]) {
                emitText(ctx, *text, *screen, textPpu, s);
            } else if (const auto* model = dynamic_cast<const ModelImage*>(s.parts.graphics[i])) {
                if (model->stage.id()) {
                    ctx.out.stageImage(CanvasStageImage{*screen, model->stage.id().packed(), faded(model->color, s.alpha)});
                }
            }
        }
    }
    if (mask) {
        ctx.out.pushClip(*screen);
        ctx.masks.push_back(*screen);
    }
    for (ObjectId id : o.childIds()) {
        if (const GameObject* child = o.engine().object(id)) drawNode(ctx, *child, &s);
    }
    if (mask) {
        ctx.masks.pop_back();
        ctx.out.popClip();
    }
}

}  // namespace

void UiSystem::buildCanvasList(CanvasList& out) const {
    const Camera camera = projectionCamera();
    for (const Canvas* canvas : canvasesInDrawOrder()) {
        const CanvasProjection projection(*canvas, camera);
        DrawContext ctx{*this, projection, out, {}};
        drawNode(ctx, canvas->gameObject(), nullptr);
    }
}

}  // namespace engine
