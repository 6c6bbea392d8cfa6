// The UI canvas model drawn by the real renderer: what the UI system emits
// lands where the pointer routing expects it, on a landscape window showing
// the portrait layout.
#include "gl_fixture.h"

#include "engine/engine.h"
#include "engine/static_reset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_screen.h"
#include "engine/ui/ui_system.h"

namespace {

class UiRenderTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        engine::resetStatics();
        eng = std::make_unique<engine::Engine>();
        engine::UiScreen::setSize({static_cast<float>(window->drawableWidth()), static_cast<float>(window->drawableHeight())});
    }
    void TearDown() override {
        eng.reset();
        engine::resetStatics();
        GlTest::TearDown();
    }
    engine::RectTransform& element(engine::GameObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                                   glm::vec2 position, glm::vec2 sizeDelta) {
        auto& rt = eng->createObject("e", &parent).addComponent<engine::RectTransform>();
        rt.anchorMin = anchorMin;
        rt.anchorMax = anchorMax;
        rt.anchoredPosition = position;
        rt.sizeDelta = sizeDelta;
        return rt;
    }
    void pointer(glm::vec2 pixel, bool down, bool up) {
        engine::InputState s;
        s.pointer.position = pixel;
        s.pointer.wentDown = down;
        s.pointer.held = !up;
        s.pointer.released = up;
        s.drawableSize = {window->drawableWidth(), window->drawableHeight()};
        engine::feedInput(*eng, s);
    }
    std::unique_ptr<engine::Engine> eng;
};

TEST_F(UiRenderTest, DrawnWhereThePointerFindsIt) {
    engine::GameObject& root = eng->createObject("hud");
    root.addComponent<engine::RectTransform>();
    root.addComponent<engine::Canvas>();  // 1080x1920 reference, expanded to the window

    // Background layer: a blue dimmer everywhere but a hole (the mask) around (80, 120).
    engine::RectTransform& hole = element(root, {0.25f, 0.5f}, {0.25f, 0.5f}, {0, 0}, {200, 200});
    // The mask's own shape is hidden and lets touches through to the world.
    hole.gameObject().addComponent<engine::Image>().raycastTarget = false;
    hole.gameObject().addComponent<engine::Mask>().showMaskGraphic = false;
    auto& dim = element(hole.gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {4000, 4000})
                    .gameObject()
                    .addComponent<engine::Image>();
    dim.color = {0, 0, 1, 1};
    dim.material = engine::ImageMaterial::InverseMask;
    // A red bar across the top and a white button in the middle.
    element(root, {0, 1}, {1, 1}, {0, -100}, {0, 200}).gameObject().addComponent<engine::Image>().color = {1, 0, 0, 1};
    engine::GameObject& buttonObject = element(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300}).gameObject();
    buttonObject.addComponent<engine::Image>();
    int clicks = 0;
    buttonObject.addComponent<engine::Button>().onClick.addListener([&] { ++clicks; });

    eng->step();
    engine::RenderFrame frame;
    frame.ground.visible = false;
    frame.clearColor = {0, 0, 0, 1};
    frame.canvas = engine::UiSystem::of(*eng).canvasList();
    platform::Image img = render(frame);

    const float w = static_cast<float>(window->drawableWidth()), h = static_cast<float>(window->drawableHeight());
    const int cx = static_cast<int>(w / 2), cy = static_cast<int>(h / 2);
    EXPECT_TRUE(pixelNear(img, cx, cy, {1, 1, 1}, 3)) << "the button";
    EXPECT_TRUE(pixelNear(img, cx, 2, {1, 0, 0}, 3)) << "the top bar";
    EXPECT_TRUE(pixelNear(img, static_cast<int>(w / 4), cy, {0, 0, 0}, 3)) << "the hole in the dimmer";
    EXPECT_TRUE(pixelNear(img, static_cast<int>(w / 8), static_cast<int>(h * 0.8f), {0, 0, 1}, 3)) << "the dimmer";

    pointer({w / 2, h / 2}, true, false);
    pointer({w / 2, h / 2}, false, true);
    EXPECT_EQ(clicks, 1);
    pointer({w / 4, h / 2}, true, false);  // through the hole: the world's touch
    EXPECT_TRUE(engine::Input::pointerIsForWorld());
    pointer({w / 4, h / 2}, false, true);
    pointer({w / 8, h * 0.8f}, true, false);  // the dimmer swallows it
    EXPECT_TRUE(engine::Input::pressStartedOnUi());
    pointer({w / 8, h * 0.8f}, false, true);
}

}  // namespace
