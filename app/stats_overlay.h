#pragma once
// The F3 overlay: frames per second, frame time split into simulation,
// drawing and waiting, draw calls, allocations and memory, in the top-left
// corner over everything. Its canvas list and strings are built once and
// rewritten in place, a few times a second, so showing it allocates nothing.
#include <string>

#include "app/frame_stats.h"
#include "engine/render/canvas_commands.h"

struct OverlayFigures {
    FrameSample mean;             // over the recent frames
    int sceneWidth = 0, sceneHeight = 0;
    float renderScale = 1.0f;
    bool renderScaleAutomatic = false;
    int msaaSamples = 0;
    std::size_t gameHeapBytes = 0, gpuBufferBytes = 0, residentBytes = 0;
};

class StatsOverlay {
public:
    StatsOverlay();
    void toggle() { visible_ = !visible_; }
    bool visible() const { return visible_; }
    // Rewrites the text from these figures and lays the panel out for this UI scale.
    void update(const OverlayFigures& figures, float uiScale);
    const engine::CanvasList& canvas() const { return list_; }
    // The text as shown (for tests).
    const std::string& text() const;

private:
    bool visible_ = false;
    engine::CanvasList list_;
    std::string scratch_;
};
