#pragma once
// Where a world-anchored marker lands on the screen. A marker that clamps to
// the screen (an off-screen waypoint) stays inside the edges when its target
// is outside the view or behind the camera, turned towards the target; one
// that does not clamp is simply not shown then. The renderer draws markers
// with this, and game code can ask the same question.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "engine/render/camera.h"

namespace engine {

struct MarkerPlacement {
    glm::vec2 at{0.0f};  // screen pixels, top-left origin
    float depth = 0.0f;  // along the view axis; clamped markers count as farthest
    bool onEdge = false;
    float edgeRotationDegrees = 0.0f;  // on the edge: the direction to the target (0 = right, clockwise on screen)
};

// `screenOffset` is in pixels after projection; `margin` keeps a clamped
// marker that far in from each edge (room for the arrow drawn beside it).
// nullopt: not on the screen and not clamped (or behind the camera).
std::optional<MarkerPlacement> placeMarker(const Camera& camera, glm::vec3 world, glm::vec2 screenOffset,
                                           bool clampToScreen, glm::vec2 margin);

}  // namespace engine
