#pragma once
// A player's tap through the window's input path (the UI's pointer
// routing, so whatever lies over the element gets it first): down on one
// frame, up on the next, at the centre of a UI element.
#include <glm/vec2.hpp>

#include "engine/engine.h"
#include "engine/input_state.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_screen.h"

namespace test_support {

inline void tapScreenPixel(engine::Engine& eng, glm::vec2 pixel) {
    for (int phase = 0; phase < 2; ++phase) {
        engine::InputState s;
        s.pointer.position = pixel;
        s.pointer.wentDown = phase == 0;
        s.pointer.held = phase == 0;
        s.pointer.released = phase == 1;
        s.drawableSize = glm::ivec2(engine::UiScreen::size());
        engine::feedInput(eng, s);
        eng.runFrames(1);
    }
}

inline void tapCentreOf(engine::Engine& eng, const engine::RectTransform& rect) {
    tapScreenPixel(eng, rect.canvas()->canvasToScreen(rect.canvasRect().center()));
}

}  // namespace test_support
