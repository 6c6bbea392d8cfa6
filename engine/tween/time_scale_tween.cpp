/*
 * Builds a float tween that reads and writes a clock's time scale, then moves it to unscaled time
 * and marks its node realTimeOnly.
 */
#include "engine/tween/time_scale_tween.h"

namespace engine {

TweenRef tweenTimeScale(TweenManager& tweens, Time& time, float end, float duration) {
    Time* clock = &time;
    TweenRef ref = tweens.to<float>([clock] { return clock->timeScale(); },
                                    [clock](const float& scale) { clock->setTimeScale(scale); }, end, duration);
    ref.setUnscaled(true);
    if (TweenNode* n = tweens.node(ref.handle())) n->realTimeOnly = true;
    return ref;
}

}  // namespace engine
