#pragma once
// Plugs the tween manager into the Engine's frame: tweens step in the frame's
// tween slot with the scaled and unscaled deltas, and an object's destruction
// kills the tweens aimed at it.
#include "engine/frame_system.h"
#include "engine/routine.h"
#include "engine/tween/tween_manager.h"

namespace engine {

class Engine;

class TweenSystem final : public FrameSystem {
public:
    explicit TweenSystem(std::uint32_t engineSerial = 0) : manager_(engineSerial) {}
    TweenManager& manager() { return manager_; }

    void tweenStep(float dt, float unscaledDt) override { manager_.step(dt, unscaledDt); }
    void onObjectDestroyed(ObjectId id) override { manager_.onObjectDestroyed(id); }
    // Callbacks capture game objects; none may run once the Engine is going.
    void detached(Engine&) override { manager_.killAll(); }

    // The Engine's tween manager; the system is added on first use.
    static TweenManager& of(Engine& engine);

private:
    TweenManager manager_;
};

// The current Engine's tween manager (Engine::get() must exist).
TweenManager& tweens();

// For routines: `co_await waitForTween(h);` resumes in the first frame that
// finds the tween completed or killed (the condition is tested before the
// frame's tween step, so that is the frame after the one it ended in).
WaitUntil waitForTween(TweenHandle handle);

}  // namespace engine
