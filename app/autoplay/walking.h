#pragma once
// Turning "go there" into the stick's two axes: a route through the
// openings between areas (straight lines across a step in the valley
// would run into its walls), the hero's 45-degree turn of the stick taken
// back, and a side step when the hero stops moving while pushed.
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/autoplay/perception.h"

namespace autoplay {

// The stick that walks the hero along (dx, dz) in the world.
glm::vec2 stickTowards(float dx, float dz);

// Waypoints from `from` to `to` (the last is `to`), crossing from one area
// into the next through the middle of the ground the two share.
std::vector<glm::vec3> routeBetween(const Sight& sight, const glm::vec3& from, const glm::vec3& to);

class Walker {
public:
    // The stick for this look: towards `goal` (or let go when there is
    // none or the hero is within `arrive` of it).
    // Once there, a short push towards `face` turns the hero to it.
    glm::vec2 steer(const Sight& sight, const std::optional<glm::vec3>& goal, float arrive,
                    const std::optional<glm::vec3>& face = std::nullopt);
    bool arrived() const { return arrived_; }

private:
    glm::vec3 lastPosition_{0.0f};
    double lastMoveTime_ = 0.0;
    double sidestepUntil_ = -1.0;
    int sidestepSign_ = 1;
    glm::vec2 sidestep_{0.0f};
    bool arrived_ = false;
    bool pushed_ = false;
};

}  // namespace autoplay
