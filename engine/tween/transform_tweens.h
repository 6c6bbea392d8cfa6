#pragma once
// Ready-made tweens on a transform. Each one names its object as the tween's
// target (so destroying the object kills it, and killTarget(object) stops it)
// and reaches the transform through a generation-checked handle on every
// read and write: a tween never touches a freed object. Objects that are
// merely inactive keep tweening.
//
//   tweenScale(tweens(), bg.transform(), 1.0f, 0.3f).setEase(Ease::OutQuint).setUnscaled();
#include <glm/glm.hpp>

#include "engine/rotation.h"
#include "engine/tween/tween_manager.h"

namespace engine {

class Transform;

enum class Axis { X, Y, Z };

// Position: world, local, or one axis of either.
TweenRef tweenPosition(TweenManager& tweens, Transform& transform, const glm::vec3& end, float duration);
TweenRef tweenLocalPosition(TweenManager& tweens, Transform& transform, const glm::vec3& end, float duration);
TweenRef tweenPositionAxis(TweenManager& tweens, Transform& transform, Axis axis, float end, float duration,
                           bool local = false);

// Rotation along the shorter arc to Euler angles (degrees), world or local.
TweenRef tweenRotation(TweenManager& tweens, Transform& transform, const glm::vec3& endEulerDegrees, float duration);
TweenRef tweenLocalRotation(TweenManager& tweens, Transform& transform, const glm::vec3& endEulerDegrees,
                            float duration);
// Turns to face a world point (forward towards it, up as close to `up` as it goes).
TweenRef tweenLookAt(TweenManager& tweens, Transform& transform, const glm::vec3& worldPoint, float duration,
                     const glm::vec3& up = kUp);
// Turns by `degrees` about a world axis relative to the rotation at the start;
// unlike a rotation to a target this can go all the way round (360).
TweenRef tweenSpin(TweenManager& tweens, Transform& transform, float degrees, float duration,
                   const glm::vec3& worldAxis = kUp);

// Local scale: uniform, per axis vector, or one axis. A scale "from" a value
// is tweenScale(...).from().
TweenRef tweenScale(TweenManager& tweens, Transform& transform, float uniform, float duration);
TweenRef tweenScale(TweenManager& tweens, Transform& transform, const glm::vec3& end, float duration);
TweenRef tweenScaleAxis(TweenManager& tweens, Transform& transform, Axis axis, float end, float duration);

// Punches come back to where they started: local position and local scale.
TweenRef punchPosition(TweenManager& tweens, Transform& transform, const PunchParams& params);
TweenRef punchScale(TweenManager& tweens, Transform& transform, const PunchParams& params);
// Shakes: local position, local rotation (strength in degrees per axis), local scale.
TweenRef shakePosition(TweenManager& tweens, Transform& transform, const ShakeParams& params);
TweenRef shakeRotation(TweenManager& tweens, Transform& transform, const ShakeParams& params);
TweenRef shakeScale(TweenManager& tweens, Transform& transform, const ShakeParams& params);
// Jumps in world space from the position at the start to params.end.
TweenRef jumpTo(TweenManager& tweens, Transform& transform, const JumpParams& params);

}  // namespace engine
