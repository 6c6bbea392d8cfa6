#pragma once
// The screen the interface is laid out for: the window's framebuffer size in
// pixels and the player's UI-scale setting. One window per process, so this is
// process state (reset with the other statics); the front end writes it each
// frame (feedInput does), headless runs keep the phone default or set it.
#include <glm/vec2.hpp>

namespace engine {

struct UiScreen {
    static constexpr glm::vec2 kDefaultSize{1080.0f, 1920.0f};

    static glm::vec2 size();
    // Sizes below one pixel are raised to one (a minimised window).
    static void setSize(glm::vec2 pixels);
    // Multiplies every screen canvas's scale (a settings option); 0.5 .. 2.
    static float uiScale();
    static void setUiScale(float scale);
    static void reset();
};

}  // namespace engine
