#pragma once
// Chooses the render scale from measured frame times, so a slow GPU (or a
// software rasteriser) keeps the frame rate by drawing the 3D scene into a
// smaller target. Steps down quickly when frames run over the budget and up
// slowly, only when the larger scale is expected to fit with room to spare,
// so it does not flip back and forth. Pure logic: testable without GL.
#include <array>
#include <cstddef>

namespace platform {

class RenderScaleControl {
public:
    static constexpr std::array<float, 5> kSteps{1.0f, 0.85f, 0.75f, 0.6f, 0.5f};

    explicit RenderScaleControl(double targetFrameSeconds = 1.0 / 60.0) : budget_(targetFrameSeconds) {}

    // `busySeconds`: the part of the frame that was the game's and the
    // driver's work (simulation, drawing, waiting for the GPU), without
    // waiting for the display. Returns the scale for the next frame.
    float update(double busySeconds);
    float scale() const { return kSteps[step_]; }
    // Starts at a given step (the nearest one to `scale`), e.g. the last one used.
    void startAt(float scale);

private:
    double budget_;
    std::size_t step_ = 0;
    double sum_ = 0.0;
    int count_ = 0;
    int calmWindows_ = 0;  // windows in a row that would fit at the next larger step
};

}  // namespace platform
