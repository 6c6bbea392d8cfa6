#include "platform/render/render_scale_control.h"

#include <cmath>

namespace platform {

namespace {

// Frames averaged before a decision: enough to ignore one hitch, short
// enough to react within a quarter of a second.
constexpr int kWindowFrames = 15;
// Windows in a row that must fit at the larger scale before stepping up.
constexpr int kCalmWindowsToGrow = 8;
// Over budget by this much is a miss; the larger scale must fit within this share.
constexpr double kMissFactor = 1.08;
constexpr double kGrowFactor = 0.8;

}  // namespace

void RenderScaleControl::startAt(float scale) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < kSteps.size(); ++i) {
        if (std::abs(kSteps[i] - scale) < std::abs(kSteps[best] - scale)) best = i;
    }
    step_ = best;
    sum_ = 0.0;
    count_ = 0;
    calmWindows_ = 0;
}

float RenderScaleControl::update(double busySeconds) {
    sum_ += busySeconds;
    if (++count_ < kWindowFrames) return scale();
    const double mean = sum_ / count_;
    sum_ = 0.0;
    count_ = 0;
    if (mean > budget_ * kMissFactor) {
        calmWindows_ = 0;
        if (step_ + 1 < kSteps.size()) ++step_;
        return scale();
    }
    if (step_ == 0) return scale();
    // The scene's cost grows with its pixels, the square of the scale; the
    // rest of the frame does not shrink with it, so this errs on the safe side.
    const double ratio = kSteps[step_ - 1] / kSteps[step_];
    if (mean * ratio * ratio < budget_ * kGrowFactor) {
        if (++calmWindows_ >= kCalmWindowsToGrow) {
            --step_;
            calmWindows_ = 0;
        }
    } else {
        calmWindows_ = 0;
    }
    return scale();
}

}  // namespace platform
