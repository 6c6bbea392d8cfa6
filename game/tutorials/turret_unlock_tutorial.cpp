/*
 * Carries one tutorial step from its start to its end through callbacks. The manager calls
 * OnTutorialStart, which sends the camera and the guide arrow to the pad; the popup event then
 * brings up the canvas and finger, and the spawn event asks the manager to end the step.
 * EndTutorial calls back into OnTutorialEnd before it returns, and the ended_ flag set there
 * silences whatever arrives later.
 */
#include "game/tutorials/turret_unlock_tutorial.h"

#include "engine/game_object.h"
#include "game/tutorials/step_helpers.h"
#include "game/tutorials/tutorial_manager.h"
#include "game/world/turret_unlock_controller.h"

namespace {
constexpr const char* kFingerAnimation = "FingerAnimation";
}

void TurretUnlockTutorial::describeFields(engine::ComponentFields<TurretUnlockTutorial>& f) {
    describeTutorialFields(f);
    f.field("turretUnlockPosition", &TurretUnlockTutorial::turretUnlockPosition)
        .field("canvas", &TurretUnlockTutorial::canvas)
        .field("fingerSprite", &TurretUnlockTutorial::fingerSprite)
        .field("fingerParticle", &TurretUnlockTutorial::fingerParticle);
}

void TurretUnlockTutorial::awake() {
    TurretOfferEvents::OnTurretUnlockPopupShowed.add(this, &TurretUnlockTutorial::OnTurretUnlockPopupShowed);
    TurretOfferEvents::OnTurretSpawned.add(this, &TurretUnlockTutorial::OnTurretSpawned);
}

void TurretUnlockTutorial::onDestroy() {
    TurretOfferEvents::OnTurretUnlockPopupShowed.remove(this, &TurretUnlockTutorial::OnTurretUnlockPopupShowed);
    TurretOfferEvents::OnTurretSpawned.remove(this, &TurretUnlockTutorial::OnTurretSpawned);
}

void TurretUnlockTutorial::start() {
    if (engine::GameObject* c = canvas.get()) c->setActive(false);
}

// A live turret or a state marked placed is enough. A missing pad or controller counts as no
// turret, so the step then runs normally.
bool TurretUnlockTutorial::PadHasTurret() const {
    const engine::GameObject* pad = turretUnlockPosition.get();
    const TurretUnlockController* unlock = pad ? pad->getComponent<TurretUnlockController>() : nullptr;
    return unlock && (unlock->SpawnedTurret() || unlock->CurrentState().placed);
}

void TurretUnlockTutorial::OnTutorialStart() {
    TutorialManager* manager = tutorial_steps::ManagerIfCurrent(id);
    if (!manager) return;
    if (PadHasTurret()) {
        // With no delay asked for, EndTutorial runs OnTutorialEnd and may start the next step
        // inside this call, so nothing may follow it here that touches the arrow or the camera.
        manager->EndTutorial(id, false, TutorialManager::kStepStartDelay);
        return;
    }
    engine::GameObject* pad = turretUnlockPosition.get();
    if (!pad) return;
    const engine::Handle<TurretUnlockTutorial> self(this);
    tutorial_steps::FocusCamera(*pad, kFocusSeconds, [self] {
        TurretUnlockTutorial* t = self.get();
        // The component may be gone or the step over by the time this runs; without the check the
        // arrow would come back after OnTutorialEnd hid it.
        if (!t || t->ended_) return;
        if (engine::GameObject* at = t->turretUnlockPosition.get()) tutorial_steps::PointGuideArrowAt(*at);
    }, false);
}

void TurretUnlockTutorial::OnTurretUnlockPopupShowed() {
    if (ended_ || !tutorial_steps::ManagerIfCurrent(id)) return;
    if (engine::GameObject* c = canvas.get()) c->setActive(true);
    if (engine::Image* finger = fingerSprite.get()) tutorial_steps::LoopHint(*finger, fingerParticle.get(), kFingerAnimation);
}

void TurretUnlockTutorial::OnTurretSpawned() {
    if (ended_) return;
    TutorialManager* manager = tutorial_steps::ManagerIfCurrent(id);
    if (!manager) return;
    if (engine::GameObject* c = canvas.get()) c->setActive(false);
    tutorial_steps::StopHint(kFingerAnimation, fingerSprite.get(), fingerParticle.get());
    // The next step waits kEndDelay of real time, so hiding the arrow below cannot remove one that
    // step has shown.
    manager->EndTutorial(id, true, kEndDelay);
    tutorial_steps::HideGuideArrow();
}

void TurretUnlockTutorial::OnTutorialEnd() {
    ended_ = true;
    if (engine::GameObject* c = canvas.get()) c->setActive(false);
    tutorial_steps::StopHint(kFingerAnimation, fingerSprite.get(), fingerParticle.get());
    tutorial_steps::HideGuideArrow();
}
