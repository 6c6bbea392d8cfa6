/*
 * Turns clicks, presses and drags into button calls, toggle flips and slider values, each behind
 * an isInteractable check made when the event arrives. A slider's pointer position becomes a
 * fraction of its track, then a value in its range, then a clamped value_, from which
 * updateVisuals derives the anchors of the fill and the handle. State is stored before listeners
 * run, so a listener reads the new value.
 */
#include "engine/ui/selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_system.h"

namespace engine {

bool groupsAllowInteraction(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (const CanvasGroup* g = o->getComponent<CanvasGroup>(); g && g->enabled()) {
            // Checked before ignoreParentGroups: a group that ignores its parents can still forbid
            // interaction itself. Disabled groups are passed over.
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && groupsAllowInteraction(gameObject());
}

void Button::onPointerClick(const PointerEvent&) {
    if (isInteractable()) onClick.invoke();
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    if (Graphic* g = graphic.get()) g->setEnabled(on);
}

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    setIsOnWithoutNotify(on);
    onValueChanged.invoke(on);
}

void Toggle::onPointerClick(const PointerEvent&) {
    if (isInteractable()) setIsOn(!isOn_);
}

float Slider::clampValue(float v) const {
    // std::clamp would let NaN through, so NaN, and either infinity, becomes min_.
    if (!std::isfinite(v)) v = min_;
    // std::clamp needs its low bound first, and min_ may be above max_.
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::setMinValue(float v) {
    min_ = v;
    // Changing both ends takes two steps, and listeners may hear both. Going from 0..1 to 10..20
    // with value 0, min first, the range is briefly 1..10 and the value 1; setting max then makes
    // it 10.
    setValue(value_);
    updateVisuals();
}

void Slider::setMaxValue(float v) {
    max_ = v;
    setValue(value_);
    updateVisuals();
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
    updateVisuals();
}

void Slider::setValue(float v) {
    const float before = value_;
    setValueWithoutNotify(v);
    if (value_ != before) onValueChanged.invoke(value_);
}

float Slider::normalizedValue() const {
    if (min_ == max_) return 0.0f;
    // Also holds for a reversed range: min 10, max 0, value 7 gives -3 / -10 = 0.3.
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) { setValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::updateVisuals() {
    const float t = normalizedValue();
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    // RightToLeft at t = 0.25 puts the handle at 0.75 and stretches the fill from 0.75 to 1.
    const float at = reversed ? 1.0f - t : t;
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin[axis] = reversed ? at : 0.0f;
        fill->anchorMax[axis] = reversed ? 1.0f : at;
        fill->anchorMin[1 - axis] = 0.0f;
        fill->anchorMax[1 - axis] = 1.0f;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin[axis] = at;
        handle->anchorMax[axis] = at;
    }
}

void Slider::setFromPointer(glm::vec2 canvasPosition) {
    // The track is the area the fill or the handle moves in.
    const RectTransform* track = nullptr;
    // The parent is measured because the fill's own anchors change with the value.
    if (const RectTransform* f = fillRect.get()) track = f->parentRect();
    if (!track) {
        if (const RectTransform* h = handleRect.get()) track = h->parentRect();
    }
    if (!track) track = getComponent<RectTransform>();
    if (!track) return;
    const UiRect r = track->canvasRect();
    const int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    if (r.size[axis] <= 0.0f) return;
    float t = std::clamp((canvasPosition[axis] - r.min[axis]) / r.size[axis], 0.0f, 1.0f);
    // Mirrors updateVisuals: on a RightToLeft track of 200, a press at 50 gives 0.75, which puts
    // the handle back at 0.25, under the pointer.
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1.0f - t;
    setNormalizedValue(t);
}

void Slider::onEnable() { UiSystem::of(engine()).enlist(*this); }
void Slider::onDisable() {
    // The system may be absent here, and then there is no list to leave.
    if (UiSystem* ui = engine().findSystem<UiSystem>()) ui->delist(*this);
}

void Slider::onPointerDown(const PointerEvent& e) {
    if (isInteractable()) setFromPointer(e.canvasPosition);
}

void Slider::onDrag(const PointerEvent& e) {
    if (isInteractable()) setFromPointer(e.canvasPosition);
}

}  // namespace engine
