#include <variant>

#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_rect.h"
#include "ui_test_support.h"

namespace {

using engine::Input;
using glm::vec2;
using uitest::UiTest;

class UiPointerTest : public UiTest {
protected:
    // Two full-screen canvases: a back button filling the lower one and a
    // 200x200 front button in the middle of the upper one.
    void SetUp() override {
        UiTest::SetUp();
        back = &makeCanvas("back", 0);
        front = &makeCanvas("front", 1);
        backButton = &button("backButton", back->gameObject(), {0, 0}, {1080, 1920}, &backClicks);
        frontButton = &button("frontButton", front->gameObject(), {0, 0}, {200, 200}, &frontClicks);
    }
    engine::Canvas* back = nullptr;
    engine::Canvas* front = nullptr;
    engine::Button* backButton = nullptr;
    engine::Button* frontButton = nullptr;
    int backClicks = 0, frontClicks = 0;
    const vec2 centre = px(540, 960);
    const vec2 edge = px(100, 100);
};

TEST_F(UiPointerTest, TopmostCanvasAndElementTakeTheClick) {
    tap(centre);
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    tap(edge);
    EXPECT_EQ(backClicks, 1);

    // Sorting order, not creation order, decides.
    back->sortingOrder = 2;
    tap(centre);
    EXPECT_EQ(backClicks, 2);
    EXPECT_EQ(frontClicks, 1);

    // Within one canvas a later sibling is above an earlier one.
    back->sortingOrder = 0;
    int laterClicks = 0;
    button("later", front->gameObject(), {0, 0}, {100, 100}, &laterClicks);
    tap(centre);
    EXPECT_EQ(laterClicks, 1);
    EXPECT_EQ(frontClicks, 1);
}

TEST_F(UiPointerTest, CanvasGroupsGateRaycastsAndInteraction) {
    auto& group = frontButton->gameObject().addComponent<engine::CanvasGroup>();

    // Not blocking raycasts: the pointer passes through to the back canvas.
    group.blocksRaycasts = false;
    tap(centre);
    EXPECT_EQ(frontClicks, 0);
    EXPECT_EQ(backClicks, 1);

    // Not interactable: still caught, so nothing behind is clicked, but no click.
    group.blocksRaycasts = true;
    group.interactable = false;
    press(centre);
    EXPECT_TRUE(Input::pointerOverUi());
    EXPECT_TRUE(Input::pressStartedOnUi());
    release(centre);
    EXPECT_EQ(frontClicks, 0);
    EXPECT_EQ(backClicks, 1);

    // Nested groups combine: a blocking child under a parent that does not block passes through too...
    group.interactable = true;
    auto& parentGroup = front->gameObject().addComponent<engine::CanvasGroup>();
    parentGroup.blocksRaycasts = false;
    tap(centre);
    EXPECT_EQ(backClicks, 2);
    // ...unless the child ignores its parents' groups.
    group.ignoreParentGroups = true;
    tap(centre);
    EXPECT_EQ(frontClicks, 1);

    // A button's own flag.
    frontButton->interactable = false;
    tap(centre);
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 2);
}

TEST_F(UiPointerTest, ComponentsAddedOrRemovedLaterCountAtOnce) {
    tap(centre);  // the walk has seen the button's object as it was
    EXPECT_EQ(frontClicks, 1);
    auto& group = frontButton->gameObject().addComponent<engine::CanvasGroup>();
    group.blocksRaycasts = false;
    tap(centre);
    EXPECT_EQ(backClicks, 1);
    eng->destroyImmediate(group);
    tap(centre);
    EXPECT_EQ(frontClicks, 2);
    frontButton->gameObject().getComponent<engine::Image>()->setEnabled(false);  // no raycast target left
    tap(centre);
    EXPECT_EQ(backClicks, 2);
}

TEST_F(UiPointerTest, ClickNeedsDownAndUpOnTheSameElement) {
    // Down on the front button, up on the back one: nobody clicks.
    press(centre);
    moveTo(edge);
    release(edge);
    EXPECT_EQ(frontClicks + backClicks, 0);
    // Down on the back, up on the front: neither.
    press(edge);
    release(centre);
    EXPECT_EQ(frontClicks + backClicks, 0);
    // Sliding off and back on before the release still clicks.
    press(centre);
    moveTo(edge);
    moveTo(centre);
    release(centre);
    EXPECT_EQ(frontClicks, 1);
    // A press and release inside one frame is a tap.
    pointerFrame(centre, true, false, true);
    EXPECT_EQ(frontClicks, 2);
}

TEST_F(UiPointerTest, LabelsAndIconsHandTheirTouchToTheButton) {
    // A text label (no raycast target by default) and an icon that is a raycast
    // target but has no handler of its own: both reach the button.
    auto& label = box("label", frontButton->gameObject(), {0, 0}, {200, 200});
    label.gameObject().addComponent<engine::Text>("PLAY");
    auto& icon = box("icon", frontButton->gameObject(), {0, 0}, {50, 50});
    icon.gameObject().addComponent<engine::Image>();
    tap(centre);
    const std::optional<engine::UiHit> hit = ui->raycast(centre);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.get(), &icon.gameObject());
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
}

