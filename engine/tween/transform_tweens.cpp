/*
 * Builds tweens that move, turn and scale a Transform. Each function supplies a read and a write
 * for one property; valueTween() or vec3Access() wraps them in closures that find the object again
 * by handle on every call, and the TweenManager gets those closures. The resulting tween is then
 * given the object's id as its target. Tweens towards an end value go through valueTween(), while
 * punch, shake and jump take their closures from vec3Access() and their target from targeted().
 */
#include "engine/tween/transform_tweens.h"

#include <memory>

#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/transform.h"

namespace engine {
namespace {

// A transform reached by handle; every access re-checks that it still exists.
struct TransformRef {
    ObjectHandle object;
    Transform* get() const {
        GameObject* o = object.get();
        return o != nullptr ? &o->transform() : nullptr;
    }
};

TransformRef refOf(Transform& transform) { return TransformRef{ObjectHandle(transform.gameObject())}; }

// Getter and setter pairs over one transform property.
template <class T, class Read, class Write>
TweenRef valueTween(TweenManager& tweens, Transform& transform, T end, float duration, Read read, Write write) {
    // The closures run after this function has returned, so they hold a handle by value and not
    // the Transform reference, which would dangle once the object is destroyed.
    const TransformRef ref = refOf(transform);
    TweenRef tween = tweens.to<T>(
        [ref, read]() -> T {
            Transform* t = ref.get();
            // With the object gone there is nothing to read. The placeholder reaches no transform,
            // since the setter does nothing in that case.
            return t != nullptr ? read(*t) : T{};
        },
        [ref, write](const T& v) {
            if (Transform* t = ref.get()) write(*t, v);
        },
        end, duration);
    tween.setTarget(transform.gameObject().id());
    return tween;
}

// The same guarded access as in valueTween(), but handed back as a pair, because punch, shake and
// jump take a parameter struct instead of an end value. No tween exists yet at this point, so the
// caller has to set the target.
template <class Read, class Write>
std::pair<TweenManager::Getter<glm::vec3>, TweenManager::Setter<glm::vec3>> vec3Access(Transform& transform, Read read,
                                                                                       Write write) {
    const TransformRef ref = refOf(transform);
    return {[ref, read]() -> glm::vec3 {
                Transform* t = ref.get();
                return t != nullptr ? read(*t) : glm::vec3{0.0f};
            },
            [ref, write](const glm::vec3& v) {
                if (Transform* t = ref.get()) write(*t, v);
            }};
}

// The enumerator's value is used directly as a glm::vec3 index, so it must stay within 0 to 2.
int axisIndex(Axis axis) { return static_cast<int>(axis); }

// These readers return by value, so a result stays as it was when the transform is written
// afterwards.
const auto readLocalPosition = [](const Transform& t) { return t.localPosition(); };
const auto writeLocalPosition = [](Transform& t, const glm::vec3& v) { t.setLocalPosition(v); };
const auto readLocalScale = [](const Transform& t) { return t.localScale(); };
const auto writeLocalScale = [](Transform& t, const glm::vec3& v) { t.setLocalScale(v); };
// Shakes work on a glm::vec3 while the transform stores a quaternion, so rotation is presented as
// Euler angles in degrees and converted back at each write.
const auto readLocalEuler = [](const Transform& t) { return t.localEulerAngles(); };
const auto writeLocalEuler = [](Transform& t, const glm::vec3& v) { t.setLocalEulerAngles(v); };

TweenRef targeted(Transform& transform, TweenRef tween) {
    tween.setTarget(transform.gameObject().id());
    return tween;
}

}  // namespace

// Each write solves for the local position against the parent's pose at that moment, so the path
// stays fixed in the world even while the parent moves.
TweenRef tweenPosition(TweenManager& tweens, Transform& transform, const glm::vec3& end, float duration) {
    return valueTween<glm::vec3>(
        tweens, transform, end, duration, [](const Transform& t) { return t.position(); },
        [](Transform& t, const glm::vec3& v) { t.setPosition(v); });
}

// The path is relative to the parent and is carried along when the parent moves.
TweenRef tweenLocalPosition(TweenManager& tweens, Transform& transform, const glm::vec3& end, float duration) {
    return valueTween<glm::vec3>(tweens, transform, end, duration, readLocalPosition, writeLocalPosition);
}

TweenRef tweenPositionAxis(TweenManager& tweens, Transform& transform, Axis axis, float end, float duration,
                           bool local) {
    const int i = axisIndex(axis);
    if (local) {
        return valueTween<float>(
            tweens, transform, end, duration, [i](const Transform& t) { return t.localPosition()[i]; },
            [i](Transform& t, const float& v) {
                // The whole vector is read again at each write and one component replaced, so
                // tweens on x and y can run side by side without undoing each other.
                glm::vec3 p = t.localPosition();
                p[i] = v;
                t.setLocalPosition(p);
            });
    }
    return valueTween<float>(
        tweens, transform, end, duration, [i](const Transform& t) { return t.position()[i]; },
        [i](Transform& t, const float& v) {
            // Works on world components, so under a rotated parent one world axis can change
            // several local ones: with the parent turned 90 degrees about y, a move along world x
            // alters local z.
            glm::vec3 p = t.position();
            p[i] = v;
            t.setPosition(p);
        });
}

// The end is converted once and the tween runs on quaternions. These hold an orientation and not a
// number of turns, so an end of 360 degrees is the same orientation as 0; tweenSpin() is the one
// to use for full turns.
TweenRef tweenRotation(TweenManager& tweens, Transform& transform, const glm::vec3& endEulerDegrees, float duration) {
    return valueTween<glm::quat>(
        tweens, transform, eulerDegrees(endEulerDegrees), duration, [](const Transform& t) { return t.rotation(); },
        [](Transform& t, const glm::quat& q) { t.setRotation(q); });
}

TweenRef tweenLocalRotation(TweenManager& tweens, Transform& transform, const glm::vec3& endEulerDegrees,
                            float duration) {
    return valueTween<glm::quat>(
        tweens, transform, eulerDegrees(endEulerDegrees), duration,
        [](const Transform& t) { return t.localRotation(); },
        [](Transform& t, const glm::quat& q) { t.setLocalRotation(q); });
}

// This object's own position is also read at the call, so moving it before or during the tween
// does not correct the final direction.
TweenRef tweenLookAt(TweenManager& tweens, Transform& transform, const glm::vec3& worldPoint, float duration,
                     const glm::vec3& up) {
    // The direction is taken now; a target that moves later is not followed.
    const glm::quat end = lookRotation(worldPoint - transform.position(), up);
    return valueTween<glm::quat>(
        tweens, transform, end, duration, [](const Transform& t) { return t.rotation(); },
        [](Transform& t, const glm::quat& q) { t.setRotation(q); });
}

TweenRef tweenSpin(TweenManager& tweens, Transform& transform, float degrees, float duration,
                   const glm::vec3& worldAxis) {
    // The tweened value is the angle turned so far; the rotation it is added
    // to is read at the first write, i.e. when the tween actually starts.
    struct SpinState {
        bool captured = false;
        glm::quat start{1.0f, 0.0f, 0.0f, 0.0f};
    };
    // Held by pointer because the write closure cannot change its own captures, and so that copies
    // of the closure share one captured start.
    auto state = std::make_shared<SpinState>();
    // angleAxis() expects a unit axis, so worldAxis may have any length except zero.
    const glm::vec3 axis = glm::normalize(worldAxis);
    return valueTween<float>(
        tweens, transform, degrees, duration, [](const Transform&) { return 0.0f; },
        [state, axis](Transform& t, const float& angle) {
            if (!state->captured) {
                // Taken once and kept for the life of the tween. Every write builds on this start
                // and not on the previous result, so rounding does not add up and a smaller angle
                // turns the object back correctly.
                state->start = t.rotation();
                state->captured = true;
            }
            // Multiplying on the left turns about the world axis. With degrees = 720, an angle of
            // 360 shows the start orientation again and 450 is a quarter turn past it. Turns made
            // by other code in the meantime are overwritten.
            t.setRotation(glm::angleAxis(glm::radians(angle), axis) * state->start);
        });
}

TweenRef tweenScale(TweenManager& tweens, Transform& transform, float uniform, float duration) {
    // All three axes get the same end, so a non-uniform scale is evened out: (1, 3, 1) with
    // uniform 2 ends at (2, 2, 2).
    return tweenScale(tweens, transform, glm::vec3(uniform), duration);
}

TweenRef tweenScale(TweenManager& tweens, Transform& transform, const glm::vec3& end, float duration) {
    return valueTween<glm::vec3>(tweens, transform, end, duration, readLocalScale, writeLocalScale);
}

TweenRef tweenScaleAxis(TweenManager& tweens, Transform& transform, Axis axis, float end, float duration) {
    const int i = axisIndex(axis);
    return valueTween<float>(
        tweens, transform, end, duration, [i](const Transform& t) { return t.localScale()[i]; },
        [i](Transform& t, const float& v) {
            // Only the chosen component is replaced, so changes made to the other two while the
            // tween runs are kept.
            glm::vec3 s = t.localScale();
            s[i] = v;
            t.setLocalScale(s);
        });
}

// Acts on the local position, so the effect follows a moving parent.
TweenRef punchPosition(TweenManager& tweens, Transform& transform, const PunchParams& params) {
    auto access = vec3Access(transform, readLocalPosition, writeLocalPosition);
    // Each half of the pair is moved out once; access must not be used after this.
    return targeted(transform, tweens.punch(std::move(access.first), std::move(access.second), params));
}

TweenRef punchScale(TweenManager& tweens, Transform& transform, const PunchParams& params) {
    auto access = vec3Access(transform, readLocalScale, writeLocalScale);
    return targeted(transform, tweens.punch(std::move(access.first), std::move(access.second), params));
}

TweenRef shakePosition(TweenManager& tweens, Transform& transform, const ShakeParams& params) {
    auto access = vec3Access(transform, readLocalPosition, writeLocalPosition);
    return targeted(transform, tweens.shake(std::move(access.first), std::move(access.second), params));
}

// Shakes the local Euler angles, so the offsets are in degrees about the parent's frame.
TweenRef shakeRotation(TweenManager& tweens, Transform& transform, const ShakeParams& params) {
    auto access = vec3Access(transform, readLocalEuler, writeLocalEuler);
    return targeted(transform, tweens.shake(std::move(access.first), std::move(access.second), params));
}

TweenRef shakeScale(TweenManager& tweens, Transform& transform, const ShakeParams& params) {
    auto access = vec3Access(transform, readLocalScale, writeLocalScale);
    return targeted(transform, tweens.shake(std::move(access.first), std::move(access.second), params));
}

// Unlike the punches and shakes, the jump reads and writes the world position, so a moving parent
// does not shift its path.
TweenRef jumpTo(TweenManager& tweens, Transform& transform, const JumpParams& params) {
    auto access = vec3Access(
        transform, [](const Transform& t) { return t.position(); },
        [](Transform& t, const glm::vec3& v) { t.setPosition(v); });
    return targeted(transform, tweens.jump(std::move(access.first), std::move(access.second), params));
}

}  // namespace engine
