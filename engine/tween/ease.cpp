/*
 * Computes easing curves in closed form and converts between curves and their authored names.
 * evaluateEase() settles the end points first and then picks a formula; the power curves go
 * through polynomial() and the bounce curves through outBounce(), while the others are written out
 * in place. Nothing here keeps state. The name lookups rely on kNames having the same order as the
 * Ease enumerators.
 */
#include "engine/tween/ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;

float outBounce(float t) {
    constexpr float n1 = 7.5625f;
    constexpr float d1 = 2.75f;
    if (t < 1.0f / d1) return n1 * t * t;
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

float powIn(float t, int power) {
    float r = 1.0f;
    for (int i = 0; i < power; ++i) r *= t;
    return r;
}

// In, out and in-out of t^power share one shape.
float polynomial(int power, int kind, float t) {
    // Out is the in curve turned about its centre, and in-out joins a half-size copy of each. For
    // power 2, in-out gives 0.125 at t = 0.25 and 0.875 at t = 0.75.
    switch (kind) {
        case 0: return powIn(t, power);
        case 1: return 1.0f - powIn(1.0f - t, power);
        default:
            if (t < 0.5f) return powIn(2.0f * t, power) * 0.5f;
            return 1.0f - powIn(-2.0f * t + 2.0f, power) * 0.5f;
    }
}

// Indexed by the enumerator's value, so a new curve needs its name at the matching position and a
// larger array size.
constexpr std::array<std::string_view, 31> kNames = {
    "Linear",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InSine", "OutSine", "InOutSine",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};

}  // namespace

float evaluateEase(Ease ease, float t) {
    // The end points are exact for every curve, whatever rounding the closed
    // form would give (expo and elastic do not reach 0 and 1 by themselves).
    if (t <= 0.0f) return 0.0f;
    // From here on t lies strictly between 0 and 1, which also keeps the square roots of the circ
    // curves from getting a negative argument.
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return polynomial(2, 0, t);
        case Ease::OutQuad: return polynomial(2, 1, t);
        case Ease::InOutQuad: return polynomial(2, 2, t);
        case Ease::InCubic: return polynomial(3, 0, t);
        case Ease::OutCubic: return polynomial(3, 1, t);
        case Ease::InOutCubic: return polynomial(3, 2, t);
        case Ease::InQuart: return polynomial(4, 0, t);
        case Ease::OutQuart: return polynomial(4, 1, t);
        case Ease::InOutQuart: return polynomial(4, 2, t);
        case Ease::InQuint: return polynomial(5, 0, t);
        case Ease::OutQuint: return polynomial(5, 1, t);
        case Ease::InOutQuint: return polynomial(5, 2, t);
        case Ease::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine: return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) * 0.5f;
        case Ease::InExpo: return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            // Both halves give 0.5 at the middle, where each exponent is 0.
            return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                            : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) * 0.5f;
        case Ease::InBack: {
            constexpr float c3 = kBackOvershoot + 1.0f;
            // The squared term wins early on, so the curve first dips below 0: about -0.088 at t =
            // 0.5.
            return c3 * t * t * t - kBackOvershoot * t * t;
        }
        case Ease::OutBack: {
            constexpr float c3 = kBackOvershoot + 1.0f;
            // u runs from -1 to 0, which mirrors InBack: about 1.088 at t = 0.5.
            const float u = t - 1.0f;
            return 1.0f + c3 * u * u * u + kBackOvershoot * u * u;
        }
        case Ease::InOutBack: {
            constexpr float c2 = kBackOvershoot * 1.525f;
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return u * u * ((c2 + 1.0f) * u - c2) * 0.5f;
            }
            const float u = 2.0f * t - 2.0f;
            return (u * u * ((c2 + 1.0f) * u + c2) + 2.0f) * 0.5f;
        }
        case Ease::InElastic: {
            constexpr float c4 = 2.0f * kPi / 3.0f;
            // The phase makes the sine reach -1 as t nears 1, so the negated product arrives at 1.
            // One swing takes 0.3 of the duration.
            return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * c4);
        }
        case Ease::OutElastic: {
            constexpr float c4 = 2.0f * kPi / 3.0f;
            return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * c4) + 1.0f;
        }
        case Ease::InOutElastic: {
            constexpr float c5 = 2.0f * kPi / 4.5f;
            // At t = 0.5 the angle is -pi/2 and s is -1, so both branches give 0.5 and the halves
            // join.
            const float s = std::sin((20.0f * t - 11.125f) * c5);
            return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * s) * 0.5f : std::exp2(-20.0f * t + 10.0f) * s * 0.5f + 1.0f;
        }
        case Ease::InBounce: return 1.0f - outBounce(1.0f - t);
        case Ease::OutBounce: return outBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + outBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // Reached only by a value that is not an enumerator; it behaves as Linear.
    return t;
}

std::string_view easeName(Ease ease) {
    // A negative value turns into a very large index, so the one size check covers both ends and
    // yields an empty name.
    const auto i = static_cast<std::size_t>(ease);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<Ease> easeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        // The match is exact, case included: "outquad" finds nothing.
        if (kNames[i] == name) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

}  // namespace engine
