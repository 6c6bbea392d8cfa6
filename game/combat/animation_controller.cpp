/*
 * Keeps a hero state and turns it into cross-fades on layer 0 of an animator. The awake method
 * finds or creates that animator and stores a handle to it; SetPlayerState records a state and
 * passes it on through UpdateAnimation. The methods that drive the animator do nothing while the
 * handle is empty, so a state set before awake is remembered but not played.
 */
#include "game/combat/animation_controller.h"

#include "engine/game_object.h"
#include "game/core/game_data.h"
#include "game/core/statics.h"

namespace {
// The hero's states as the authored controller has them, for runs without
// the data (tests of a bare scene): the shot still fires through its event.
std::shared_ptr<const engine::AnimatorController> builtInHeroController() {
    // Built once, on the first call, and shared by each animator that falls back to it; callers
    // only get a const pointer.
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("hero-anims");
        c->addFloat("Blend");
        const int base = c->addLayer("Base Layer");
        c->addState(base, "idle", 1.6f, true);
        c->addState(base, "walk", 0.7f, true);
        c->addState(base, "death", 1.2f, false);
        const int upper = c->addLayer("Upper Body");
        c->addState(upper, "empty", 1.0f, true, engine::ProceduralMotion::None);
        engine::AnimatorState& shoot = c->addState(upper, "shoot", 0.3f, false);
        engine::AnimationEvent fire;
        fire.time = 0.05f;
        fire.functionName = "FireAnimationTrigger";
        fire.intParameter = 1;
        c->addEvent(shoot, fire);
        c->setDefaultState(upper, "empty");
        return c;
    }();
    return controller;
}
}  // namespace

void AnimationController::awake() {
    // An animator assigned beforehand is kept, so a repeated call changes nothing.
    if (animator.get()) return;
    engine::GameObject* model = animatorObject.get();
    if (!model) model = &gameObject();
    engine::Animator* existing = model->getComponent<engine::Animator>();
    if (!existing) {
        // The name matters only when an animator has to be added; one already on the model keeps
        // its own controller.
        std::shared_ptr<const engine::AnimatorController> controller = GameData::Controllers().find(controllerName);
        if (!controller) controller = builtInHeroController();
        existing = &model->addComponent<engine::Animator>(std::move(controller));
    }
    animator = existing;
}

void AnimationController::SetPlayerState(PlayerState state) {
    // A refused state is not recorded either, so clearing the lock later does not bring it back.
    if (deathLocked && state != PlayerState::death) return;
    playerState = state;
    UpdateAnimation();
}

void AnimationController::UpdateAnimation() {
    engine::Animator* a = animator.get();
    if (!a) return;
    switch (playerState) {
    case PlayerState::idle: a->crossFadeInFixedTime(Const::IDLE, 0.35f, 0); break;
    case PlayerState::walk: a->crossFadeInFixedTime(Const::WALK, 0.1f, 0); break;
    case PlayerState::death: a->crossFadeInFixedTime(Const::DEATH, 0.1f, 0); break;
    case PlayerState::shoot: break;  // the shooter plays the shot on layer 1
    }
}

void AnimationController::SetAnimations(const std::string& overrideController) {
    engine::Animator* a = animator.get();
    if (!a) return;
    // An unknown name leaves the current controller in place.
    if (std::shared_ptr<const engine::AnimatorController> c = GameData::Controllers().find(overrideController))
        a->setController(std::move(c));
}

void AnimationController::SetWalkParameter(float value) {
    if (engine::Animator* a = animator.get()) a->setFloat("Blend", value);
}
