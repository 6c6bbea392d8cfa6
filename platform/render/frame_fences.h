#pragma once
// Bounds the frames the driver may hold: a fence is set after each frame's
// commands, and before a frame starts the one set two frames earlier is
// waited on. Without it a driver whose buffer swap does not block (Mesa's
// offscreen and software paths) queues frames, and their memory, without end.
#include <GL/glcorearb.h>

#include <array>
#include <cstdint>

namespace platform {

class FrameFences {
public:
    static constexpr std::size_t kFramesInFlight = 2;

    FrameFences() = default;
    ~FrameFences();
    FrameFences(const FrameFences&) = delete;
    FrameFences& operator=(const FrameFences&) = delete;

    // Waits until the frame that last used this slot has finished on the
    // GPU; returns the seconds spent waiting.
    double waitForSlot();
    // Marks the end of this frame's commands and moves to the next slot.
    void endFrame();

private:
    std::array<GLsync, kFramesInFlight> fences_{};
    std::size_t slot_ = 0;
};

}  // namespace platform
