/*
 * Computes punch, shake and jump values from their parameters and a progress t, keeping no state
 * between calls. Punch and jump are evaluated directly. A shake takes two steps: shakePoints()
 * draws its turning points from the seed, then shakeOffset() interpolates between them for each t.
 */
#include "engine/tween/value_curves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// splitmix64: small, fast and the same everywhere (unlike std distributions).
struct SeededRandom {
    // Each draw advances this, so the order of draws is part of the result: reordering them
    // changes the shake a seed gives.
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    float unit() { return static_cast<float>(next() >> 40) / static_cast<float>(1u << 24); }
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
    // A uniform height z with a uniform angle around the axis spreads directions evenly over the
    // sphere.
    glm::vec3 direction() {
        const float z = range(-1.0f, 1.0f);
        const float phi = range(0.0f, kTwoPi);
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return {r * std::cos(phi), r * std::sin(phi), z};
    }
};

}  // namespace

glm::vec3 punchOffset(const PunchParams& params, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float vibrato = static_cast<float>(std::max(params.vibrato, 1));
    // With vibrato 10, t = 0.025 is the first peak: wave 1, faded to 0.975 of the strength. At t =
    // 0.075 the wave is -1; elasticity 0.5 and the fade make it -0.4625.
    float wave = std::sin(kTwoPi * vibrato * t);
    if (wave < 0.0f) wave *= std::clamp(params.elasticity, 0.0f, 1.0f);
    return params.strength * (wave * (1.0f - t));
}

std::vector<glm::vec3> shakePoints(const ShakeParams& params) {
    // Vibrato 10 over 0.5 seconds gives 5 points; very short shakes still get 2.
    const int count = std::max(2, static_cast<int>(std::lround(params.vibrato * params.duration)));
    const float spread = glm::radians(std::clamp(params.randomness, 0.0f, 180.0f));
    SeededRandom random{params.seed};
    std::vector<glm::vec3> points;
    points.reserve(static_cast<std::size_t>(count));
    glm::vec3 dir = random.direction();
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            // Roughly back the other way, strayed by up to `spread` about a random axis.
            const glm::quat stray = glm::angleAxis(random.range(-spread, spread), random.direction());
            dir = glm::normalize(stray * -dir);
        }
        // Five points fade as 1, 0.8, 0.6, 0.4, 0.2. The last is not zero; shakeOffset() adds the
        // return to rest.
        const float fade = params.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count) : 1.0f;
        points.push_back(dir * params.strength * fade);
    }
    return points;
}

glm::vec3 shakeOffset(const std::vector<glm::vec3>& points, float t) {
    if (points.empty()) return glm::vec3{0.0f};
    t = std::clamp(t, 0.0f, 1.0f);
    const auto segments = static_cast<float>(points.size() + 1);
    const float s = t * segments;
    // Five points make six segments, so t = 0.25 gives s = 1.5, halfway from points[0] to
    // points[1]. At t = 1 the cap keeps i at 5 and f becomes 1, which lands on zero.
    const auto i = std::min(static_cast<std::size_t>(s), points.size());
    const float f = s - static_cast<float>(i);
    const glm::vec3 a = i == 0 ? glm::vec3{0.0f} : points[i - 1];
    const glm::vec3 b = i < points.size() ? points[i] : glm::vec3{0.0f};
    return a + (b - a) * f;
}

glm::vec3 jumpPosition(const glm::vec3& start, const JumpParams& params, float t) {
    const float jumps = static_cast<float>(std::max(params.jumps, 1));
    const float along = t * jumps;
    // t is not clamped: past 1 the arc stays flat while the straight part runs on beyond the end.
    // With two jumps, t = 0.25 gives f = 0.5, the top of the first arc.
    const float f = t >= 1.0f ? 0.0f : along - std::floor(along);
    const float arc = 4.0f * f * (1.0f - f);
    return start + (params.end - start) * t + params.up * (params.power * arc);
}

}  // namespace engine
