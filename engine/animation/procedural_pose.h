#pragma once
// How an animator's states look without a skeleton: each state's
// ProceduralMotion gives an offset, a turn and a scale of the animated
// model, blended through cross-fades and summed over layers. The renderer
// applies it on top of the model's transform when it draws, so game code
// that places the model never sees it.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/animation/animator_controller.h"

namespace engine {

class Animator;

struct Pose {
    glm::vec3 offset{0.0f};       // in the animated object's local axes
    glm::vec3 turnDegrees{0.0f};  // pitch about X, yaw about Y, roll about Z
    glm::vec3 scale{1.0f};

    glm::mat4 matrix() const;
};

// One state `time` seconds after its entry; `blend` is the "Blend"
// parameter (how hard a walk is pushed).
Pose poseOf(const AnimatorState& state, float time, float blend);
// Every layer of the animator, cross-fades blended.
Pose poseOf(const Animator& animator);

}  // namespace engine
