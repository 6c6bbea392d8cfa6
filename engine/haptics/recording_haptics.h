#pragma once
// Haptics that only write down what they were asked, with the time on the
// clock they are given.
#include <functional>
#include <vector>

#include "engine/haptics/haptics.h"

namespace engine {

struct HapticCall {
    double time = 0.0;
    HapticImpact impact = HapticImpact::Light;
    bool operator==(const HapticCall&) const = default;
};

class RecordingHaptics final : public Haptics {
public:
    using TimeSource = std::function<double()>;
    explicit RecordingHaptics(TimeSource now = {}) : now_(std::move(now)) {}

    void play(HapticImpact impact) override { calls_.push_back(HapticCall{now_ ? now_() : 0.0, impact}); }
    bool available() const override { return false; }
    std::string description() const override { return "recording (no rumble device)"; }

    const std::vector<HapticCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

private:
    TimeSource now_;
    std::vector<HapticCall> calls_;
};

}  // namespace engine
