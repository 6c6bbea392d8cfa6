/*
 * Computes UI rectangles by recursing from an element up to its root and applying anchors, pivot,
 * size delta and scale on the way back down. placement() is the core: rect, canvasRect and
 * toCanvas are views of its result, and the setters solve the same equations backwards to find
 * sizeDelta or anchoredPosition. Geometry is not cached; parts() caches only which components are
 * of which UI type.
 */
#include "engine/ui/rect_transform.h"

#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

glm::vec2 planarScale(const Transform& t) { return {t.localScale().x, t.localScale().y}; }

}  // namespace

RectTransform* RectTransform::parentRect() const {
    // Looks at the direct parent only, so a plain object in between cuts the element off from rect
    // transforms further up.
    const GameObject* p = gameObject().parent();
    return p ? p->getComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        // Keeps overwriting while climbing, so the topmost canvas wins over nested ones.
        if (Canvas* c = o->getComponent<Canvas>()) found = c;
    }
    return found;
}

RectTransform::Placement RectTransform::placement() const {
    // A nested canvas that is not a root falls through and is placed by its anchors like other
    // elements.
    if (const Canvas* c = getComponent<Canvas>(); c && c->isRootCanvas()) {
        const UiRect r = c->rootRect(pivot);
        // Canvas space has its origin at the root rectangle's bottom-left.
        return {r, UiMapping{-r.min, glm::vec2(1.0f)}};
    }
    const RectTransform* parent = parentRect();
    return placeIn(parent ? parent->placement() : Placement{});
}

RectTransform::Placement RectTransform::placeIn(const Placement& parent) const {
    const UiRect& p = parent.local;
    const glm::vec2 refMin = p.min + anchorMin * p.size;
    const glm::vec2 refMax = p.min + anchorMax * p.size;
    // Along one axis, a parent from -200 to 200 with anchors 0.25 and 0.75 gives a span of -100 to
    // 100. A size delta of 20 makes the size 220; a pivot of 0.5 with anchored position 10 puts
    // the pivot at -100 + 100 + 10 = 10.
    const glm::vec2 size = (refMax - refMin) + sizeDelta;
    const glm::vec2 pivotInParent = refMin + (refMax - refMin) * pivot + anchoredPosition;
    Placement out;
    out.local = UiRect{-pivot * size, size};
    out.toCanvas = parent.toCanvas.compose(UiMapping{pivotInParent, planarScale(transform())});
    return out;
}

UiParts RectTransform::parts() const {
    const auto& comps = gameObject().components();
    bool same = comps.size() == partsKey_.size();
    // Ids are compared in order, so adding, removing or reordering components rebuilds the slots.
    // The slots hold indices into the component list and are valid only while this key matches.
    for (std::size_t i = 0; same && i < comps.size(); ++i) same = comps[i]->id() == partsKey_[i];
    if (!same) {
        partsKey_.clear();
        partSlots_.clear();
        for (std::uint32_t i = 0; i < comps.size(); ++i) {
            const Component* c = comps[i].get();
            partsKey_.push_back(c->id());
            // Image and Text are tested before Graphic, their common base; the other way round
            // they would be recorded as plain graphics.
            if (dynamic_cast<const CanvasGroup*>(c)) partSlots_.push_back({i, PartKind::Group});
            else if (dynamic_cast<const Mask*>(c)) partSlots_.push_back({i, PartKind::Mask});
            else if (dynamic_cast<const LayoutElement*>(c)) partSlots_.push_back({i, PartKind::LayoutElement});
            else if (dynamic_cast<const Image*>(c)) partSlots_.push_back({i, PartKind::Image});
            else if (dynamic_cast<const Text*>(c)) partSlots_.push_back({i, PartKind::Text});
            else if (dynamic_cast<const Graphic*>(c)) partSlots_.push_back({i, PartKind::Graphic});
        }
    }
    UiParts out;
    for (const PartSlot& slot : partSlots_) {
        const Component* c = comps[slot.index].get();
        // Checked on every call, as enabling or disabling a component doesn't change the key.
        // Since this comes before the first-one-wins tests below, a disabled mask lets a later
        // enabled one take its place.
        if (c->isDestroyed() || !c->enabled()) continue;
        switch (slot.kind) {
            case PartKind::Group:
                if (!out.group) out.group = static_cast<const CanvasGroup*>(c);
                break;
            case PartKind::Mask:
                if (!out.mask) out.mask = static_cast<const Mask*>(c);
                break;
            case PartKind::LayoutElement:
                if (!out.layoutElement) out.layoutElement = static_cast<const LayoutElement*>(c);
                break;
            case PartKind::Image:
            case PartKind::Text:
            case PartKind::Graphic: {
                // Enabled graphics beyond kMaxGraphics are left out.
                if (out.graphicCount == UiParts::kMaxGraphics) break;
                // The three arrays share the index n, so a graphic's entry in images or texts is
                // null when it is not of that type.
                const int n = out.graphicCount++;
                out.graphics[static_cast<std::size_t>(n)] = static_cast<const Graphic*>(c);
                if (slot.kind == PartKind::Image) out.images[static_cast<std::size_t>(n)] = static_cast<const Image*>(c);
                if (slot.kind == PartKind::Text) out.texts[static_cast<std::size_t>(n)] = static_cast<const Text*>(c);
                break;
            }
        }
    }
    return out;
}

