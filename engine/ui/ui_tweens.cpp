/*
 * Builds tweens that move one property of a UI component to an end value. All but fadeGraphic()
 * hand a read and a write for that property to widgetTween(), which adds the handle check, the
 * target object and unscaled time; fadeGraphic() does the same around tweenAlpha(). Nothing here
 * stops an earlier tween of the same property, so that is left to the caller.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/tween/colour_tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"

namespace engine {
namespace {

// A value of a widget reached by handle; reads of a widget that is gone give
// T{} and writes do nothing (the tween dies with the object anyway).
template <class T, class W, class Read, class Write>
TweenRef widgetTween(TweenManager& tweens, W& widget, T end, float duration, Read read, Write write) {
    // The lambdas outlive this call, so they hold a handle by value; the widget reference would
    // dangle once the widget is destroyed.
    const Handle<W> ref(widget);
    TweenRef tween = tweens.to<T>(
        [ref, read]() -> T {
            W* w = ref.get();
            return w != nullptr ? read(*w) : T{};
        },
        [ref, write](const T& v) {
            if (W* w = ref.get()) write(*w, v);
        },
        end, duration);
    // The target is the object's id, not the widget, so the tween belongs to the whole object.
    tween.setTarget(widget.gameObject().id()).setUnscaled();
    return tween;
}

}  // namespace

// Writes alpha alone. A caller that fades a group out switches off its object or its raycasts
// separately.
TweenRef fadeCanvasGroup(TweenManager& tweens, CanvasGroup& group, float alpha, float duration) {
    return widgetTween<float>(
        tweens, group, alpha, duration, [](const CanvasGroup& g) { return g.alpha; },
        [](CanvasGroup& g, float a) { g.alpha = a; });
}

// Not built on widgetTween(), because the value read and written is the whole colour while the end
// is a single alpha.
TweenRef fadeGraphic(TweenManager& tweens, Graphic& graphic, float alpha, float duration) {
    const Handle<Graphic> ref(graphic);
    TweenRef tween = tweenAlpha(
        tweens,
        [ref] {
            const Graphic* g = ref.get();
            return g != nullptr ? g->color : glm::vec4(0.0f);
        },
        [ref](const glm::vec4& c) {
            if (Graphic* g = ref.get()) g->color = c;
        },
        alpha, duration);
    tween.setTarget(graphic.gameObject().id()).setUnscaled();
    return tween;
}

// Moves all four channels, alpha included, so it competes with a fadeGraphic() running on the same
// graphic.
TweenRef tweenColor(TweenManager& tweens, Graphic& graphic, const glm::vec4& color, float duration) {
    return widgetTween<glm::vec4>(
        tweens, graphic, color, duration, [](const Graphic& g) { return g.color; },
        [](Graphic& g, const glm::vec4& c) { g.color = c; });
}

TweenRef tweenSliderValue(TweenManager& tweens, Slider& slider, float value, float duration) {
    return widgetTween<float>(
        tweens, slider, value, duration, [](const Slider& s) { return s.value(); },
        [](Slider& s, float v) { s.setValue(v); });
}

TweenRef tweenScrollPosition(TweenManager& tweens, ScrollRect& scroll, const glm::vec2& position, float duration) {
    return widgetTween<glm::vec2>(
        tweens, scroll, position, duration, [](const ScrollRect& s) { return s.normalizedPosition(); },
        [](ScrollRect& s, const glm::vec2& p) { s.setNormalizedPosition(p); });
}

// Uses the setter of one axis, where tweenScrollPosition() sets both together.
TweenRef tweenHorizontalScroll(TweenManager& tweens, ScrollRect& scroll, float position, float duration) {
    return widgetTween<float>(
        tweens, scroll, position, duration, [](const ScrollRect& s) { return s.horizontalNormalizedPosition(); },
        [](ScrollRect& s, float p) { s.setHorizontalNormalizedPosition(p); });
}

TweenRef tweenVerticalScroll(TweenManager& tweens, ScrollRect& scroll, float position, float duration) {
    return widgetTween<float>(
        tweens, scroll, position, duration, [](const ScrollRect& s) { return s.verticalNormalizedPosition(); },
        [](ScrollRect& s, float p) { s.setVerticalNormalizedPosition(p); });
}

TweenRef tweenAnchoredPosition(TweenManager& tweens, RectTransform& rect, const glm::vec2& position, float duration) {
    return widgetTween<glm::vec2>(
        tweens, rect, position, duration, [](const RectTransform& r) { return r.anchoredPosition; },
        [](RectTransform& r, const glm::vec2& p) { r.anchoredPosition = p; });
}

TweenRef tweenAnchoredPositionAxis(TweenManager& tweens, RectTransform& rect, Axis axis, float value, float duration) {
    // An axis other than Y selects x. Only that component is written, so an x and a y tween can
    // run on one rect at the same time.
    const int i = axis == Axis::Y ? 1 : 0;
    return widgetTween<float>(
        tweens, rect, value, duration, [i](const RectTransform& r) { return r.anchoredPosition[i]; },
        [i](RectTransform& r, float v) { r.anchoredPosition[i] = v; });
}

// sizeDelta is relative to the anchors: where they are apart it is added to the span between them,
// so the end value is the final size only where they coincide.
TweenRef tweenSizeDelta(TweenManager& tweens, RectTransform& rect, const glm::vec2& size, float duration) {
    return widgetTween<glm::vec2>(
        tweens, rect, size, duration, [](const RectTransform& r) { return r.sizeDelta; },
        [](RectTransform& r, const glm::vec2& s) { r.sizeDelta = s; });
}

}  // namespace engine
