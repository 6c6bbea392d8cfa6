// The shine sweep over a UI element: where the band is over unscaled time,
// looping with a pause, stopping, and that it is drawn clipped to the element
// without ever catching the pointer.
#include <variant>

#include "engine/ui/layout_group.h"
#include "engine/ui/ui_shine.h"
#include "ui_test_support.h"

namespace {

class UiShineTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        eng->setClock(std::make_unique<engine::FixedFrameClock>(0.1));
        canvas = &makeCanvas("canvas");
        auto& rt = box("upgrade", canvas->gameObject(), {0, 0}, {400, 100});
        rt.gameObject().addComponent<engine::Image>();
        shine = &rt.gameObject().addComponent<engine::UiShine>();
        shine->sweepDuration = 0.4f;
        shine->pauseDuration = 0.2f;
        shine->bandWidth = 0.25f;
        eng->step();
    }
    engine::Canvas* canvas = nullptr;
    engine::UiShine* shine = nullptr;
};

TEST_F(UiShineTest, SweepsAcrossOnUnscaledTimeThenPausesAndSweepsAgain) {
    EXPECT_FALSE(shine->isPlaying());
    EXPECT_EQ(shine->band(), nullptr);
    eng->time().setTimeScale(0.0f);  // behind a pop-up the game is paused; the shine is not
    shine->play();
    ASSERT_NE(shine->band(), nullptr);
    EXPECT_FLOAT_EQ(shine->bandPosition(), -0.25f);  // starts outside the left edge

    eng->step();
    eng->step();  // half the sweep: in-out sine puts the band's centre in the middle
    EXPECT_NEAR(shine->bandPosition(), 0.5f, 1e-4f);
    const auto* band = shine->band()->getComponent<engine::RectTransform>();
    EXPECT_NEAR(band->anchorMin.x, 0.5f, 1e-4f);
    EXPECT_NEAR(band->size().x, 100.0f, 1e-3f) << "a quarter of the element's width";

    eng->step();
    eng->step();  // 0.4 s: across, out on the right; the pause follows
    EXPECT_FLOAT_EQ(shine->bandPosition(), 1.25f);
    eng->step();
    EXPECT_FLOAT_EQ(shine->bandPosition(), 1.25f);
    eng->step();  // 0.6 s: the next sweep begins
    EXPECT_NEAR(shine->bandPosition(), -0.25f, 1e-4f);
    eng->step();
    EXPECT_GT(shine->bandPosition(), -0.25f);
    EXPECT_TRUE(shine->isPlaying());
}

TEST_F(UiShineTest, StopHidesTheBandAndPlayRestartsFromTheLeft) {
    shine->play();
    eng->step();
    eng->step();
    shine->stop();
    EXPECT_FALSE(shine->isPlaying());
    EXPECT_FALSE(shine->band()->activeInHierarchy());
    eng->step();
    EXPECT_FALSE(shine->band()->activeInHierarchy()) << "no frame brings it back";

    engine::GameObject* firstBand = shine->band();
    shine->play();
    EXPECT_EQ(shine->band(), firstBand) << "its pieces are built once";
    EXPECT_TRUE(shine->band()->activeInHierarchy());
    EXPECT_FLOAT_EQ(shine->bandPosition(), -0.25f);
}

TEST_F(UiShineTest, OneShotSweepStopsItself) {
    shine->loop = false;
    shine->play();
    for (int i = 0; i < 3; ++i) eng->step();
    EXPECT_TRUE(shine->isPlaying());
    eng->step();
    EXPECT_FALSE(shine->isPlaying());
    EXPECT_FALSE(shine->band()->activeInHierarchy());
}

TEST_F(UiShineTest, IsDrawnClippedToTheElementAndNeverTakesThePointer) {
    int clicks = 0;
    auto& button = shine->gameObject().addComponent<engine::Button>();
    button.onClick.addListener([&] { ++clicks; });
    shine->play();
    eng->step();
    eng->step();

    // The element, then the clip of its rectangle around the band.
    const engine::CanvasList& list = ui->canvasList();
    int images = 0;
    bool clipped = false;
    for (const auto& command : list.commands) {
        if (std::holds_alternative<engine::CanvasImage>(command)) ++images;
        if (const auto* clip = std::get_if<engine::CanvasPushClip>(&command)) {
            clipped = true;
            EXPECT_NEAR(clip->rect.size.x, 400.0f, 0.5f);
            EXPECT_NEAR(clip->rect.size.y, 100.0f, 0.5f);
        }
    }
    EXPECT_EQ(images, 2);
    EXPECT_TRUE(clipped);

    const glm::vec2 centre = engine::UiScreen::size() * 0.5f;
    const auto hit = ui->raycast(centre);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.get(), &shine->gameObject()) << "the band lies over the button's centre but is no target";
    tap(centre);
    EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

TEST_F(UiShineTest, CoversTheWholeElementEvenInsideItsOwnLayout) {
    auto& layout = shine->gameObject().addComponent<engine::HorizontalLayoutGroup>();
    layout.padding = {20, 20, 10, 10};
    layout.childControlWidth = true;
    layout.childControlHeight = true;
    layout.childForceExpandWidth = true;
    layout.childForceExpandHeight = true;
    box("label", shine->gameObject(), {0, 0}, {100, 40});
    shine->play();
    eng->step();
    ui->rebuildLayouts();
    const auto* clip = shine->band()->parent()->getComponent<engine::RectTransform>();
    EXPECT_EQ(clip->canvasRect().size, glm::vec2(400, 100));
    EXPECT_EQ(clip->canvasRect().min, shine->getComponent<engine::RectTransform>()->canvasRect().min);
}

}  // namespace
