/*
 * Turns combat events into the start and end of three tutorial steps, shown with the camera, the
 * guide arrow and a message. A handler asks the tutorial manager to start or end its step only
 * while that step is the current one; the step's OnTutorialStart then does the showing, partly
 * through callbacks that run later. Those callbacks hold handles, since the object may be gone by
 * then, and the started and ended flags keep repeated or late calls from showing a step again.
 */
#include "game/tutorials/fight_tutorials.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "game/combat/camera_follow.h"
#include "game/core/combat_events.h"
#include "game/core/links/enemy_links.h"
#include "game/core/overlay_stack.h"
#include "game/tutorials/step_helpers.h"
#include "game/tutorials/tutorial_manager.h"
#include "game/world/area.h"
#include "game/world/area_controller.h"
#include "game/world/building.h"
#include "game/world/building_area.h"
#include "game/world/world_controller.h"

namespace {
Area* LockedArea() {
    const AreaController* areas = AreaController::GetInstance();
    return areas ? areas->GetCurrentLockArea() : nullptr;
}
}  // namespace

// ---- attack ---------------------------------------------------------------

void AttackTutorial::OnTutorialStart() {
    if (!tutorial_steps::ManagerIfCurrent(id)) return;
    Area* locked = LockedArea();
    BuildingArea* pad = locked ? locked->GetAttackArea() : nullptr;
    if (!pad) return;
    // Both the step and the pad are passed as handles: the callback may run after this call has
    // returned, and either may have been destroyed by then.
    const engine::Handle<AttackTutorial> self(this);
    const engine::ObjectHandle padObject(pad->gameObject());
    tutorial_steps::FocusCamera(pad->gameObject(), kFocusSeconds, [self, padObject] {
        AttackTutorial* t = self.get();
        // A step that ended while the camera was moving has already hidden the arrow; pointing it
        // now would bring it back with nothing left to hide it.
        if (!t || t->ended_) return;
        if (engine::GameObject* p = padObject.get()) tutorial_steps::PointGuideArrowAt(*p);
    }, false);
}

void AttackTutorial::OnTutorialEnd() {
    ended_ = true;
    tutorial_steps::HideGuideArrow();
}

// ---- enemy base -------------------------------------------------------------

void EnemyBaseShowTutorial::describeFields(engine::ComponentFields<EnemyBaseShowTutorial>& f) {
    describeTutorialFields(f);
    f.field("enemyDeathCount", &EnemyBaseShowTutorial::enemyDeathCount);
}

// Listens from awake to onDestroy, so deaths and falls are heard even before the step is current;
// the handlers filter by ManagerIfCurrent.
void EnemyBaseShowTutorial::awake() {
    CombatEvents::WaveDeathCount.add(this, &EnemyBaseShowTutorial::OnWaveDeathCount);
    CombatEvents::OnEnemyBaseDestroyed.add(this, &EnemyBaseShowTutorial::OnEnemyBaseDestroyed);
}

void EnemyBaseShowTutorial::onDestroy() {
    CombatEvents::WaveDeathCount.remove(this, &EnemyBaseShowTutorial::OnWaveDeathCount);
    CombatEvents::OnEnemyBaseDestroyed.remove(this, &EnemyBaseShowTutorial::OnEnemyBaseDestroyed);
}

void EnemyBaseShowTutorial::OnWaveDeathCount(std::int32_t deaths) {
    // At or past the count: the count runs on over fights, and a step that
    // became current after the tenth death must still begin.
    if (deaths < enemyDeathCount || isAlreadyStarted) return;
    // isAlreadyStarted is set in OnTutorialStart, not here, so a further death before the step
    // starts may ask again. With the default count of 10, 9 deaths return above, while 10 or 14
    // get this far.
    if (TutorialManager* manager = tutorial_steps::ManagerIfCurrent(id))
        manager->StartTutorial(false, TutorialManager::kStepStartDelay);
}

void EnemyBaseShowTutorial::OnTutorialStart() {
    if (isAlreadyStarted || !tutorial_steps::ManagerIfCurrent(id)) return;
    // Set before the zone is looked up, so the step counts as started even when no zone is locked
    // and nothing is shown.
    isAlreadyStarted = true;
    Area* locked = LockedArea();
    if (!locked) return;
    if (CameraFollow* camera = CameraFollow::GetInstance()) {
        const std::vector<engine::Transform*> bases = locked->GetEnemyBasesTransform();
        if (!bases.empty()) camera->FocusOnMultipleObjects(bases, kFocusDelay, nullptr, nullptr);
    }
    if (WorldController* world = WorldController::GetInstance()) world->ShowEnemyBase();
}

