#pragma once
// Punch, shake and jump as pure functions of a normalised progress t in
// [0, 1], usable on any vec3 (position, Euler angles in degrees, scale).
// Punch and shake are offsets that start and end at zero; jump is a position.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct PunchParams {
    glm::vec3 strength{0.0f};  // the first swing's extent
    float duration = 0.5f;
    int vibrato = 10;          // full oscillations over the duration
    float elasticity = 1.0f;   // 0: never swings past the start; 1: swings back as far
};

struct ShakeParams {
    float duration = 0.5f;
    glm::vec3 strength{1.0f};  // per axis; 0 keeps an axis still
    int vibrato = 10;          // direction changes per second
    float randomness = 90.0f;  // degrees each new direction may stray from straight back
    bool fadeOut = true;       // swings shrink towards the end
    std::uint64_t seed = 0;    // the same seed gives the same shake
};

struct JumpParams {
    glm::vec3 end{0.0f};
    float power = 1.0f;  // peak height of each arc along `up`
    int jumps = 1;
    float duration = 1.0f;
    glm::vec3 up{0.0f, 1.0f, 0.0f};
};

glm::vec3 punchOffset(const PunchParams& params, float t);

// The shake's turning points, computed once per tween.
std::vector<glm::vec3> shakePoints(const ShakeParams& params);
// The offset at t along 0 -> points... -> 0, linearly between them.
glm::vec3 shakeOffset(const std::vector<glm::vec3>& points, float t);

glm::vec3 jumpPosition(const glm::vec3& start, const JumpParams& params, float t);

}  // namespace engine
