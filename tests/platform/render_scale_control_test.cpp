#include "platform/render/render_scale_control.h"

#include <gtest/gtest.h>

namespace {

constexpr double kBudget = 1.0 / 60.0;

float run(platform::RenderScaleControl& control, double busySeconds, int frames) {
    float scale = control.scale();
    for (int i = 0; i < frames; ++i) scale = control.update(busySeconds);
    return scale;
}

}  // namespace

TEST(RenderScaleControl, StepsDownWhileFramesRunOverAndStopsAtTheSmallestStep) {
    platform::RenderScaleControl control(kBudget);
    EXPECT_EQ(control.scale(), 1.0f);
    EXPECT_EQ(run(control, kBudget * 0.5, 600), 1.0f) << "frames within the budget keep full size";
    EXPECT_LT(run(control, kBudget * 2.0, 15), 1.0f) << "a quarter second over the budget is enough to react";
    EXPECT_EQ(run(control, kBudget * 2.0, 600), platform::RenderScaleControl::kSteps.back());
    // A single slow frame among fast ones is not a reason.
    platform::RenderScaleControl steady(kBudget);
    for (int i = 0; i < 300; ++i) steady.update(i % 30 == 0 ? kBudget * 3.0 : kBudget * 0.6);
    EXPECT_EQ(steady.scale(), 1.0f);
}

TEST(RenderScaleControl, StepsUpOnlyWhenTheLargerScaleIsExpectedToFit) {
    platform::RenderScaleControl control(kBudget);
    control.startAt(0.5f);
    ASSERT_EQ(control.scale(), 0.5f);
    // 0.6 at 0.5 would be 0.86 of the budget at 0.6: too close, it holds.
    EXPECT_EQ(run(control, kBudget * 0.6, 600), 0.5f);
    // Plenty of room: it climbs, one step after a while of calm, back to full size.
    EXPECT_EQ(run(control, kBudget * 0.5, 15 * 7), 0.5f) << "not at the first calm moment";
    EXPECT_GT(run(control, kBudget * 0.5, 15), 0.5f);
    EXPECT_EQ(run(control, kBudget * 0.3, 15 * 8 * 5), 1.0f);
}

TEST(RenderScaleControl, StartsAtTheNearestStep) {
    const std::vector<std::pair<float, float>> cases = {{1.0f, 1.0f}, {0.77f, 0.75f}, {0.9f, 0.85f}, {0.25f, 0.5f}, {0.62f, 0.6f}};
    for (const auto& [wanted, step] : cases) {
        platform::RenderScaleControl control;
        control.startAt(wanted);
        EXPECT_EQ(control.scale(), step) << wanted;
    }
}
