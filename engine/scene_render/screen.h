#pragma once
// The size of the screen the game draws to, in framebuffer pixels, as the
// front end reports it each frame (headless runs keep the default). Cameras
// read it for their projections, so world-to-screen answers agree with
// what is drawn.
#include <glm/vec2.hpp>

namespace engine {

class Screen {
public:
    static constexpr glm::vec2 kDefaultSize{1280.0f, 720.0f};

    static glm::vec2 size();
    static void setSize(glm::vec2 pixels);  // non-positive sizes are ignored
    static float aspect() { return size().x / size().y; }
    // Back to the default; part of engine::resetStatics().
    static void reset();
};

}  // namespace engine
