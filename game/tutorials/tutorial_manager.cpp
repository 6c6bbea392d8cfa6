#include "game/tutorials/tutorial_manager.h"

#include "engine/engine.h"
#include "engine/preferences.h"
#include "engine/scene_links.h"
#include "game/core/analytics_event_call.h"
#include "game/core/links/game_manager_link.h"

namespace {
engine::PreferenceStore& store() { return engine::preferences(); }

// Reads an integer key, creating it with `initial` when absent.
std::int32_t ReadOrCreate(const char* key, std::int32_t initial) {
    if (!store().hasKey(key)) {
        store().setInt(key, initial);
        store().flush();
    }
    return store().getInt(key, initial);
}

void Write(const std::string& key, std::int32_t value) {
    store().setInt(key, value);
    store().flush();
}
}  // namespace

void TutorialManager::describeFields(engine::ComponentFields<TutorialManager>& f) {
    f.field("allTutorials", &TutorialManager::allTutorials)
        .field("isMainMenuTutorial", &TutorialManager::isMainMenuTutorial)
        .field("isBalanceTesting", &TutorialManager::isBalanceTesting);
}

void TutorialManager::awake() {
    instance = this;
    isTutorialFinished = store().getInt(kTutorialFinishedKey, 0) != 0;
    isMainMenuTutorialFinished = store().getInt(kMainMenuTutorialFinishedKey, 0) != 0;
    currentTutorialId = store().getInt(kTutorialIdKey, 1);
    currentMainMenuTutorialId = store().getInt(kMainMenuTutorialIdKey, 1);
    engine().links().add<TutorialManagerLink>(*this);
    engine().links().add<MainMenuTutorialLink>(*this);
}

void TutorialManager::start() { startRoutine(FirstFrame()); }

void TutorialManager::onDestroy() {
    engine().links().remove<TutorialManagerLink>(*this);
    engine().links().remove<MainMenuTutorialLink>(*this);
    if (instance.get() == this) instance.reset();
}

std::int32_t TutorialManager::PlayerWorld() const {
    IGameManager* gm = GameManagerLink::Get();
    return gm ? gm->GetPlayerData().currentWorldId : 1;
}

bool TutorialManager::InWorldOne() const { return PlayerWorld() == 1; }

// ---- stored steps -------------------------------------------------------

std::int32_t TutorialManager::CurrentTutorialID() {
    currentTutorialId = ReadOrCreate(kTutorialIdKey, 1);
    return currentTutorialId;
}

void TutorialManager::SetCurrentTutorialID(std::int32_t step) {
    currentTutorialId = step;
    Write(kTutorialIdKey, step);
}

std::int32_t TutorialManager::CurrentMainMenuTutorialId() const {
    currentMainMenuTutorialId = ReadOrCreate(kMainMenuTutorialIdKey, 1);
    return currentMainMenuTutorialId;
}

void TutorialManager::SetCurrentMainMenuTutorialId(std::int32_t step) {
    currentMainMenuTutorialId = step;
    Write(kMainMenuTutorialIdKey, step);
}

Tutorial* TutorialManager::StepAt(std::int32_t id) const {
    if (id < 1 || id > StepCount()) return nullptr;
    return allTutorials[static_cast<std::size_t>(id - 1)].get();
}

std::string TutorialManager::WorldTutorialKey(std::int32_t worldId, std::int32_t tutId) {
    return std::string(kWorldTutorialKeyPrefix) + std::to_string(worldId) + " " + std::to_string(tutId);
}

std::string TutorialManager::MessageKey(std::int32_t messageId) {
    return std::string(kMessageKeyPrefix) + std::to_string(messageId);
}

void TutorialManager::EndWorldWiseTutorial(std::int32_t worldId, std::int32_t tutId) {
    Write(WorldTutorialKey(worldId, tutId), 1);
}

bool TutorialManager::IsTutorialFinishedCurrentWorld(std::int32_t worldId, std::int32_t tutId) {
    return store().getInt(WorldTutorialKey(worldId, tutId), 0) == 1;
}

TutorialProgress TutorialManager::StoredProgress() {
    TutorialProgress p;
    p.worldStep = store().getInt(kTutorialIdKey, 1);
    p.worldFinished = store().getInt(kTutorialFinishedKey, 0) != 0;
    p.mainMenuStep = store().getInt(kMainMenuTutorialIdKey, 1);
    p.mainMenuFinished = store().getInt(kMainMenuTutorialFinishedKey, 0) != 0;
    return p;
}

// ---- first frame ----------------------------------------------------------

void TutorialManager::MarkTestingFinished(std::int32_t mainMenuStep) {
    // A testing build plays as if both were done, without touching the store.
    isTutorialFinished = true;
    isMainMenuTutorialFinished = true;
    currentTutorialId = kTestingWorldStep;
    currentMainMenuTutorialId = mainMenuStep;
}

