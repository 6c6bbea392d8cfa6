/*
 * Holds the player on one power-up card until the drone is used. The canvas stays hidden from
 * start until OnTutorialStart puts up the overlay and sets showing_. OnPowerupUsed, subscribed
 * while the component is enabled, reacts only while that flag is set: it takes the overlay down
 * through Finish, then reports the end of the step to the manager.
 */
#include "game/tutorials/powerup_show_tutorial.h"

#include "engine/game_object.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_tweens.h"
#include "game/tutorials/step_helpers.h"
#include "game/tutorials/tutorial_manager.h"

namespace {
constexpr const char* kHandAnimation = "Hand";
}

void PowerupShowTutorial::describeFields(engine::ComponentFields<PowerupShowTutorial>& f) {
    describeTutorialFields(f);
    f.field("canvas", &PowerupShowTutorial::canvas)
        .field("darkBg", &PowerupShowTutorial::darkBg)
        .field("handSprite", &PowerupShowTutorial::handSprite)
        .field("powerupCard", &PowerupShowTutorial::powerupCard)
        .field("inputCanvas", &PowerupShowTutorial::inputCanvas);
}

void PowerupShowTutorial::start() {
    if (engine::GameObject* c = canvas.get()) c->setActive(false);
}

void PowerupShowTutorial::onEnable() { PowerupEvents::OnPowerupUsed.add(this, &PowerupShowTutorial::OnPowerupUsed); }

void PowerupShowTutorial::onDisable() {
    PowerupEvents::OnPowerupUsed.remove(this, &PowerupShowTutorial::OnPowerupUsed);
}

void PowerupShowTutorial::OnTutorialStart() {
    // A second start while the prompt is up is ignored, so the fade and the hand loop are not
    // begun twice.
    if (showing_ || !tutorial_steps::ManagerIfCurrent(id)) return;
    PowerupTutorialLink* card = powerupCard.get();
    if (card && card->IsPowerupLocked()) return;  // the next fight tries again
    // Set only past the lock check: a locked card leaves it false, so a later start can still go
    // through.
    showing_ = true;
    if (engine::GameObject* c = canvas.get()) c->setActive(true);
    if (engine::GameObject* input = inputCanvas.get()) input->setActive(false);
    engine::TweenManager& tweens = engine::tweens();
    if (engine::Image* dim = darkBg.get()) {
        dim->setAlpha(0.0f);
        engine::fadeGraphic(tweens, *dim, kDimOpacity, kDimSeconds);
    }
    if (engine::Image* hand = handSprite.get()) tutorial_steps::LoopHint(*hand, nullptr, kHandAnimation);
    if (card) card->OnPowerupTutStarted();
}

void PowerupShowTutorial::OnPowerupUsed(POWERUP_TYPE type) {
    if (type != POWERUP_TYPE::DRONE || !showing_) return;
    TutorialManager* manager = tutorial_steps::ManagerIfCurrent(id);
    if (!manager) return;
    // The overlay comes down and the input canvas returns before the manager moves on and this
    // object goes inactive.
    Finish();
    manager->EndTutorial(id, false, TutorialManager::kStepStartDelay);
    gameObject().setActive(false);
}

void PowerupShowTutorial::Finish() {
    showing_ = false;
    if (engine::Image* dim = darkBg.get()) {
        // A drone launched within the 0.15 second fade finds the tween still running; killed
        // first, it cannot write over the zero alpha.
        engine::tweens().killTarget(dim->gameObject().id());
        dim->setAlpha(0.0f);
    }
    if (engine::GameObject* input = inputCanvas.get()) input->setActive(true);
    if (engine::GameObject* c = canvas.get()) c->setActive(false);
    tutorial_steps::StopHint(kHandAnimation, handSprite.get(), nullptr);
}
