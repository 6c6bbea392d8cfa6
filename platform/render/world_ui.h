#pragma once
// Turns world-space interface items (health bars, labels, damage numbers,
// markers) into screen canvas commands at their projected points. Items
// behind the camera are dropped, except clamped markers, which stick to the
// screen edge and point towards their target.
#include <functional>

#include "engine/render/canvas_commands.h"
#include "engine/render/render_frame.h"

namespace platform {

// The pixel width a text would take (the renderer's font); without one,
// widths are estimated from the character count.
using TextMeasure = std::function<float(const engine::CanvasText&)>;

// Appends to `out` in far-to-near order, so nearer bars cover farther ones.
// Labels with a world height take their pixel size from the view.
void buildWorldUi(const engine::RenderFrame& frame, const engine::Camera& camera, engine::CanvasList& out,
                  const TextMeasure& measure = {});

}  // namespace platform
