#pragma once
// The scene's tutorial: one manager per scene that teaches something. The
// world manager (world 1) runs the world sequence, the main menu's manager
// the main-menu sequence; each keeps its current step in the preference
// store, starts it, advances when it ends and marks its sequence finished.
//
// Rules kept here:
//  - every step number is checked against the list before it is used: a
//    stored number past the end, zero or negative, or a list entry left
//    empty starts and ends nothing (a damaged store must not crash or
//    lock the world);
//  - a world step ends once: an end for a step that is not the current
//    one (a second trigger, a late delayed call) is ignored;
//  - the main-menu end acts on the step that is running (reaching world 3
//    replays the third step under the number 4), never on the list entry
//    the stored number would name;
//  - every step change is flushed to the store at once, so a quit keeps it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/static_handle.h"
#include "game/core/links/tutorial_link.h"
#include "game/tutorials/tutorial.h"

// The stored state of both sequences, as the report and the tests read it
// (also when no manager is in the scene).
struct TutorialProgress {
    std::int32_t worldStep = 1;
    bool worldFinished = false;
    std::int32_t mainMenuStep = 1;
    bool mainMenuFinished = false;
};

class TutorialManager : public engine::ComponentOf<TutorialManager>,
                        public TutorialManagerLink,
                        public MainMenuTutorialLink {
public:
    // Preference keys.
    static constexpr const char* kTutorialIdKey = "TUTORIAL_ID";
    static constexpr const char* kMainMenuTutorialIdKey = "TUTORIAL_ID_MAIN_MENU";
    static constexpr const char* kTutorialFinishedKey = "isTutorialFinished";
    static constexpr const char* kMainMenuTutorialFinishedKey = "isMainMenuTutorialFinished";
    static constexpr const char* kWorldTutorialKeyPrefix = "WORLD_TUTORIAL_ID_ ";
    static constexpr const char* kMessageKeyPrefix = "TUTORIAL_MESSAGE_KEY";

    // World steps as the rest of the game numbers them.
    static constexpr std::int32_t kTokenTakingStep = 1;
    static constexpr std::int32_t kTurretUnlockStep = 2;
    static constexpr std::int32_t kAttackStep = 3;
    static constexpr std::int32_t kEnemyBaseShowStep = 4;
    static constexpr std::int32_t kGeneratorShowStep = 5;
    static constexpr std::int32_t kPowerupShowStep = 6;
    // The world step a testing build jumps to (past every step).
    static constexpr std::int32_t kTestingWorldStep = 10;

    static constexpr float kFirstFrameDelay = 0.5f;
    static constexpr float kStepStartDelay = 1.25f;

    // Authored.
    std::vector<engine::Handle<Tutorial>> allTutorials;
    bool isMainMenuTutorial = false;
    bool isBalanceTesting = false;
    // Run time.
    std::int32_t currentTutorialId = 1;
    mutable std::int32_t currentMainMenuTutorialId = 1;  // the link's read refreshes it
    bool isMainMenuTutorialRunning = false;
    bool isTutorialFinished = false;
    bool isMainMenuTutorialFinished = false;

    static inline engine::StaticHandle<TutorialManager> instance;
    static TutorialManager* GetInstance() { return instance.get(); }

    static void describeFields(engine::ComponentFields<TutorialManager>& f);
    void awake() override;
    void start() override;
    void onDestroy() override;

    // The stored step, created with 1 when absent; setting writes the field
    // and the store.
    std::int32_t CurrentTutorialID();
    void SetCurrentTutorialID(std::int32_t step);
    std::int32_t CurrentMainMenuTutorialId() const override;
    void SetCurrentMainMenuTutorialId(std::int32_t step);

    // TutorialManagerLink.
    bool IsTutorialFinished() const override { return isTutorialFinished; }
    std::int32_t GetCurrentTutorialId() const override { return currentTutorialId; }
    // Starts the current world step now (0) or after `seconds` of real time.
    void StartCurrentStepDelayed(float seconds) override;

    // MainMenuTutorialLink.
    bool IsMainMenuTutorialRunning() const override { return isMainMenuTutorialRunning; }
    void SetMainMenuTutorialRunning(bool running) { isMainMenuTutorialRunning = running; }
    bool IsMainMenuTutorialFinished() const { return isMainMenuTutorialFinished; }

    bool IsTutorialEnded(std::int32_t id) { return id < CurrentTutorialID(); }

    void StartTutorial(bool applyDelay, float delayAmount);
    void EndTutorial(std::int32_t id, bool applyDelay, float delayAmount) override;
    void StartMainMenuTutorial();
    void EndMainMenuTutorial(std::int32_t id, bool applyDelay, float delayAmount);

    // Per-world record of the main-menu steps done.
    static void EndWorldWiseTutorial(std::int32_t worldId, std::int32_t tutId);
    static bool IsTutorialFinishedCurrentWorld(std::int32_t worldId, std::int32_t tutId);
    static std::string WorldTutorialKey(std::int32_t worldId, std::int32_t tutId);
    static std::string MessageKey(std::int32_t messageId);

    // The step numbered `id` in this manager's list, or nullptr when the
    // number is outside the list or its entry is gone.
    Tutorial* StepAt(std::int32_t id) const;
    std::int32_t StepCount() const { return static_cast<std::int32_t>(allTutorials.size()); }
    // The main-menu step on screen (started and not yet ended), or nullptr.
    Tutorial* RunningMainMenuStep() const { return runningMainMenuStep_.get(); }

    // The stored progress of both sequences, read without creating keys.
    static TutorialProgress StoredProgress();

private:
    bool InWorldOne() const;
    std::int32_t PlayerWorld() const;
    void MarkTestingFinished(std::int32_t mainMenuStep);
    void StartWorldStepNow();
    void StartMainMenuStep(std::int32_t id);
    Tutorial* MainMenuStepFor(std::int32_t step) const;
    engine::Routine FirstFrame();

    engine::Handle<Tutorial> runningMainMenuStep_;
};
