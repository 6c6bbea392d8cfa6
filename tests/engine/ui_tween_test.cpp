#include "engine/time.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_tweens.h"
#include "ui_test_support.h"

namespace {

using engine::Ease;

class UiTweenTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        eng->setClock(std::make_unique<engine::FixedFrameClock>(0.05));
        tweens = &engine::TweenSystem::of(*eng);
        canvas = &makeCanvas("canvas");
    }
    engine::TweenManager* tweens = nullptr;
    engine::Canvas* canvas = nullptr;
};

TEST_F(UiTweenTest, PopupFadesRunWhileTheGameClockIsStopped) {
    auto& panel = box("popup", canvas->gameObject(), {0, 0}, {100, 100}).gameObject();
    auto& group = panel.addComponent<engine::CanvasGroup>();
    group.alpha = 0.0f;
    auto& image = panel.addComponent<engine::Image>();
    image.color = {1.0f, 0.0f, 0.0f, 0.0f};
    eng->time().setTimeScale(0.0f);  // a popup that pauses the game

    engine::fadeCanvasGroup(*tweens, group, 1.0f, 0.2f).setEase(Ease::Linear);
    engine::fadeGraphic(*tweens, image, 0.6f, 0.2f).setEase(Ease::Linear);
    eng->runFrames(3);  // 0.1 s of real time, the tweens start on their first step
    EXPECT_GT(group.alpha, 0.2f);
    EXPECT_LT(group.alpha, 0.8f);
    image.color.g = 1.0f;  // a tint while fading is kept
    eng->runFrames(10);
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    EXPECT_EQ(image.color, glm::vec4(1.0f, 1.0f, 0.0f, 0.6f));

    // Opting into the game clock: nothing moves while it is stopped.
    engine::fadeCanvasGroup(*tweens, group, 0.0f, 0.2f).setUnscaled(false);
    eng->runFrames(10);
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
}

TEST_F(UiTweenTest, SliderAndScrollTweensGoThroughTheWidgetsSetters) {
    auto& slider = box("slider", canvas->gameObject(), {0, 0}, {300, 30}).gameObject().addComponent<engine::Slider>();
    slider.setMaxValue(6.0f);  // a world with five zones: 1 .. 6
    slider.setMinValue(1.0f);
    slider.setValue(2.0f);
    int heard = 0;
    slider.onValueChanged.addListener([&](float) { ++heard; });
    engine::tweenSliderValue(*tweens, slider, 9.0f, 0.75f).setEase(Ease::OutQuint);
    eng->runFrames(20);
    EXPECT_EQ(slider.value(), 6.0f);  // clamped to the range
    EXPECT_GE(heard, 2);  // each step that changed it, and none once it sits at the top

    auto& view = box("view", canvas->gameObject(), {0, 0}, {200, 200});
    auto& scroll = view.gameObject().addComponent<engine::ScrollRect>();
    auto& content = box("content", view.gameObject(), {0, 0}, {1000, 200});
    scroll.content = &content;
    scroll.setHorizontalNormalizedPosition(0.5f);
    glm::vec2 last{-1.0f};
    scroll.onValueChanged.addListener([&](glm::vec2 p) { last = p; });
    engine::tweenHorizontalScroll(*tweens, scroll, 0.75f, 0.2f).setEase(Ease::OutQuint);
    eng->runFrames(10);
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 0.75f, 1e-4f);
    EXPECT_NEAR(last.x, 0.75f, 1e-4f);
    EXPECT_NEAR(content.canvasRect().min.x, view.canvasRect().min.x - 0.75f * 800.0f, 1e-2f);

    // An anchored slide, and a destroyed target ends its tween.
    auto& toast = box("toast", canvas->gameObject(), {0, -450}, {400, 80});
    engine::TweenHandle slide = engine::tweenAnchoredPositionAxis(*tweens, toast, engine::Axis::Y, 0.0f, 0.2f);
    eng->runFrames(10);
    EXPECT_NEAR(toast.anchoredPosition.y, 0.0f, 1e-4f);
    slide = engine::tweenAnchoredPositionAxis(*tweens, toast, engine::Axis::Y, -450.0f, 0.2f);
    eng->runFrames(1);
    eng->destroy(toast.gameObject());
    eng->runFrames(2);
    EXPECT_FALSE(tweens->isActive(slide));
}

}  // namespace
