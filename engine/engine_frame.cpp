// The frame loop (order and reasons: lifecycle.h).
#include <cassert>

#include "engine/engine.h"

namespace engine {

// Sorts waiting ids into the per-hook lists by the component's hook mask; one with several hooks
// enters several lists, one with none enters none. Ids whose component has died resolve to null
// and are dropped. It must stay outside the forEachUpdatable passes, which take the list size
// once.
void Engine::joinNewComponents() {
    for (ComponentId id : joining_) {
        const Component* c = component(id);
        if (!c) continue;
        const unsigned hooks = c->frameHooks();
        if (hooks & Component::kFixedUpdateHook) fixedUpdateList_.push_back(id);
        if (hooks & Component::kUpdateHook) updateList_.push_back(id);
        if (hooks & Component::kLateUpdateHook) lateUpdateList_.push_back(id);
    }
    joining_.clear();
}

void Engine::step() {
    assert(!inFrame_ && "Engine::step called from inside a frame");
    inFrame_ = true;
    joinNewComponents();  // created between frames
    time_.beginFrame(clock_->nextFrameSeconds(time_.targetFrameRate()));
    const double now = time_.time();
    const double realNow = time_.unscaledTime();
    routines_.setClocks(now, realNow, time_.frameCount());
    delayedCalls_.setClocks(now, realNow, time_.frameCount());
    scenes_.advanceLoads();

    // Starts come before the update passes because forEachUpdatable skips components that have not
    // started.
    runStarts();

    const int steps = time_.takeFixedSteps();
    const float fixedDt = time_.fixedDeltaTime();
    for (int i = 0; i < steps; ++i) {
        time_.enterFixedStep();
        forEachUpdatable(fixedUpdateList_, [](Component& c) { c.fixedUpdate(); });
        forEachSystem([fixedDt](FrameSystem& s) { s.fixedStep(fixedDt); });
        // Inside the loop, so it runs once per fixed step: three times in a frame with three
        // steps, not at all in a frame with none.
        routines_.resumeAfterPhysicsStep();
        time_.leaveFixedStep();
    }

    forEachUpdatable(updateList_, [](Component& c) { c.update(); });
    routines_.resumeFrame();
    delayedCalls_.runDue();

    const float dt = time_.deltaTime();
    const float udt = time_.unscaledDeltaTime();
    forEachSystem([dt, udt](FrameSystem& s) { s.afterUpdate(dt, udt); });
    forEachSystem([dt, udt](FrameSystem& s) { s.tweenStep(dt, udt); });
    forEachUpdatable(lateUpdateList_, [](Component& c) { c.lateUpdate(); });
    forEachSystem([dt, udt](FrameSystem& s) { s.lateUpdate(dt, udt); });
    forEachSystem([](FrameSystem& s) { s.render(); });

    routines_.resumeEndOfFrame();

    processDestroyQueue();
    scenes_.activatePending();
    // Components created during the frame enter the lists here, so their first update comes next
    // frame. Reclaim follows last, as it frees what the steps above destroyed and prunes dead ids
    // from the same lists.
    joinNewComponents();
    reclaim();
    inFrame_ = false;
}

void Engine::runFrames(int frames) {
    for (int i = 0; i < frames; ++i) step();
}

}  // namespace engine
