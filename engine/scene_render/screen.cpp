/*
 * Keeps one process-wide size in a function-local static, whose constructor registers the return
 * to the default on first use.
 */
#include "engine/scene_render/screen.h"

#include "engine/static_reset.h"

namespace engine {

namespace {
struct ScreenState {
    glm::vec2 size = Screen::kDefaultSize;
    ScreenState() { registerStaticReset([] { Screen::reset(); }); }
};
ScreenState& state() {
    static ScreenState s;
    return s;
}
}  // namespace

glm::vec2 Screen::size() { return state().size; }
void Screen::setSize(glm::vec2 pixels) {
    // A 0 x 720 report keeps the last size, so aspect() has no zero divisor.
    if (pixels.x > 0.0f && pixels.y > 0.0f) state().size = pixels;
}
void Screen::reset() { state().size = kDefaultSize; }

}  // namespace engine