TEST_F(UiPointerTest, PressOnUiIsNotAWorldTouchUntilReleased) {
    backButton->gameObject().setActive(false);  // leave the edges free
    press(edge);
    EXPECT_FALSE(Input::pointerOverUi());
    EXPECT_FALSE(Input::pressStartedOnUi());
    EXPECT_TRUE(Input::pointerIsForWorld());
    release(edge);

    press(centre);
    EXPECT_TRUE(Input::pressStartedOnUi());
    moveTo(edge);  // sliding off the button onto the world
    EXPECT_FALSE(Input::pointerOverUi());
    EXPECT_TRUE(Input::pressStartedOnUi());
    EXPECT_FALSE(Input::pointerIsForWorld());
    release(edge);
    EXPECT_TRUE(Input::pressStartedOnUi());  // the release frame still belongs to the UI
    moveTo(edge);
    EXPECT_TRUE(Input::pointerIsForWorld());
    EXPECT_TRUE(Input::pointerReleased() == false && Input::pointerHeld());
}

TEST_F(UiPointerTest, MasksCutRaycastsToTheirRectangle) {
    auto& window = box("window", front->gameObject(), {0, -500}, {200, 200});
    window.gameObject().addComponent<engine::Image>();
    window.gameObject().addComponent<engine::Mask>();
    int clipped = 0;
    // A wide button inside the window: only its visible middle part catches.
    button("wide", window.gameObject(), {0, 0}, {800, 100}, &clipped);
    tap(px(540, 460));
    EXPECT_EQ(clipped, 1);
    tap(px(840, 460));  // on the button's rectangle, outside the mask
    EXPECT_EQ(clipped, 1);
    EXPECT_EQ(backClicks, 1);
}

TEST_F(UiPointerTest, DraggingAScrollViewCancelsTheButtonUnderThePress) {
    auto& view = box("view", front->gameObject(), {0, -500}, {400, 400});
    view.gameObject().addComponent<engine::Image>();
    auto& scroll = view.gameObject().addComponent<engine::ScrollRect>();
    auto& content = element("content", view.gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000});
    scroll.content = &content;
    scroll.horizontal = false;
    int itemClicks = 0;
    button("item", content.gameObject(), {0, 0}, {300, 100}, &itemClicks);
    const vec2 onItem = ui->canvasRectToScreen(*front, content.gameObject().child(0)->getComponent<engine::RectTransform>()->canvasRect())->center();

    // A short wiggle under the threshold stays a tap.
    press(onItem);
    moveTo(onItem + vec2(0, -4));
    release(onItem + vec2(0, -4));
    EXPECT_EQ(itemClicks, 1);

    // A drag scrolls and the item is not clicked, though the release is on it.
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1.0f, 1e-5f);  // content top at the view's top
    press(onItem);
    moveTo(onItem + vec2(0, -60));  // 60 up: shows 60 of the 600 hidden below
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.9f, 1e-4f);
    moveTo(onItem);
    release(onItem);
    EXPECT_EQ(itemClicks, 1);
}

TEST_F(UiPointerTest, WorldCanvasesAreHitThroughTheCameraUnderScreenCanvases) {
    front->gameObject().setActive(false);
    back->gameObject().setActive(false);
    engine::Camera cam;
    cam.position = {0, 0, -10};  // looking along +z at the origin
    ui->setWorldCamera(cam);
    auto& worldCanvas = makeCanvas("world");
    worldCanvas.renderMode = engine::CanvasRenderMode::WorldSpace;
    auto* rt = worldCanvas.getComponent<engine::RectTransform>();
    rt->sizeDelta = {200, 100};
    worldCanvas.transform().setLocalScale({0.01f, 0.01f, 0.01f});  // 2 x 1 world units
    int worldClicks = 0;
    button("worldButton", worldCanvas.gameObject(), {0, 0}, {200, 100}, &worldClicks);

    engine::Camera view = cam;
    view.viewportSize = engine::UiScreen::size();
    const glm::vec3 s = view.worldToScreen({0.0f, 0.0f, 0.0f});
    tap(vec2(s));
    EXPECT_EQ(worldClicks, 1);
    // Drawn where it is hit: a 2 x 1 box around the projected centre.
    eng->step();
    const auto& image = std::get<engine::CanvasImage>(ui->canvasList().commands.at(0));
    EXPECT_NEAR(image.rect.center().x, s.x, 0.5f);
    EXPECT_NEAR(image.rect.center().y, s.y, 0.5f);
    EXPECT_NEAR(image.rect.size.x, view.worldToScreen({1, 0, 0}).x - view.worldToScreen({-1, 0, 0}).x, 0.5f);
    // Behind the camera: neither drawn nor hit.
    worldCanvas.transform().setPosition({0, 0, -20});
    eng->step();
    EXPECT_TRUE(ui->canvasList().commands.empty());
    EXPECT_FALSE(ui->raycast(vec2(s)));
    worldCanvas.transform().setPosition({0, 0, 0});
    const glm::vec3 outside = view.worldToScreen({1.5f, 0.0f, 0.0f});
    tap(vec2(outside));
    EXPECT_EQ(worldClicks, 1);

    // A screen canvas over the same pixel wins.
    back->gameObject().setActive(true);
    tap(vec2(s));
    EXPECT_EQ(worldClicks, 1);
    EXPECT_EQ(backClicks, 1);
}

TEST_F(UiPointerTest, TogglesFlipAndShowTheirCheckMark) {
    auto& t = box("toggle", front->gameObject(), {0, 500}, {100, 100}).gameObject();
    t.addComponent<engine::Image>();
    auto& toggle = t.addComponent<engine::Toggle>();
    auto& check = box("check", t, {0, 0}, {50, 50}).gameObject().addComponent<engine::Image>();
    check.raycastTarget = false;
    toggle.graphic = &check;
    toggle.setIsOnWithoutNotify(false);
    std::vector<bool> heard;
    toggle.onValueChanged.addListener([&](bool on) { heard.push_back(on); });
    tap(px(540, 1460));
    tap(px(540, 1460));
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_FALSE(check.enabled());
}

}  // namespace
