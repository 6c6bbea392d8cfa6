#include "engine/ui/rect_transform.h"

#include "engine/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

glm::vec2 planarScale(const Transform& t) { return {t.localScale().x, t.localScale().y}; }

}  // namespace

RectTransform* RectTransform::parentRect() const {
    const GameObject* p = gameObject().parent();
    return p ? p->getComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        if (Canvas* c = o->getComponent<Canvas>()) found = c;
    }
    return found;
}

RectTransform::Placement RectTransform::placement() const {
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
    const glm::vec2 size = (refMax - refMin) + sizeDelta;
    const glm::vec2 pivotInParent = refMin + (refMax - refMin) * pivot + anchoredPosition;
    Placement out;
    out.local = UiRect{-pivot * size, size};
    out.toCanvas = parent.toCanvas.compose(UiMapping{pivotInParent, planarScale(transform())});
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
    anchoredPosition += glm::vec2(s.x != 0.0f ? delta.x / s.x : 0.0f, s.y != 0.0f ? delta.y / s.y : 0.0f);
}

glm::vec3 RectTransform::worldPosition() const {
    const glm::vec2 p = canvasPosition();
    const Canvas* c = canvas();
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
