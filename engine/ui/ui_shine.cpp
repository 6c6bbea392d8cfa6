/*
 * Moves a tilted band across an element by rewriting the band's anchors as time passes. play()
 * makes or reuses the two child objects and restarts the clock; update() then advances it, and
 * place() turns it into a position through bandPosition(). The children are held by handles, so
 * each use checks that they still exist.
 */
#include "engine/ui/ui_shine.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/tween/ease.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void UiShine::build() {
    if (clip_ && band_) return;
    GameObject& clip = engine().createObject("Shine", &gameObject());
    clip.addComponent<RectTransform>().stretchToParent();
    clip.addComponent<Mask>().showMaskGraphic = false;
    // A button that lays out its icon and label must not lay out its shine.
    clip.addComponent<LayoutElement>().ignoreLayout = true;
    GameObject& band = engine().createObject("Shine Band", &clip);
    band.addComponent<RectTransform>();
    auto& image = band.addComponent<Image>();
    image.raycastTarget = false;
    clip_ = ObjectHandle(clip);
    band_ = ObjectHandle(band);
}

void UiShine::play() {
    build();
    playing_ = true;
    elapsed_ = 0.0f;
    if (GameObject* clip = clip_.get()) clip->setActive(true);
    place();
}

void UiShine::stop() {
    playing_ = false;
    elapsed_ = 0.0f;
    if (GameObject* clip = clip_.get()) clip->setActive(false);
}

float UiShine::bandPosition() const {
    const float start = -bandWidth;
    // The ends lie one band width outside: with 0.22 the centre runs from -0.22 to 1.22, so before
    // rotation the band clears both edges.
    const float end = 1.0f + bandWidth;
    if (!playing_ || sweepDuration <= 0.0f || elapsed_ >= sweepDuration) return playing_ ? end : start;
    return start + (end - start) * evaluateEase(Ease::InOutSine, elapsed_ / sweepDuration);
}

void UiShine::place() {
    GameObject* band = band_.get();
    const RectTransform* element = getComponent<RectTransform>();
    if (!band || !element) return;
    auto* rt = band->getComponent<RectTransform>();
    auto* image = band->getComponent<Image>();
    if (!rt || !image) return;
    const glm::vec2 size = element->size();
    const float x = bandPosition();
    // Both anchors share x, so sizeDelta.x is the full width; in y they span the element, so
    // sizeDelta.y is added to its height, giving 1.6 times.
    rt->anchorMin = {x, 0.0f};
    rt->anchorMax = {x, 1.0f};
    rt->pivot = glm::vec2(0.5f);
    rt->anchoredPosition = glm::vec2(0.0f);
    // Taller than the element, so the slanted band still covers its corners.
    rt->sizeDelta = {bandWidth * size.x, size.y * 0.6f};
    band->transform().setLocalEulerAngles({0.0f, 0.0f, -angleDegrees});
    image->color = color;
}

void UiShine::update() {
    if (!playing_) return;
    elapsed_ += engine().time().unscaledDeltaTime();
    if (!loop && elapsed_ >= sweepDuration) {
        stop();
        return;
    }
    if (elapsed_ >= sweepDuration + pauseDuration) {
        // Keeps the overshoot so the rhythm does not drift: with 0.6 and 1.4, a clock of 2.05
        // restarts at 0.05. The lower bound avoids a zero divisor when both durations are zero.
        elapsed_ = std::fmod(elapsed_ - sweepDuration - pauseDuration, std::max(sweepDuration + pauseDuration, 1e-3f));
    }
    place();
}

}  // namespace engine