UiRect RectTransform::rect() const { return placement().local; }

UiRect RectTransform::canvasRect() const {
    const Placement pl = placement();
    return pl.toCanvas.apply(pl.local);
}

UiMapping RectTransform::toCanvas() const { return placement().toCanvas; }

void RectTransform::setSizeAxis(int axis, float size) {
    const RectTransform* parent = parentRect();
    const float parentSize = parent ? parent->rect().size[axis] : 0.0f;
    // Inverse of the size formula in placeIn: a size of 300 in a parent of 400 with anchors 0 and
    // 1 needs a size delta of -100. Without a parent rect the anchors contribute nothing.
    sizeDelta[axis] = size - (anchorMax[axis] - anchorMin[axis]) * parentSize;
}

void RectTransform::setSize(glm::vec2 size) {
    setSizeAxis(0, size.x);
    setSizeAxis(1, size.y);
}

void RectTransform::stretchToParent() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    anchoredPosition = glm::vec2(0.0f);
    sizeDelta = glm::vec2(0.0f);
}

void RectTransform::setCanvasPosition(glm::vec2 p) {
    // The anchored position moves the pivot through the parent's mapping.
    const RectTransform* parent = parentRect();
    const UiMapping parentMap = parent ? parent->toCanvas() : UiMapping{};
    const glm::vec2 now = toCanvas().offset;
    const glm::vec2 s = parentMap.scale;
    const glm::vec2 delta = p - now;
    // The delta is in canvas units and the anchored position in the parent's, so a move of 30
    // under a parent scale of 2 adds 15. A zero scale has no inverse, and that axis stays as it
    // is.
    anchoredPosition += glm::vec2(s.x != 0.0f ? delta.x / s.x : 0.0f, s.y != 0.0f ? delta.y / s.y : 0.0f);
}

glm::vec3 RectTransform::worldPosition() const {
    const glm::vec2 p = canvasPosition();
    const Canvas* c = canvas();
    // An element without a canvas is treated like one on a screen canvas, here and in
    // setWorldPosition, so the two stay inverse.
    if (c && !c->isScreenSpace()) return c->canvasToWorld(p);
    return glm::vec3(p, 0.0f);
}

void RectTransform::setWorldPosition(const glm::vec3& p) {
    const Canvas* c = canvas();
    if (c && !c->isScreenSpace()) {
        setCanvasPosition(c->worldToCanvas(p));
    } else {
        setCanvasPosition(glm::vec2(p));
    }
}

}  // namespace engine
