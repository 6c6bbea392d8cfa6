#pragma once
// The tutorial's state as the world reads it. Without a tutorial manager the
// tutorial counts as finished.
#include <cstdint>

class TutorialManagerLink {
public:
    virtual ~TutorialManagerLink() = default;
    virtual bool IsTutorialFinished() const = 0;
    virtual std::int32_t GetCurrentTutorialId() const = 0;
    virtual void StartCurrentStepDelayed(float seconds) = 0;
    // Ends step `id` if it is the current one (the attack pad ends the
    // attack step); nothing otherwise.
    virtual void EndTutorial(std::int32_t /*id*/, bool /*applyDelay*/, float /*delayAmount*/) {}
};

// The main menu's tutorial as the menu reads it (view switching, the play
// button). Without a provider no main-menu tutorial runs.
class MainMenuTutorialLink {
public:
    virtual ~MainMenuTutorialLink() = default;
    virtual bool IsMainMenuTutorialRunning() const = 0;
    virtual std::int32_t CurrentMainMenuTutorialId() const = 0;
};
