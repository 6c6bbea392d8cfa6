#pragma once
// Ready-made tweens on UI widgets. Like the transform tweens, each names its
// object as the target (destroying the object kills it; killTarget stops it)
// and reaches the widget through a generation-checked handle on every read
// and write. Interface tweens run on unscaled time by default, so popups
// still animate while the game clock is stopped; call setUnscaled(false) for
// one that should follow the game clock.
//
//   fadeCanvasGroup(tweens(), group, 1.0f, 0.2f).setEase(Ease::InQuint);
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;
class ScrollRect;
class Slider;

TweenRef fadeCanvasGroup(TweenManager& tweens, CanvasGroup& group, float alpha, float duration);
// Only the alpha; the colour's r, g, b stay as they are (also when changed meanwhile).
TweenRef fadeGraphic(TweenManager& tweens, Graphic& graphic, float alpha, float duration);
TweenRef tweenColor(TweenManager& tweens, Graphic& graphic, const glm::vec4& color, float duration);
// Through setValue: clamped to the slider's range, listeners hear each change.
TweenRef tweenSliderValue(TweenManager& tweens, Slider& slider, float value, float duration);
// Normalised scroll positions (0 left/bottom, 1 right/top); listeners hear each change.
TweenRef tweenScrollPosition(TweenManager& tweens, ScrollRect& scroll, const glm::vec2& position, float duration);
TweenRef tweenHorizontalScroll(TweenManager& tweens, ScrollRect& scroll, float position, float duration);
TweenRef tweenVerticalScroll(TweenManager& tweens, ScrollRect& scroll, float position, float duration);
// Anchored position (both axes, or one) and size delta of a rect transform.
TweenRef tweenAnchoredPosition(TweenManager& tweens, RectTransform& rect, const glm::vec2& position, float duration);
TweenRef tweenAnchoredPositionAxis(TweenManager& tweens, RectTransform& rect, Axis axis, float value, float duration);
TweenRef tweenSizeDelta(TweenManager& tweens, RectTransform& rect, const glm::vec2& size, float duration);

}  // namespace engine
