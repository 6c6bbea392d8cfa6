/*
 * Moves a content rectangle behind a view and reports where it stands as a fraction per axis. Code
 * enters through setNormalizedPosition, which places each axis with setAxis; the pointer enters
 * through onBeginDrag and then onDrag, which moves the content through the clamping in
 * moveContentBy. Both routes read the position before and after and notify only when the readings
 * differ. No scroll position is stored: it is worked out from the two rectangles on each call.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>

#include "engine/game_object.h"

namespace engine {

const RectTransform* ScrollRect::viewRect() const {
    if (const RectTransform* v = viewport.get()) return v;
    return getComponent<RectTransform>();
}

float ScrollRect::axisPosition(int axis) const {
    const RectTransform* c = content.get();
    const RectTransform* v = viewRect();
    if (!c || !v) return 0.0f;
    const UiRect cr = c->canvasRect(), vr = v->canvasRect();
    const float hidden = cr.size[axis] - vr.size[axis];
    if (hidden <= 0.0f) return 0.0f;
    // With a view 100 wide at 0 and content 300 wide starting at -50, hidden is 200 and the result
    // is 50 / 200 = 0.25.
    return std::clamp((vr.min[axis] - cr.min[axis]) / hidden, 0.0f, 1.0f);
}

glm::vec2 ScrollRect::normalizedPosition() const { return {axisPosition(0), axisPosition(1)}; }

void ScrollRect::setAxis(int axis, float t) {
    RectTransform* c = content.get();
    const RectTransform* v = viewRect();
    if (!c || !v) return;
    const UiRect cr = c->canvasRect(), vr = v->canvasRect();
    const float hidden = cr.size[axis] - vr.size[axis];
    if (hidden <= 0.0f) return;
    // Overshoot (an out-back tween) is allowed through: the view shows the gap.
    const float wantMin = vr.min[axis] - t * hidden;
    glm::vec2 delta{0.0f};
    delta[axis] = wantMin - cr.min[axis];
    c->setCanvasPosition(c->canvasPosition() + delta);
}

void ScrollRect::setNormalizedPosition(glm::vec2 p) {
    const glm::vec2 before = normalizedPosition();
    setAxis(0, p.x);
    setAxis(1, p.y);
    const glm::vec2 after = normalizedPosition();
    // Both readings are clamped to 0..1, so an overshoot from 1 to 1.2 moves the content without a
    // call.
    if (after != before) onValueChanged.invoke(after);
}

void ScrollRect::setHorizontalNormalizedPosition(float x) { setNormalizedPosition({x, verticalNormalizedPosition()}); }
void ScrollRect::setVerticalNormalizedPosition(float y) { setNormalizedPosition({horizontalNormalizedPosition(), y}); }

void ScrollRect::moveContentBy(glm::vec2 delta) {
    RectTransform* c = content.get();
    const RectTransform* v = viewRect();
    if (!c || !v) return;
    const UiRect cr = c->canvasRect(), vr = v->canvasRect();
    glm::vec2 wantMin = cr.min + delta;
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = cr.size[axis] - vr.size[axis];
        if (hidden <= 0.0f) {
            wantMin[axis] = cr.min[axis];
        } else {
            // For a view of 100 at 0 and content of 300, the content's minimum stays within
            // -200..0, which keeps both view edges covered.
            wantMin[axis] = std::clamp(wantMin[axis], vr.min[axis] - hidden, vr.min[axis]);
        }
    }
    c->setCanvasPosition(c->canvasPosition() + (wantMin - cr.min));
}

void ScrollRect::onBeginDrag(const PointerEvent& e) {
    // From the press: the content stays under the finger, the few pixels
    // of the drag threshold included.
    dragStartPointer_ = e.pressCanvasPosition;
    if (const RectTransform* c = content.get()) dragStartContent_ = c->canvasPosition();
}

void ScrollRect::onDrag(const PointerEvent& e) {
    RectTransform* c = content.get();
    if (!c || !isActiveAndEnabled()) return;
    glm::vec2 offset = e.canvasPosition - dragStartPointer_;
    if (!horizontal) offset.x = 0.0f;
    if (!vertical) offset.y = 0.0f;
    const glm::vec2 before = normalizedPosition();
    const glm::vec2 target = dragStartContent_ + offset;
    // The target is measured from the drag's start, not from the last event, so a pointer that ran
    // past the clamp must come back that far before the content follows again.
    moveContentBy(target - c->canvasPosition());
    const glm::vec2 after = normalizedPosition();
    if (after != before) onValueChanged.invoke(after);
}

}  // namespace engine
