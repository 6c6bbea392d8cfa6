/*
 * Checks the easing functions, which map normalised time to progress. The first test walks the
 * whole enum for exact end points and for names that convert back. The second compares single
 * values with known results, the third derives the out and in-out curves of the symmetric families
 * from their in curve, and the last looks at curves that go outside 0 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/ease.h"

using engine::Ease;
using engine::evaluateEase;

namespace {

// Relies on the enum running from 0 without gaps and on InOutBounce staying last; a curve added
// after it would not be visited.
constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneAndNamesRoundTrip) {
    for (int i = 0; i < kEaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(engine::easeName(ease)));
        // The comparison is exact, so a tween ends on its target and not a rounding error away
        // from it.
        EXPECT_EQ(evaluateEase(ease, 0.0f), 0.0f);
        EXPECT_EQ(evaluateEase(ease, 1.0f), 1.0f);
        EXPECT_FALSE(engine::easeName(ease).empty());
        EXPECT_EQ(engine::easeFromName(engine::easeName(ease)), ease);
    }
    EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
    // An unknown name gives an empty optional, not a default curve.
    EXPECT_FALSE(engine::easeFromName("OutWobble").has_value());
}

// Values worked out by hand from the closed forms, one or two per family.
TEST(Ease, ValuesAtChosenTimesMatchTheClosedForms) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // For example InOutQuad at 0.25 is half of InQuad at 0.5, 0.25 / 2 = 0.125, and OutBounce at
    // 0.2 is still in its first arc: 7.5625 * 0.04 = 0.3025.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.25f, 0.4375f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InOutCirc, 0.25f, 0.0669873f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.25f, 0.0119694f},
        {Ease::OutBounce, 0.2f, 0.3025f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::easeName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(evaluateEase(c.ease, c.t), c.expected, 1e-5f);
    }
}

// For the symmetric families, out and in-out are built from in: a slip in one
// of the three formulas shows up here at every sample.
TEST(Ease, OutAndInOutMirrorInForSymmetricFamilies) {
    // Back and Elastic are left out because their in-out curves are not halved copies of the in
    // curve: InOutBack at 0.25 is -0.0997 in the table above, while half of InBack at 0.5 would be
    // -0.0438.
    const Ease families[][3] = {
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},     {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},  {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},     {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},     {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (const auto& f : families) {
        SCOPED_TRACE(std::string(engine::easeName(f[0])));
        // Samples run from 0.05 to 0.95; the end points are covered exactly by the first test.
        for (int i = 1; i < 20; ++i) {
            const float t = static_cast<float>(i) / 20.0f;
            // The out curve is the in curve turned by half a circle about the middle of the unit
            // square.
            EXPECT_NEAR(evaluateEase(f[1], t), 1.0f - evaluateEase(f[0], 1.0f - t), 1e-5f);
            // Each half plays the in curve at double speed and half height. For InOutQuad at 0.75
            // this gives 1 - 0.25 * 0.5 = 0.875.
            const float inOut = t < 0.5f ? evaluateEase(f[0], 2.0f * t) * 0.5f
                                         : 1.0f - evaluateEase(f[0], 2.0f - 2.0f * t) * 0.5f;
            EXPECT_NEAR(evaluateEase(f[2], t), inOut, 1e-5f);
        }
    }
}

TEST(Ease, OvershootingCurvesLeaveTheUnitRange) {
    // The starting values lie on the far side of the expected extremes, so the samples themselves
    // must move them.
    float minIn = 1.0f, maxOut = 0.0f, maxElastic = 0.0f;
    for (int i = 1; i < 100; ++i) {
        const float t = static_cast<float>(i) / 100.0f;
        minIn = std::fmin(minIn, evaluateEase(Ease::InBack, t));
        maxOut = std::fmax(maxOut, evaluateEase(Ease::OutBack, t));
        maxElastic = std::fmax(maxElastic, evaluateEase(Ease::OutElastic, t));
    }
    EXPECT_NEAR(minIn, -0.1f, 0.01f);  // the classic 10 % back-off
    EXPECT_NEAR(maxOut, 1.1f, 0.01f);
    EXPECT_GT(maxElastic, 1.3f);
}

}  // namespace
