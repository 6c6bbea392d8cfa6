#include "engine/render/screen_marker.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <numbers>

namespace engine {

std::optional<MarkerPlacement> placeMarker(const Camera& camera, glm::vec3 world, glm::vec2 screenOffset,
                                           bool clampToScreen, glm::vec2 margin) {
    const glm::vec3 s = camera.worldToScreen(world);
    const glm::vec2 at = glm::vec2(s) + screenOffset;
    const glm::vec2 view = camera.viewportSize;
    const bool behind = s.z <= camera.nearClip;
    const bool outside = behind || at.x < 0.0f || at.y < 0.0f || at.x > view.x || at.y > view.y;
    if (!outside) return MarkerPlacement{at, s.z, false, 0.0f};
    if (!clampToScreen) {
        // Partly off the edge still draws; behind the camera it would show mirrored.
        if (behind) return std::nullopt;
        return MarkerPlacement{at, s.z, false, 0.0f};
    }
    // From the screen centre towards the target; a point behind the camera
    // projects mirrored, so its direction is turned round.
    const glm::vec2 centre = view * 0.5f;
    glm::vec2 dir = glm::vec2(s) - centre;
    if (behind) dir = -dir;
    if (glm::dot(dir, dir) < 1e-6f) dir = {0.0f, 1.0f};
    const glm::vec2 half = glm::max(centre - margin, glm::vec2(0.0f));
    constexpr float kFar = std::numeric_limits<float>::infinity();
    const float tx = dir.x == 0.0f ? kFar : std::abs(half.x / dir.x);
    const float ty = dir.y == 0.0f ? kFar : std::abs(half.y / dir.y);
    const float t = std::min(tx, ty);
    const float rotation = std::atan2(dir.y, dir.x) * 180.0f / std::numbers::pi_v<float>;
    return MarkerPlacement{centre + dir * t, 1e9f, true, rotation};
}

}  // namespace engine
