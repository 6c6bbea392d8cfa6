#pragma once
// Tweening the game's time scale (slow motion in and out). Such a tween runs
// on the unscaled clock, always: on the scaled clock a tween of the scale
// towards 0 slows itself down with it and never ends.
#include "engine/time.h"
#include "engine/tween/tween_manager.h"

namespace engine {

// From the scale read when the delay ends to `end`, over `duration` real
// seconds. setUnscaled(false) on it is ignored, and a sequence on the scaled
// clock refuses it. `time` must outlive the tween (the Engine's clock does:
// its tweens die with it).
TweenRef tweenTimeScale(TweenManager& tweens, Time& time, float end, float duration);

}  // namespace engine
