#pragma once
// Turns world-space interface items (health bars, labels, damage numbers,
// markers) into screen canvas commands at their projected points. Items
// behind the camera are dropped, except clamped markers, which stick to the
// screen edge and point towards their target.
#include "engine/render/canvas_commands.h"
#include "engine/render/render_frame.h"

namespace platform {

// Appends to `out` in far-to-near order, so nearer bars cover farther ones.
void buildWorldUi(const engine::RenderFrame& frame, const engine::Camera& camera, engine::CanvasList& out);

}  // namespace platform
