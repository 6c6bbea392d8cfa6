/*
 * Works out how a canvas maps to the window or the world. Everything on the screen side derives
 * from screenLayout(), which is recomputed on each call and so follows changes to the window or UI
 * scale. The world conversions combine the pivot, size() and the object's transform instead.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_screen.h"
#include "engine/ui/ui_system.h"

namespace engine {

Canvas::ScreenLayout Canvas::screenLayout() const {
    const glm::vec2 screen = UiScreen::size();
    const glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1.0f));
    ScreenLayout out;
    float scale = constantScaleFactor;
    if (scaleMode == CanvasScaleMode::ScaleWithScreenSize) {
        if (screenFit != ScreenFit::MatchWidthOrHeight) {
            // Expand and Letterbox share this scale and differ only in size and origin below. A
            // 1920x1080 window on a 1080x1920 reference has ratios 1.78 and 0.5625, so 0.5625 is
            // used.
            scale = std::min(screen.x / ref.x, screen.y / ref.y);
        } else {
            // Blending the logarithms keeps a 2x wider screen and a 2x taller
            // one symmetric around match 0.5.
            const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // Ratios 2 and 0.5 have logarithms 1 and -1; match 0.5 gives 0, a scale of 1, where a
            // plain average would give 1.25.
            const float logW = std::log2(screen.x / ref.x), logH = std::log2(screen.y / ref.y);
            scale = std::exp2(logW + (logH - logW) * match);
        }
    }
    // The lower bound keeps the divisions by scale here and in screenToCanvas() finite.
    scale = std::max(scale * UiScreen::uiScale(), 1e-4f);
    out.scale = scale;
    if (scaleMode == CanvasScaleMode::ScaleWithScreenSize && screenFit == ScreenFit::Letterbox) {
        // The reference shape; a larger UI scale shows less of it, centred.
        out.size = ref * (std::min(screen.x / ref.x, screen.y / ref.y) / scale);
        // Half of the leftover goes on each side: at UI scale 1 the example above covers 607.5
        // pixels of 1920, so origin.x is 656.25.
        out.origin = (screen - out.size * scale) * 0.5f;
    } else {
        out.size = screen / scale;
        out.origin = glm::vec2(0.0f);
    }
    return out;
}

void Canvas::onEnable() { UiSystem::of(engine()).enlist(*this); }

void Canvas::onDisable() {
    // Uses findSystem() rather than of(), so disabling a canvas does not create a UI system just
    // to leave it.
    if (UiSystem* ui = engine().findSystem<UiSystem>()) ui->delist(*this);
}

glm::vec2 Canvas::size() const {
    if (isScreenSpace()) return screenLayout().size;
    const RectTransform* rt = getComponent<RectTransform>();
    return rt ? glm::max(rt->sizeDelta, glm::vec2(0.0f)) : glm::vec2(0.0f);
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so the canvas does not count itself.
    for (const GameObject* o = gameObject().parent(); o; o = o->parent()) {
        if (o->getComponent<Canvas>()) return false;
    }
    return true;
}

glm::vec2 Canvas::canvasToScreen(glm::vec2 p) const {
    const ScreenLayout l = screenLayout();
    // Canvas y runs up from the bottom edge and window y down from the top, so p.y = size.y lands
    // on origin.y.
    return {l.origin.x + p.x * l.scale, l.origin.y + (l.size.y - p.y) * l.scale};
}

glm::vec2 Canvas::screenToCanvas(glm::vec2 pixel) const {
    const ScreenLayout l = screenLayout();
    return {(pixel.x - l.origin.x) / l.scale, l.size.y - (pixel.y - l.origin.y) / l.scale};
}

UiRect Canvas::rootRect(glm::vec2 pivot) const {
    const glm::vec2 s = size();
    // Puts the pivot at zero: a centred pivot on 1080x1920 gives a minimum of (-540, -960).
    return {-pivot * s, s};
}

glm::vec3 Canvas::canvasToWorld(glm::vec2 p) const {
    const RectTransform* rt = getComponent<RectTransform>();
    const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    // Canvas points count from the lower left corner, local points from the pivot. On a centred
    // 100x20 canvas, (0, 0) becomes local (-50, -10).
    const glm::vec2 local = p - pivot * size();
    return transform().transformPoint(glm::vec3(local, 0.0f));
}

glm::vec2 Canvas::worldToCanvas(const glm::vec3& world) const {
    const RectTransform* rt = getComponent<RectTransform>();
    const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    const glm::vec3 local = transform().inverseTransformPoint(world);
    // Local z is dropped, so a point off the plane maps to its foot along the canvas's z axis.
    return glm::vec2(local) + pivot * size();
}

}  // namespace engine
