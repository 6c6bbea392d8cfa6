#pragma once
// How one canvas meets the window, worked out once per tree walk: screen
// canvases through their screen layout, world canvases through the world
// camera (rectangles are drawn as the bounding box of their projected
// corners, which is exact for canvases facing the camera).
#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/camera.h"
#include "engine/render/canvas_commands.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class CanvasProjection {
public:
    // `camera`'s viewport should be the UI screen size.
    CanvasProjection(const Canvas& canvas, const Camera& camera);

    // nullopt when a world canvas's rectangle is (partly) behind the camera.
    std::optional<Rect> toScreen(const UiRect& r) const;
    // nullopt when the pixel's ray misses a world canvas's plane.
    std::optional<glm::vec2> toCanvas(glm::vec2 pixel) const;

private:
    std::optional<glm::vec2> project(glm::vec2 canvasPoint, float& depth) const;

    bool screenSpace_;
    Canvas::ScreenLayout layout_;
    Camera camera_;
    glm::mat4 viewProjection_{1.0f};
    glm::vec3 cameraForward_{0.0f, 0.0f, 1.0f};
    glm::mat4 canvasToWorld_{1.0f};
    glm::mat4 worldToCanvas_{1.0f};
};

}  // namespace engine
