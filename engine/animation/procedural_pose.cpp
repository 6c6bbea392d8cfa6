/*
 * Turns animator state into a drawable transform by arithmetic alone. The state overload computes
 * one clip's pose from its motion and time; the animator overload calls it for the current and
 * next state of each layer, blends the two by the fade, and gathers the layers by weight. Nothing
 * is stored between calls, so equal inputs give equal poses.
 */
#include "engine/animation/procedural_pose.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/animator.h"
#include "engine/rotation.h"

namespace engine {

namespace {
Pose mix(const Pose& a, const Pose& b, float t) {
    // Turns are blended as plain degrees per axis, not as quaternions.
    return {glm::mix(a.offset, b.offset, t), glm::mix(a.turnDegrees, b.turnDegrees, t), glm::mix(a.scale, b.scale, t)};
}
float easeOutCubic(float u) { return 1.0f - (1.0f - u) * (1.0f - u) * (1.0f - u); }
// Starts at 0, overshoots and returns to 1: at u = 0.5 it gives about 1.09.
float easeOutBack(float u) {
    const float c1 = 1.70158f, c3 = c1 + 1.0f;
    return 1.0f + c3 * std::pow(u - 1.0f, 3.0f) + c1 * std::pow(u - 1.0f, 2.0f);
}
}  // namespace

glm::mat4 Pose::matrix() const {
    // With column vectors the rightmost factor acts first, so a point is scaled, then turned, then
    // moved.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), offset);
    m *= glm::mat4_cast(engine::eulerDegrees(turnDegrees));
    return glm::scale(m, scale);
}

Pose poseOf(const AnimatorState& state, float time, float blend) {
    Pose p;
    // A zero or negative length would break the divisions below, so it counts as one second.
    const float length = state.length > 0.0f ? state.length : 1.0f;
    const float u = std::clamp(time / length, 0.0f, 1.0f);
    const float tau = glm::two_pi<float>();
    switch (state.motion) {
    case ProceduralMotion::None:
        break;
    case ProceduralMotion::Idle:
        p.offset.y = 0.02f * std::sin(tau * time / 1.6f);
        p.scale.y = 1.0f + 0.015f * std::sin(tau * time / 1.6f);
        break;
    case ProceduralMotion::Walk: {
        // Two steps per clip: a bounce on each and a sway from side to side.
        const float strength = 0.5f + 0.5f * std::clamp(blend, 0.0f, 1.0f);
        const float phase = tau * time / length;
        // The absolute value makes two bounces out of one sine cycle, while the signed sine below
        // gives a single sway to each side. At blend 0 the strength is 0.5, so the bounce peaks at
        // 0.045.
        p.offset.y = 0.09f * strength * std::abs(std::sin(phase));
        p.turnDegrees.z = 5.0f * strength * std::sin(phase);
        p.turnDegrees.x = 6.0f * strength;  // leaning into the walk
        break;
    }
    case ProceduralMotion::Shoot: {
        // A sharp kick back and up in the first 0.05 s, settling over 0.15 s.
        const float kick = time < 0.05f ? time / 0.05f : std::max(0.0f, 1.0f - (time - 0.05f) / 0.15f);
        // At 0.125 s the kick is 1 - 0.075 / 0.15 = 0.5, giving an offset of -0.06; from 0.2 s on
        // it is zero.
        p.offset.z = -0.12f * kick;
        p.turnDegrees.x = -7.0f * kick;
        break;
    }
    case ProceduralMotion::Attack: {
        const float lunge = std::sin(glm::pi<float>() * u);
        p.offset.z = 0.35f * lunge;
        p.turnDegrees.x = 18.0f * lunge;
        break;
    }
    case ProceduralMotion::Death: {
        // Topples backwards about the feet over the first 0.6 s and settles.
        const float fall = easeOutCubic(std::clamp(time / std::min(length, 0.6f), 0.0f, 1.0f));
        // A clip shorter than 0.6 s fits the whole fall into its own length.
        p.turnDegrees.x = -85.0f * fall;
        p.offset.y = -0.1f * fall;
        break;
    }
    case ProceduralMotion::Assemble:
        // The lower bound of zero keeps rounding near u = 0 from giving a negative scale, which
        // would mirror the model.
        p.scale = glm::vec3(std::max(0.0f, easeOutBack(u)));
        break;
    }
    return p;
}

Pose poseOf(const Animator& animator) {
    Pose total;
    const float blend = animator.getFloat("Blend");
    for (int l = 0; l < animator.layerCount(); ++l) {
        const Animator::LayerView v = animator.layerView(l);
        if (!v.current) continue;
        Pose layer = poseOf(*v.current, v.currentTime, blend);
        if (v.next) layer = mix(layer, poseOf(*v.next, v.nextTime, blend), v.fade);
        const float w = std::clamp(v.weight, 0.0f, 1.0f);
        total.offset += layer.offset * w;
        total.turnDegrees += layer.turnDegrees * w;
        // Scales multiply, so the weight fades towards 1 rather than 0: a layer scale of 1.2 at
        // weight 0.5 contributes 1.1.
        total.scale *= glm::mix(glm::vec3(1.0f), layer.scale, w);
    }
    return total;
}

}  // namespace engine
