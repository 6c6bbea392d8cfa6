#include "app/autoplay/walking.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace autoplay {

namespace {

// How far before and after an opening the route lines up with it.
constexpr float kLineUp = 2.5f;
// Below this much travel in kStuckSeconds while pushed, the hero is stuck.
constexpr float kStuckDistance = 0.25f;
constexpr double kStuckSeconds = 0.8;
constexpr double kSidestepSeconds = 0.7;
// Within this of the way to a target the hero's aim takes it.
constexpr float kFacingDegrees = 2.0f;

// The area a point belongs to for routing: beyond the last area's far edge
// counts as one past it (the mother base's yard).
int routeAreaOf(const Sight& s, const glm::vec3& p) {
    const int area = s.areaAt(p);
    if (area >= 0 || s.grounds.empty()) return area;
    if (p.z > s.grounds.back().maxZ) return static_cast<int>(s.grounds.size());
    if (p.z < s.grounds.front().minZ) return 0;
    // Between two areas' grounds: the nearer one along z.
    int best = 0;
    float bestDistance = 1e9f;
    for (std::size_t i = 0; i < s.grounds.size(); ++i) {
        const SeenGround& g = s.grounds[i];
        const float d = std::max({g.minZ - p.z, p.z - g.maxZ, 0.0f});
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// The opening from area i into area i + 1 (the last area's far edge when
// i + 1 is past the end).
glm::vec3 openingAfter(const Sight& s, int i) {
    const SeenGround& a = s.grounds[static_cast<std::size_t>(i)];
    if (i + 1 >= static_cast<int>(s.grounds.size())) return {(a.minX + a.maxX) * 0.5f, 0.0f, a.maxZ};
    const SeenGround& b = s.grounds[static_cast<std::size_t>(i + 1)];
    const float lo = std::max(a.minX, b.minX), hi = std::min(a.maxX, b.maxX);
    const float x = lo < hi ? (lo + hi) * 0.5f : (a.minX + a.maxX + b.minX + b.maxX) * 0.25f;
    return {x, 0.0f, (a.maxZ + b.minZ) * 0.5f};
}

}  // namespace

glm::vec2 stickTowards(float dx, float dz) {
    const float l = std::hypot(dx, dz);
    if (l < 1e-4f) return glm::vec2(0.0f);
    // The hero turns the stick 45 degrees about the vertical: turn it back.
    const float c = std::sqrt(0.5f), s = std::sqrt(0.5f);
    return {(dx * c - dz * s) / l, (dx * s + dz * c) / l};
}

std::vector<glm::vec3> routeBetween(const Sight& sight, const glm::vec3& from, const glm::vec3& to) {
    std::vector<glm::vec3> route;
    if (sight.grounds.empty()) {
        route.push_back(to);
        return route;
    }
    const int a = routeAreaOf(sight, from), b = routeAreaOf(sight, to);
    if (a >= 0 && b >= 0 && a != b) {
        const int step = b > a ? 1 : -1;
        for (int i = a; i != b; i += step) {
            const glm::vec3 gap = openingAfter(sight, step > 0 ? i : i - 1);
            route.push_back(gap - glm::vec3(0.0f, 0.0f, kLineUp * static_cast<float>(step)));
            route.push_back(gap + glm::vec3(0.0f, 0.0f, kLineUp * static_cast<float>(step)));
        }
    }
    route.push_back(to);
    return route;
}

glm::vec2 Walker::steer(const Sight& sight, const std::optional<glm::vec3>& goal, float arrive,
                        const std::optional<glm::vec3>& face) {
    const double now = sight.gameSeconds;
    const glm::vec3 here = sight.hero;
    arrived_ = false;
    if (!goal || !sight.heroAlive) {
        pushed_ = false;
        lastPosition_ = here;
        lastMoveTime_ = now;
        return glm::vec2(0.0f);
    }
    if (std::hypot(goal->x - here.x, goal->z - here.z) <= arrive) {
        arrived_ = true;
        pushed_ = false;
        lastPosition_ = here;
        lastMoveTime_ = now;
        if (face) {
            const glm::vec2 to(face->x - here.x, face->z - here.z);
            const glm::vec2 forward(sight.heroForward.x, sight.heroForward.z);
            const float lengths = glm::length(to) * glm::length(forward);
            if (lengths > 1e-4f && glm::dot(to, forward) / lengths < std::cos(glm::radians(kFacingDegrees)))
                return stickTowards(to.x, to.y);
        }
        return glm::vec2(0.0f);
    }
    if (now < sidestepUntil_) return sidestep_;

    // Still moving? Otherwise step aside for a moment (a generator, a base
    // or a wall's corner in the way), alternating sides.
    if (!pushed_ || glm::distance(glm::vec2(here.x, here.z), glm::vec2(lastPosition_.x, lastPosition_.z)) > kStuckDistance) {
        lastPosition_ = here;
        lastMoveTime_ = now;
    }
    pushed_ = true;

    const std::vector<glm::vec3> route = routeBetween(sight, here, *goal);
    glm::vec3 next = route.front();
    // A waypoint gives way to the next one once the hero is nearer to that
    // one than the waypoint itself is (it has been passed, or cut past).
    const auto flat = [](const glm::vec3& p) { return glm::vec2(p.x, p.z); };
    for (std::size_t i = 0; i + 1 < route.size(); ++i) {
        const float fromHere = glm::distance(flat(here), flat(route[i + 1]));
        if (fromHere > glm::distance(flat(route[i]), flat(route[i + 1])) + 0.3f) break;
        next = route[i + 1];
    }
    const glm::vec2 towards(next.x - here.x, next.z - here.z);
    if (now - lastMoveTime_ > kStuckSeconds) {
        const glm::vec2 d = glm::normalize(towards);
        const glm::vec2 side = glm::vec2(-d.y, d.x) * static_cast<float>(sidestepSign_);
        sidestepSign_ = -sidestepSign_;
        sidestep_ = stickTowards(side.x - d.x * 0.3f, side.y - d.y * 0.3f);
        sidestepUntil_ = now + kSidestepSeconds;
        lastMoveTime_ = now + kSidestepSeconds;
        lastPosition_ = here;
        return sidestep_;
    }
    return stickTowards(towards.x, towards.y);
}

}  // namespace autoplay
