#pragma once
// Advances every enabled Animator once per frame in the animator slot (after
// update, routines and delayed calls; before tweens), on scaled time unless
// the animator asks for unscaled time. Added to the Engine on first use.
#include "engine/animation/animator.h"
#include "engine/frame_system.h"
#include "engine/scene_render/component_registry.h"

namespace engine {

class Engine;

class AnimatorSystem final : public FrameSystem {
public:
    void attached(Engine& engine) override { engine_ = &engine; }
    void afterUpdate(float dt, float unscaledDt) override;

    ComponentRegistry<Animator>& registry() { return animators_; }
    std::size_t animatorCount() const { return animators_.size(); }

    static AnimatorSystem& of(Engine& engine);

private:
    Engine* engine_ = nullptr;  // the Engine owns this system
    ComponentRegistry<Animator> animators_;
};

}  // namespace engine
