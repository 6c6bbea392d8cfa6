#pragma once
// Real frame times for the desktop loop, and the pause that holds the game
// still (its clock and its sound) while the window is minimised or has lost
// the focus.
#include <chrono>

#include "engine/audio/audio_output.h"
#include "engine/time.h"

// Measures real frame times and sleeps to honour the target frame rate.
// With `fixedSteps` it still paces to real time but every frame lasts
// exactly 1 / target frame rate in the game, as a headless run's do.
class RealFrameClock final : public engine::FrameClock {
public:
    explicit RealFrameClock(bool fixedSteps = false) : fixedSteps_(fixedSteps) {}
    double nextFrameSeconds(int targetFrameRate) override;
    // After a pause the time away is not a frame: the next one is measured from now.
    void restart() { last_ = std::chrono::steady_clock::now(); }
    // How long the last nextFrameSeconds() slept to keep the frame rate.
    double lastSleepSeconds() const { return lastSleep_; }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
    double lastSleep_ = 0.0;
    bool fixedSteps_ = false;
};

// Told each loop whether the window wants the game paused; says whether to
// step a frame. On the way in it pauses the audio; on the way out it resumes
// the audio and restarts the clock (when there is a real one).
class PauseGate {
public:
    PauseGate(engine::AudioOutput& audio, RealFrameClock* clock) : audio_(audio), clock_(clock) {}
    bool shouldStep(bool paused);
    bool paused() const { return paused_; }

private:
    engine::AudioOutput& audio_;
    RealFrameClock* clock_;  // may be null (fixed-step captures)
    bool paused_ = false;
};
