#pragma once
// A UI element's rectangle, placed inside its parent's rectangle by anchors
// (fractions of the parent, 0..1 each axis), a pivot (fraction of its own
// rectangle), an anchored position (pivot offset from the anchor point) and a
// size delta (size beyond the anchors' span; equal anchors make it the size).
// Scale and rotation are the object's Transform local scale and z rotation,
// so the ordinary transform tweens work on UI too; scale acts about the pivot
// and carries to children. Rects are computed on demand from the current
// values (no cache to go stale within a frame).
#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class Image;
class LayoutElement;
class Mask;
class Text;

// The UI components that sit beside a rect transform on its object.
struct UiParts {
    static constexpr int kMaxGraphics = 4;
    const CanvasGroup* group = nullptr;
    const Mask* mask = nullptr;
    const LayoutElement* layoutElement = nullptr;
    // In component order; an image or a text (or another graphic) each.
    std::array<const Graphic*, kMaxGraphics> graphics{};
    std::array<const Image*, kMaxGraphics> images{};
    std::array<const Text*, kMaxGraphics> texts{};
    int graphicCount = 0;
};

class RectTransform : public ComponentOf<RectTransform> {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    static void describeFields(ComponentFields<RectTransform>& f);

    // Size under the current parent (sizeDelta adjusted for stretched anchors).
    glm::vec2 size() const { return rect().size; }
    // The size it has inside a parent of `parentSize` (no walk up the tree).
    glm::vec2 sizeIn(glm::vec2 parentSize) const { return (anchorMax - anchorMin) * parentSize + sizeDelta; }
    void setSize(glm::vec2 size);
    void setSizeAxis(int axis, float size);
    void setAnchors(glm::vec2 min, glm::vec2 max) { anchorMin = min; anchorMax = max; }
    // Fills the parent exactly (anchors 0..1, no offsets).
    void stretchToParent();

    // In own space: origin at the pivot, unscaled.
    UiRect rect() const;
    // In canvas space, with the scales of this element and its ancestors.
    UiRect canvasRect() const;
    // Own space to canvas space.
    UiMapping toCanvas() const;
    // The pivot in canvas space; setting moves the anchored position.
    glm::vec2 canvasPosition() const { return toCanvas().offset; }
    void setCanvasPosition(glm::vec2 p);
    // The pivot in the world: the canvas's plane for world-space canvases,
    // canvas space (z 0) for screen canvases.
    glm::vec3 worldPosition() const;
    void setWorldPosition(const glm::vec3& p);

    // The parent's rect transform (nullptr at a root).
    RectTransform* parentRect() const;
    // The root canvas this element is drawn in (nullptr when none above).
    Canvas* canvas() const;

    // Placement in the parent's space and the rectangle, in one walk.
    struct Placement {
        UiRect local;          // own space
        UiMapping toCanvas;    // own space -> canvas space
    };
    Placement placement() const;
    // Given the parent's placement (lets a tree walk avoid re-walking ancestors).
    Placement placeIn(const Placement& parent) const;

    // The enabled group, mask, layout element and graphics of this object.
    // Type look-ups are done again only when the object's component list
    // changed (checked by ids on every call), so frame walks stay cheap.
    UiParts parts() const;

private:
    enum class PartKind : std::uint8_t { Group, Mask, LayoutElement, Image, Text, Graphic };
    struct PartSlot {
        std::uint32_t index;
        PartKind kind;
    };
    mutable std::vector<ComponentId> partsKey_;
    mutable std::vector<PartSlot> partSlots_;
};

}  // namespace engine