// Any base counts, whatever its id, and isAlreadyStarted is not asked: a base that falls before
// the camera sweep still ends the step, as long as it is the current one.
void EnemyBaseShowTutorial::OnEnemyBaseDestroyed(std::int32_t) {
    if (TutorialManager* manager = tutorial_steps::ManagerIfCurrent(id))
        manager->EndTutorial(id, false, TutorialManager::kStepStartDelay);
}

// ---- generator ----------------------------------------------------------------

void GeneratorShowTutorial::describeFields(engine::ComponentFields<GeneratorShowTutorial>& f) {
    describeTutorialFields(f);
    f.field("generator", &GeneratorShowTutorial::generator)
        .field("destroyedEnemyBase", &GeneratorShowTutorial::destroyedEnemyBase)
        .field("generatorMessage", &GeneratorShowTutorial::generatorMessage);
}

void GeneratorShowTutorial::awake() {
    CombatEvents::OnEnemyBaseDestroyed.add(this, &GeneratorShowTutorial::OnEnemyBaseDestroyed);
}

void GeneratorShowTutorial::onDestroy() {
    CombatEvents::OnEnemyBaseDestroyed.remove(this, &GeneratorShowTutorial::OnEnemyBaseDestroyed);
}

void GeneratorShowTutorial::start() { startRoutine(ResumeCheck()); }

bool GeneratorShowTutorial::TriggerBaseDestroyed() const {
    // Through the world's building list: a won zone no longer lists its bases.
    const WorldController* world = WorldController::GetInstance();
    // dynamic_cast passes null through, so no world, no building and a building that is not an
    // enemy base all come out as not destroyed.
    const auto* base = dynamic_cast<const EnemyBaseLink*>(world ? world->GetBuilding(destroyedEnemyBase) : nullptr);
    return base && base->IsDestroyed();
}

engine::Routine GeneratorShowTutorial::ResumeCheck() {
    co_await engine::WaitSeconds{kResumeCheckSeconds};
    if (TriggerBaseDestroyed()) StartIfCurrent();
}

void GeneratorShowTutorial::OnEnemyBaseDestroyed(std::int32_t buildingId) {
    if (buildingId != destroyedEnemyBase) return;
    // Next frame: the base step ends on this same fall, and which of the
    // two hears it first must not matter.
    const engine::Handle<GeneratorShowTutorial> self(this);
    after(0.0f, [self] {
        if (GeneratorShowTutorial* t = self.get()) t->StartIfCurrent();
    });
}

void GeneratorShowTutorial::StartIfCurrent() {
    if (started_) return;
    if (TutorialManager* manager = tutorial_steps::ManagerIfCurrent(id))
        manager->StartTutorial(false, TutorialManager::kStepStartDelay);
}

void GeneratorShowTutorial::OnTutorialStart() {
    if (started_ || !tutorial_steps::ManagerIfCurrent(id)) return;
    // Set here and not when the start is requested: the fall and the resume check may both ask,
    // yet ShowWhenNoPopup is started once.
    started_ = true;
    startRoutine(ShowWhenNoPopup());
}

engine::Routine GeneratorShowTutorial::ShowWhenNoPopup() {
    // The fall that starts this step may win the zone: its victory screen
    // comes first, the camera and the message after it.
    co_await engine::WaitUntil{[] { return !OverlayStack::IsOverlayUiActive(); }};
    engine::GameObject* target = generator.get();
    CameraFollow* camera = CameraFollow::GetInstance();
    if (!target || !camera) {
        // Without a generator or a camera there is no arrival to wait for, so the message is
        // opened directly and the step can still end.
        OnCameraArrived();
        co_return;
    }
    const engine::Handle<GeneratorShowTutorial> self(this);
    camera->PermanentFocusOnObject(*target, [self] {
        if (GeneratorShowTutorial* t = self.get()) t->OnCameraArrived();
    });
}

void GeneratorShowTutorial::OnCameraArrived() {
    // Asked again because the popup wait and the camera move take time, and the step may no longer
    // be current.
    TutorialManager* manager = tutorial_steps::ManagerIfCurrent(id);
    if (!manager) return;
    TutorialMessage* message = generatorMessage.get();
    if (message) message->ShowTutorialMessage();
    // A message dismissed before (a quit between its tap and the step's
    // end) is not shown again: nothing would end the step.
    if (!message || !message->IsShown()) manager->EndTutorial(id, false, TutorialManager::kStepStartDelay);
}

void GeneratorShowTutorial::OnTutorialEnd() {
    if (CameraFollow* camera = CameraFollow::GetInstance()) camera->RemovePermanentFocusOnObject();
    if (engine::GameObject* g = generator.get()) tutorial_steps::PointGuideArrowAt(*g);
}
