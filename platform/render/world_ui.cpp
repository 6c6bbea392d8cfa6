#include "platform/render/world_ui.h"

#include "engine/render/screen_marker.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>
#include <numbers>
#include <vector>

namespace platform {

namespace {

void healthBar(const engine::WorldUiItem& item, glm::vec2 at, float scale, engine::CanvasList& out) {
    glm::vec2 size = item.size * scale;
    engine::Rect back{at - size * 0.5f, size};
    float radius = size.y * 0.5f;
    out.panel({back, item.backColor, radius, 0.0f});
    float inset = std::max(1.0f, size.y * 0.18f);
    engine::Rect inner{back.position + glm::vec2(inset), size - glm::vec2(inset * 2.0f)};
    out.image({inner, engine::Icon::None, item.color, radius - inset, 0.0f, engine::FillMethod::Horizontal,
               std::clamp(item.fill, 0.0f, 1.0f)});
    if (item.icon != engine::Icon::None) {
        float s = size.y * 1.8f;
        glm::vec2 badge(back.position.x - s * 0.6f, at.y);
        out.image({{badge - glm::vec2(s * 0.5f), glm::vec2(s)}, engine::Icon::Circle, item.backColor});
        out.image({{badge - glm::vec2(s * 0.35f), glm::vec2(s * 0.7f)}, item.icon, item.color});
    }
}

// The pixel height of `item`'s text where it stands: its world height
// projected there, or its fixed size.
float textPixels(const engine::WorldUiItem& item, const engine::Camera& cam, float scale) {
    if (item.worldHeight <= 0.0f) return item.textSize * scale * item.scale;
    const glm::vec3 a = cam.worldToScreen(item.worldPosition);
    const glm::vec3 b = cam.worldToScreen(item.worldPosition + cam.up() * item.worldHeight);
    return glm::length(glm::vec2(b) - glm::vec2(a)) * item.scale;
}

void text(const engine::WorldUiItem& item, glm::vec2 at, float size, bool bold, const TextMeasure& measure,
          engine::CanvasList& out) {
    if (size < 1.0f) return;  // too far away to read
    // Texts are filled in place, so their string buffers are reused from frame to frame.
    auto fill = [&](engine::CanvasText& t) {
        t.text.assign(item.text);
        t.size = size;
        t.color = item.color;
        t.verticalAlign = engine::VerticalAlign::Middle;
        t.bold = bold;
        t.wrap = false;
        t.shadowColor = glm::vec4(0.0f, 0.0f, 0.0f, 0.7f * item.color.a);
    };
    if (item.icon == engine::Icon::None) {
        engine::CanvasText& t = out.addText();
        fill(t);
        glm::vec2 box(std::max(size * 12.0f, 400.0f), size * 1.5f);
        t.rect = {at - box * 0.5f, box};
        t.align = engine::HorizontalAlign::Center;
        return;
    }
    // An icon before the text, the pair centred on the point: a price reads
    // as "coin 40" with the icon standing in for the word.
    const float iconSize = size * 1.05f, gap = size * 0.2f;
    thread_local engine::CanvasText probe;  // measured before anything is drawn; keeps its buffer
    fill(probe);
    probe.rect = {glm::vec2(0.0f), glm::vec2(size * 40.0f, size * 1.5f)};
    const float textWidth = measure ? measure(probe) : size * 0.6f * static_cast<float>(probe.text.size());
    const float left = at.x - (iconSize + gap + textWidth) * 0.5f;
    glm::vec4 iconColor = item.iconColor, badge = item.backColor;
    iconColor.a *= item.color.a;
    badge.a *= item.color.a;
    // The icon sits on a dark badge, so a yellow coin reads on a pale pad as well as on dark ground.
    const glm::vec2 centre(left + iconSize * 0.5f, at.y);
    out.image({{centre - glm::vec2(iconSize * 0.62f), glm::vec2(iconSize * 1.24f)}, engine::Icon::Circle, badge});
    out.image({{centre - glm::vec2(iconSize * 0.5f), glm::vec2(iconSize)}, item.icon, iconColor});
    engine::CanvasText& t = out.addText();
    fill(t);
    t.rect = {glm::vec2(left + iconSize + gap, at.y - size * 0.75f), glm::vec2(textWidth + size, size * 1.5f)};
    t.align = engine::HorizontalAlign::Left;
}

void marker(const engine::WorldUiItem& item, glm::vec2 at, float scale, float rotation, engine::CanvasList& out) {
    glm::vec2 size = item.size * scale * item.scale;
    engine::Icon icon = item.icon == engine::Icon::None ? engine::Icon::Diamond : item.icon;
    out.image({{at - size * 0.5f, size}, icon, item.color, 0.0f, rotation});
}

}  // namespace

void buildWorldUi(const engine::RenderFrame& frame, const engine::Camera& cam, engine::CanvasList& out,
                  const TextMeasure& measure) {
    struct Placed {
        const engine::WorldUiItem* item;
        glm::vec2 at;
        float depth;
        bool onEdge;
        float edgeRotation;
    };
    // Kept between frames: a warm frame allocates nothing here. One per
    // thread, so renderers on different threads never share it.
    thread_local std::vector<Placed> placed;
    placed.clear();
    for (const engine::WorldUiItem& item : frame.worldUi) {
        const bool clamps = item.kind == engine::WorldUiKind::Marker && item.clampToScreen;
        // Room for the chevron drawn outside the marker, towards the edge.
        const glm::vec2 margin = item.size * frame.uiScale * 1.1f;
        const auto p = engine::placeMarker(cam, item.worldPosition, item.screenOffset * frame.uiScale, clamps, margin);
        if (!p) continue;
        placed.push_back({&item, p->at, p->depth, p->onEdge, p->edgeRotationDegrees});
    }
    // Far to near; the list position keeps ties stable (std::stable_sort would allocate).
    std::sort(placed.begin(), placed.end(), [&frame](const Placed& a, const Placed& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.item - frame.worldUi.data() < b.item - frame.worldUi.data();
    });
    for (const Placed& p : placed) {
        const engine::WorldUiItem& item = *p.item;
        switch (item.kind) {
            case engine::WorldUiKind::HealthBar: healthBar(item, p.at, frame.uiScale, out); break;
            case engine::WorldUiKind::Label:
                text(item, p.at, textPixels(item, cam, frame.uiScale), false, measure, out);
                break;
            case engine::WorldUiKind::DamageNumber:
                text(item, p.at, textPixels(item, cam, frame.uiScale), true, measure, out);
                break;
            case engine::WorldUiKind::Marker:
                if (p.onEdge) {
                    // A chevron pointing at the target, with the marker's own shape inside the ring.
                    glm::vec2 size = item.size * frame.uiScale;
                    float a = glm::radians(p.edgeRotation);
                    glm::vec2 tip = p.at + glm::vec2(std::cos(a), std::sin(a)) * size.x * 0.75f;
                    out.image({{tip - size * 0.3f, size * 0.6f}, engine::Icon::Chevron, item.color, 0.0f, p.edgeRotation});
                }
                marker(item, p.at, frame.uiScale, 0.0f, out);
                break;
        }
    }
}

}  // namespace platform
