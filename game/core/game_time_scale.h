#pragma once
// The one writer of the game clock's scale. Popups stop the clock (settings,
// weapons), slow it (turret offer 0.1, tutorial messages 0.15) and give it
// back; the transition sets it to 1. When several wrote it themselves, a
// tween of one (the turret popup's 0.3 s return to 1) overwrote a pause set
// meanwhile by another (settings opened during that tween), and the world
// ran on under the paused popup. So every change goes through here, and every
// change first kills the running time-scale tween.
//
// Overlays do not call this directly: they pass their hold to
// OverlayStack::Open (overlay_stack.h), which keeps the clock at the lowest
// hold of the overlays still open.
#include "engine/static_reset.h"
#include "engine/tween/tween_handle.h"

class GameTimeScale {
public:
    // The clock's scale now (1 with no Engine).
    static float Current();
    // At once; kills a running time-scale tween first.
    static void Set(float scale);
    // Over `realSeconds` of unscaled time (a scale of 0 would freeze a tween
    // on the scaled clock); kills a running one first. 0 or less: at once.
    static void TweenTo(float scale, float realSeconds);
    static void KillTween();
    static bool IsTweening();

private:
    static inline engine::TweenHandle tween_{};
    static inline const engine::StaticResetToken reset_ = engine::registerStaticReset([] { tween_ = {}; });
};
