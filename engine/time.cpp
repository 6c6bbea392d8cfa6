#include "engine/time.h"

#include <algorithm>

namespace engine {

void Time::beginFrame(double realSeconds) {
    ++frameCount_;
    double real = std::clamp(realSeconds, 0.0, kMaximumDeltaTime);
    unscaledDeltaTime_ = static_cast<float>(real);
    unscaledTime_ += real;
    double scaled = real * timeScale_;
    deltaTime_ = static_cast<float>(scaled);
    time_ += scaled;
    accumulator_ += scaled;
}

int Time::takeFixedSteps() {
    // The small tolerance keeps 1/60 s frames from losing a step to rounding
    // (five 0.0166 frames must give four steps of 0.02 by the time they sum to 0.08).
    constexpr double kTolerance = 1e-7;
    int steps = 0;
    while (accumulator_ + kTolerance >= fixedDeltaTime_ && fixedDeltaTime_ > 0.0f) {
        accumulator_ -= fixedDeltaTime_;
        ++steps;
    }
    if (accumulator_ < 0.0) accumulator_ = 0.0;
    return steps;
}

void Time::enterFixedStep() {
    fixedTime_ += fixedDeltaTime_;
    inFixedStep_ = true;
}

void Time::leaveFixedStep() { inFixedStep_ = false; }

}  // namespace engine
