#pragma once
// A tween of one value reached through a getter and a setter, so it works on
// anything: a transform's position, a material float, the clock's time scale.
// The start value is read when the delay has passed (not at creation), so a
// tween queued behind another in a sequence starts from where that one ended.
#include <cmath>
#include <functional>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/callback.h"
#include "engine/tween/tween_node.h"

namespace engine {

// How a value type blends and adds. Colours are glm::vec4 (r, g, b, a).
template <class T> struct TweenMath {
    static T lerp(const T& a, const T& b, float t) { return a + (b - a) * t; }
    static T add(const T& a, const T& b) { return a + b; }
};

template <> struct TweenMath<int> {
    static int lerp(int a, int b, float t) {
        return static_cast<int>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * t));
    }
    static int add(int a, int b) { return a + b; }
};

template <> struct TweenMath<glm::quat> {
    // Short-arc spherical blend; eases that overshoot extrapolate along it.
    static glm::quat lerp(const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, t); }
    // Relative rotations compose: the delta is applied after the start.
    static glm::quat add(const glm::quat& a, const glm::quat& b) { return b * a; }
};

template <class T> class ValueTween final : public TweenNode {
public:
    ValueTween(Callback<T()> getter, Callback<void(const T&)> setter, T end, float duration)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end), duration_(duration) {}

    double duration() const override { return duration_; }
    void setRelative(bool relative) override { relative_ = relative; }

    // Swaps the roles: the tween runs from `end` (or current + end when
    // relative) to the current value, and shows the "from" value at once.
    void makeFrom(bool relative) override {
        const T current = getter_();
        start_ = relative ? TweenMath<T>::add(current, end_) : end_;
        end_ = current;
        startFixed_ = true;
        setter_(start_);
    }

    // A fixed start instead of the value read when the delay ends; shown at
    // once (the flying icon's scale that "jumps to 0 and grows to 0.7").
    void setStart(const T& start) {
        start_ = start;
        if (relative_ && !startFixed_) end_ = TweenMath<T>::add(start_, end_);
        startFixed_ = true;
        setter_(start_);
    }

    const T& startValue() const { return start_; }
    const T& endValue() const { return end_; }

protected:
    void captureStart() override {
        if (startFixed_) return;
        start_ = getter_();
        if (relative_) end_ = TweenMath<T>::add(start_, end_);
    }
    void render(int loop, double position, TweenNodeTable&) override {
        setter_(TweenMath<T>::lerp(start_, end_, easedProgress(loop, position)));
    }

private:
    Callback<T()> getter_;
    Callback<void(const T&)> setter_;
    T start_{};
    T end_;
    float duration_;
    bool relative_ = false;
    bool startFixed_ = false;
};

// A tween whose value is a function of its start and the eased progress:
// punches, shakes and jumps on any vec3 (position, Euler angles, scale).
class CurveTween final : public TweenNode {
public:
    using Curve = Callback<glm::vec3(const glm::vec3& start, float progress)>;

    CurveTween(Callback<glm::vec3()> getter, Callback<void(const glm::vec3&)> setter, Curve curve,
               float duration)
        : getter_(std::move(getter)), setter_(std::move(setter)), curve_(std::move(curve)), duration_(duration) {}

    double duration() const override { return duration_; }

protected:
    void captureStart() override { start_ = getter_(); }
    void render(int loop, double position, TweenNodeTable&) override {
        setter_(curve_(start_, easedProgress(loop, position)));
    }

private:
    Callback<glm::vec3()> getter_;
    Callback<void(const glm::vec3&)> setter_;
    Curve curve_;
    glm::vec3 start_{0.0f};
    float duration_;
};

// A zero-length node that only fires its on-complete: delayed calls and
// sequence callbacks.
class CallbackNode final : public TweenNode {
public:
    explicit CallbackNode(Callback<void()> action) { onComplete = std::move(action); }
    double duration() const override { return 0.0; }

protected:
    void render(int, double, TweenNodeTable&) override {}
};

}  // namespace engine
