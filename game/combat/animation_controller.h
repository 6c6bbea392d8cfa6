#pragma once
// The hero's animator wrapper: holds the current PlayerState and
// cross-fades the animator's base layer when it changes. The animator is
// made on the animated model from the named controller when the component
// is created (the shot plays on layer 1 through the shooter).
#include <memory>
#include <string>

#include "engine/animation/animator.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "game/core/enums.h"

class AnimationController : public engine::ComponentOf<AnimationController> {
public:
    // Authored fields (defined with the combat types' registration).
    static void describeFields(engine::ComponentFields<AnimationController>& f);
    // Authored: the animated model and its controller's name.
    engine::ObjectHandle animatorObject;
    std::string controllerName = "hero-anims";
    // Run time.
    engine::Handle<engine::Animator> animator;
    PlayerState playerState = PlayerState::idle;
    // While true no state change reaches the animator but `death` (the
    // corpse stays in its fall whatever targets come and go).
    bool deathLocked = false;

    void awake() override;
    void visitHandles(engine::HandleVisitor& v) override { engine::visitAll(v, animatorObject, animator); }

    PlayerState GetPlayerState() const { return playerState; }
    void SetPlayerState(PlayerState state);
    void UpdateAnimation();
    // Replaces the animator's controller (a weapon's set of animations).
    void SetAnimations(const std::string& overrideController);
    void SetWalkParameter(float value);
    engine::Animator* Animator() const { return animator.get(); }
};
