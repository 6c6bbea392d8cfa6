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
};