engine::Routine TutorialManager::FirstFrame() {
    if (isBalanceTesting) {
        MarkTestingFinished(StepCount() + 1);
        co_return;
    }
    const std::int32_t world = PlayerWorld();
    if (isMainMenuTutorial) {
        if (world == 1) co_return;
        if (world == 3 && CurrentMainMenuTutorialId() <= 3) SetCurrentMainMenuTutorialId(4);
        if (!isMainMenuTutorialFinished) StartMainMenuTutorial();
        co_return;
    }
    if (world != 1) {
        isTutorialFinished = true;  // in memory only: world 1 still owes it
        co_return;
    }
    co_await engine::WaitSeconds{kFirstFrameDelay};
    std::int32_t step = CurrentTutorialID();
    // A number no step carries (a damaged store): below the list starts the
    // tutorial again, past it counts as done.
    if (step < 1) SetCurrentTutorialID(step = kTokenTakingStep);
    if (step > StepCount() && StepCount() > 0) {
        Write(kTutorialFinishedKey, 1);
        isTutorialFinished = true;
        co_return;
    }
    // The turret, attack and base steps need what the first step gives:
    // after a reload they start again from it.
    if (step >= kTurretUnlockStep && step <= kEnemyBaseShowStep) SetCurrentTutorialID(kTokenTakingStep);
    const std::int32_t now = CurrentTutorialID();
    if (now == kGeneratorShowStep || now == kPowerupShowStep || isTutorialFinished) co_return;
    StartTutorial(false, kStepStartDelay);
}

// ---- world sequence -------------------------------------------------------

void TutorialManager::StartWorldStepNow() {
    if (isTutorialFinished) return;
    if (Tutorial* step = StepAt(CurrentTutorialID())) step->OnTutorialStart();
}

void TutorialManager::StartTutorial(bool applyDelay, float delayAmount) {
    if (isBalanceTesting) {
        MarkTestingFinished(StepCount() + 1);
        currentTutorialId = StepCount() + 1;
        return;
    }
    if (isMainMenuTutorial || !InWorldOne() || isTutorialFinished) return;
    const std::int32_t step = CurrentTutorialID();
    if (applyDelay) {
        after(delayAmount, [this] { StartWorldStepNow(); }, engine::TimeKind::Real);
    } else {
        if (step > StepCount()) return;
        StartWorldStepNow();
    }
    AnalyticsEventCall::TutorialStart(currentTutorialId - 1);
}

void TutorialManager::StartCurrentStepDelayed(float seconds) { StartTutorial(seconds > 0.0f, seconds); }

void TutorialManager::EndTutorial(std::int32_t id, bool applyDelay, float delayAmount) {
    if (isMainMenuTutorial || !InWorldOne() || isTutorialFinished) return;
    if (id != CurrentTutorialID()) return;  // ended already, or not begun
    if (Tutorial* step = StepAt(id)) step->OnTutorialEnd();
    AnalyticsEventCall::TutorialComplete(id - 1);
    SetCurrentTutorialID(id + 1);
    isMainMenuTutorialRunning = false;
    const std::int32_t next = currentTutorialId;
    if (next - 1 >= StepCount()) {
        Write(kTutorialFinishedKey, 1);
        isTutorialFinished = true;
        return;
    }
    // The base, generator and power-up steps start on their own triggers.
    if (next == kEnemyBaseShowStep || next == kGeneratorShowStep || next == kPowerupShowStep) return;
    if (applyDelay) {
        after(delayAmount, [this] { StartTutorial(false, kStepStartDelay); }, engine::TimeKind::Real);
    } else {
        StartTutorial(false, kStepStartDelay);
    }
}

// ---- main-menu sequence ---------------------------------------------------

Tutorial* TutorialManager::MainMenuStepFor(std::int32_t step) const {
    // Step 4 is the third entry (the step a player who reaches world 3
    // learns there); every other step is the entry carrying its number.
    // For a list in id order both read as "entry n - 1".
    if (step == 4) return StepAt(3);
    for (const engine::Handle<Tutorial>& entry : allTutorials) {
        if (Tutorial* t = entry.get(); t && t->id == step) return t;
    }
    return nullptr;
}

void TutorialManager::StartMainMenuStep(std::int32_t id) {
    Tutorial* step = MainMenuStepFor(id);
    if (!step) return;
    runningMainMenuStep_ = step;
    step->OnTutorialStart();
}

void TutorialManager::StartMainMenuTutorial() {
    if (isBalanceTesting) {
        MarkTestingFinished(StepCount() + 1);
        return;
    }
    if (isMainMenuTutorialFinished) return;
    // A number below the first step (a damaged store) starts the sequence
    // again; one past the list starts nothing.
    if (CurrentMainMenuTutorialId() < 1) SetCurrentMainMenuTutorialId(1);
    // Reaching world 3 moves the sequence to step 4, the third entry.
    StartMainMenuStep(CurrentMainMenuTutorialId());
}

void TutorialManager::EndMainMenuTutorial(std::int32_t id, bool applyDelay, float delayAmount) {
    if (isMainMenuTutorialFinished) return;
    // The step on screen ends, whatever number the store holds now; with
    // none running, only the numbered step may end (and only when it is
    // the current one), so a stale end cannot skip a step.
    Tutorial* running = runningMainMenuStep_.get();
    if (!running) {
        if (id != CurrentMainMenuTutorialId()) return;
        running = MainMenuStepFor(id);
    } else if (running->id != id) {
        return;
    }
    runningMainMenuStep_.reset();
    if (running) running->OnTutorialEnd();
    isMainMenuTutorialRunning = false;
    SetCurrentMainMenuTutorialId(CurrentMainMenuTutorialId() + 1);
    if (currentMainMenuTutorialId - 1 < StepCount()) {
        if (applyDelay) {
            after(delayAmount, [this] { StartMainMenuTutorial(); }, engine::TimeKind::Real);
        } else {
            StartMainMenuTutorial();
        }
        return;
    }
    Write(kMainMenuTutorialFinishedKey, 1);
    isMainMenuTutorialFinished = true;
}
