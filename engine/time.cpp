#include "engine/time.h"

#include <algorithm>

namespace engine {

void Time::beginFrame(double realSeconds) {
    ++frameCount_;
    // Real time is real: the unscaled clock takes the whole frame, a stall
    // included. Only the scaled step is clipped.
    const double real = std::max(realSeconds, 0.0);
    unscaledDeltaTime_ = static_cast<float>(real);
    unscaledTime_ += real;
    const double scaled = std::min(real, kMaximumDeltaTime) * timeScale_;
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
