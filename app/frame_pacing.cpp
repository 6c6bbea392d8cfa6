/*
 * Paces frames by sleeping until each is due, and passes pause changes on to the audio and the
 * clock.
 */
#include "app/frame_pacing.h"

#include <thread>

double RealFrameClock::nextFrameSeconds(int targetFrameRate) {
    using clock = std::chrono::steady_clock;
    auto now = clock::now();
    lastSleep_ = 0.0;
    if (targetFrameRate > 0) {
        const auto frame = std::chrono::duration<double>(1.0 / targetFrameRate);
        // Counted from the previous frame's end, so a late frame skips the sleep and its delay is
        // not made up later.
        const auto due = last_ + std::chrono::duration_cast<clock::duration>(frame);
        if (now < due) {
            std::this_thread::sleep_until(due);
            const auto woke = clock::now();
            lastSleep_ = std::chrono::duration<double>(woke - now).count();
            now = woke;
        }
    }
    const double seconds = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    if (fixedSteps_ && targetFrameRate > 0) return 1.0 / targetFrameRate;
    return seconds;
}

bool PauseGate::shouldStep(bool paused) {
    // Acts only on a change, so repeated calls with the same state leave audio and clock alone.
    if (paused != paused_) {
        paused_ = paused;
        audio_.setPaused(paused);
        if (!paused && clock_) clock_->restart();
    }
    return !paused_;
}
