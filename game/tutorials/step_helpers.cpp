/*
 * Shared helpers for the tutorial steps, kept free of state of their own. The manager, world
 * controller and camera are looked up on each call, and a missing one turns the call into a null
 * result, a no-op or an immediate callback. The hand hint lives in the tween manager under its id,
 * which is what ties LoopHint to StopHint.
 */
#include "game/tutorials/step_helpers.h"

#include "engine/engine.h"
#include "engine/scene_render/particle_system.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_tweens.h"
#include "game/combat/camera_follow.h"
#include "game/tutorials/tutorial_manager.h"
#include "game/world/world_controller.h"

namespace tutorial_steps {

namespace {
constexpr float kHintLead = 0.5f;
constexpr float kHintFade = 0.5f;
constexpr float kHintHold = 2.0f;
constexpr float kHintRest = 1.5f;
}  // namespace

TutorialManager* ManagerIfCurrent(std::int32_t id) {
    TutorialManager* manager = TutorialManager::GetInstance();
    // A menu manager or a finished sequence gives null even when the id matches, so callers can
    // use the result as both guard and pointer.
    if (!manager || manager->isMainMenuTutorial || manager->IsTutorialFinished()) return nullptr;
    return manager->GetCurrentTutorialId() == id ? manager : nullptr;
}

void PointGuideArrowAt(const engine::GameObject& target) {
    if (WorldController* world = WorldController::GetInstance()) world->SetNavigation(target.transform());
}

void HideGuideArrow() {
    if (WorldController* world = WorldController::GetInstance()) world->SetNavigationVisibility(false);
}

void FocusCamera(engine::GameObject& target, float seconds, std::function<void()> onEnd, bool withParticles) {
    CameraFollow* camera = CameraFollow::GetInstance();
    if (!camera) {
        // Here onEnd runs before FocusCamera returns, so callers must have their state ready
        // before the call.
        if (onEnd) onEnd();
        return;
    }
    camera->FocusOnObject(target, seconds, nullptr, std::move(onEnd), withParticles);
}

engine::TweenHandle LoopHint(engine::Graphic& hand, engine::ParticleSystem* particles, const std::string& id) {
    engine::TweenManager& tweens = engine::tweens();
    // Starting the same id again replaces the old loop; two loops would fight over the hand's
    // alpha.
    tweens.killById(id);
    hand.setAlpha(0.0f);
    // The loop can outlive the particle system, so the callbacks hold a handle and check it on
    // each pass.
    const engine::Handle<engine::ParticleSystem> effect(particles);
    engine::SequenceRef loop = tweens.sequence();
    loop.setUnscaled().setId(id).setTarget(hand.gameObject().id()).setLoops(engine::kEndlessLoops);
    // One pass lasts 0.5 + 0.5 + 2.0 + 0.5 + 1.5 = 5 seconds, with the hand fully shown for 2 of
    // them.
    loop.appendInterval(kHintLead);
    loop.append(engine::fadeGraphic(tweens, hand, 1.0f, kHintFade));
    loop.appendCallback([effect] {
        if (engine::ParticleSystem* p = effect.get()) p->play();
    });
    loop.appendInterval(kHintHold);
    loop.append(engine::fadeGraphic(tweens, hand, 0.0f, kHintFade));
    loop.appendCallback([effect] {
        if (engine::ParticleSystem* p = effect.get()) p->stop();
    });
    loop.appendInterval(kHintRest);
    return loop;
}

void StopHint(const std::string& id, engine::Graphic* hand, engine::ParticleSystem* particles) {
    engine::tweens().killById(id);
    // The kill can catch the hand in mid-fade, so its alpha is cleared by hand.
    if (hand) hand->setAlpha(0.0f);
    if (particles) particles->stop();
}

}  // namespace tutorial_steps
