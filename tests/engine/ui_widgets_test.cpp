// Scroll views, sliders, the joystick area and what the canvases draw.
#include <variant>

#include "engine/joystick_component.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/joystick_area.h"
#include "engine/ui/scroll_rect.h"
#include "ui_test_support.h"

namespace {

using engine::RectTransform;
using glm::vec2;

class UiWidgetTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = &makeCanvas("canvas");
    }
    engine::Canvas* canvas = nullptr;
};

TEST_F(UiWidgetTest, ScrollViewNormalisedPositionMovesTheContent) {
    auto& view = box("view", canvas->gameObject(), {0, 0}, {400, 400});
    view.gameObject().addComponent<engine::Image>();  // what the drag lands on
    auto& scroll = view.gameObject().addComponent<engine::ScrollRect>();
    RectTransform& content = box("content", view.gameObject(), {0, 0}, {1000, 1600});
    scroll.content = &content;
    std::vector<vec2> heard;
    scroll.onValueChanged.addListener([&](vec2 p) { heard.push_back(p); });

    const engine::UiRect v = view.canvasRect();
    scroll.setNormalizedPosition({0.25f, 1.0f});
    EXPECT_NEAR(content.canvasRect().min.x, v.min.x - 0.25f * 600.0f, 1e-3f);
    EXPECT_NEAR(content.canvasRect().max().y, v.max().y, 1e-3f);  // 1 = the top shows
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 0.25f, 1e-5f);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(heard[0].y, 1.0f, 1e-5f);
    scroll.setNormalizedPosition({0.25f, 1.0f});
    EXPECT_EQ(heard.size(), 1u);  // no change, no call
    scroll.setVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content.canvasRect().min.y, v.min.y, 1e-3f);

    // Dragging is clamped to the content and only on the allowed axes.
    scroll.horizontal = false;
    const vec2 at = ui->canvasRectToScreen(*canvas, v)->center();
    press(at);
    moveTo(at + vec2(-300, 5000));  // far left and far down
    release(at + vec2(-300, 5000));
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 0.25f, 1e-5f);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1.0f, 1e-5f);

    // Content smaller than the view on an axis: it cannot scroll that way.
    content.sizeDelta = {300, 1600};
    scroll.setHorizontalNormalizedPosition(1.0f);
    EXPECT_EQ(scroll.horizontalNormalizedPosition(), 0.0f);
}

TEST_F(UiWidgetTest, SliderKeepsItsValueInAnyRangeAndFollowsThePointer) {
    auto& track = box("slider", canvas->gameObject(), {0, 0}, {500, 40});
    track.gameObject().addComponent<engine::Image>();
    auto& slider = track.gameObject().addComponent<engine::Slider>();
    RectTransform& fill = element("fill", track.gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    slider.fillRect = &fill;
    std::vector<float> heard;
    slider.onValueChanged.addListener([&](float v) { heard.push_back(v); });

    // A reversed range, as a health bar draining from 10 to 0 might use.
    slider.setMinValue(10.0f);
    slider.setMaxValue(0.0f);
    slider.setValue(-3.0f);
    EXPECT_EQ(slider.value(), 0.0f);
    EXPECT_NEAR(slider.normalizedValue(), 1.0f, 1e-6f);
    slider.setMinValue(0.0f);
    slider.setMaxValue(10.0f);
    slider.wholeNumbers = true;
    slider.setValue(2.6f);
    EXPECT_EQ(slider.value(), 3.0f);
    EXPECT_NEAR(fill.canvasRect().size.x, 150.0f, 1e-3f);
    heard.clear();

    // Pressing at 80% of the track sets 8 at once; dragging beyond the end gives the maximum.
    const engine::UiRect r = track.canvasRect();
    press(px(r.min.x + 400, r.center().y));
    EXPECT_EQ(slider.value(), 8.0f);
    moveTo(px(r.min.x + 900, r.center().y));
    release(px(r.min.x + 900, r.center().y));
    EXPECT_EQ(slider.value(), 10.0f);
    EXPECT_EQ(heard, (std::vector<float>{8.0f, 10.0f}));
    slider.setValueWithoutNotify(1.0f);
    EXPECT_EQ(heard.size(), 2u);

    // Not interactable: the pointer does nothing.
    slider.interactable = false;
    tap(px(r.min.x + 250, r.center().y));
    EXPECT_EQ(slider.value(), 1.0f);
}

class JoystickAreaTest : public UiWidgetTest {
protected:
    void SetUp() override {
        UiWidgetTest::SetUp();
        // The left-bottom 540x600 of the screen; the stick's travel 120 units.
        area = &element("stickArea", canvas->gameObject(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {540, 600});
        area->gameObject().addComponent<engine::Image>().color.a = 0.0f;
        stick = &area->gameObject().addComponent<engine::JoystickComponent>();
        joystickArea = &area->gameObject().addComponent<engine::JoystickArea>();
        joystickArea->radius = 120.0f;
        knob = &box("knob", area->gameObject(), {0, 0}, {80, 80});
        knob->gameObject().getComponent<RectTransform>();
        joystickArea->knobImage = knob;
    }
    // A frame of keys and gamepad; the pointer held at `held` when given.
    void keys(std::initializer_list<engine::Key> down, glm::vec2 gamepad = glm::vec2(0.0f),
              std::optional<glm::vec2> held = std::nullopt) {
        engine::InputState s;
        s.pointer.held = held.has_value();
        s.pointer.position = held.value_or(glm::vec2(0.0f));
        for (engine::Key k : down) s.keysDown[static_cast<std::size_t>(k)] = true;
        s.gamepad.connected = gamepad != glm::vec2(0.0f);
        s.gamepad.leftStick = gamepad;
        s.drawableSize = {1080, 1920};
        engine::feedInput(*eng, s);
    }
    RectTransform* area = nullptr;
    engine::JoystickComponent* stick = nullptr;
    engine::JoystickArea* joystickArea = nullptr;
    RectTransform* knob = nullptr;
};

TEST_F(JoystickAreaTest, DragsInsideTheAreaSteerTheStick) {
    // Floating: the base jumps to the press; 60 right and 120 up from it.
    press(px(300, 300));
    EXPECT_TRUE(engine::Input::pressStartedOnUi());
    moveTo(px(360, 300));
    EXPECT_NEAR(stick->horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(stick->vertical(), 0.0f, 1e-4f);
    moveTo(px(300, 420));
    EXPECT_NEAR(stick->vertical(), 1.0f, 1e-4f);
    // Beyond the area still steers, clamped to the unit disc.
    moveTo(px(900, 300));
    EXPECT_NEAR(stick->horizontal(), 1.0f, 1e-4f);
    eng->step();
    EXPECT_NEAR(knob->canvasPosition().x, 420.0f, 1e-3f);  // the knob at full travel
    release(px(900, 300));
    EXPECT_EQ(stick->stick.axes(), glm::vec2(0.0f));

    // A press outside the area does not grab it.
    press(px(800, 300));
    moveTo(px(900, 300));
    EXPECT_EQ(stick->stick.axes(), glm::vec2(0.0f));
    release(px(900, 300));
}

TEST_F(JoystickAreaTest, KeysAndGamepadFeedTheSameAxesAndAHiddenStickReadsZero) {
    keys({engine::Key::W});
    EXPECT_NEAR(stick->vertical(), 1.0f, 1e-5f);
    keys({engine::Key::Left, engine::Key::Down});
    EXPECT_NEAR(stick->horizontal(), -std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(stick->vertical(), -std::sqrt(0.5f), 1e-4f);
    keys({}, {0.3f, -0.4f});
    EXPECT_NEAR(stick->horizontal(), 0.3f, 1e-5f);
    keys({});
    EXPECT_EQ(stick->stick.axes(), glm::vec2(0.0f));
    EXPECT_FALSE(engine::Input::backPressed());
    engine::InputState escape;
    escape.keysPressed[static_cast<std::size_t>(engine::Key::Escape)] = true;
    engine::feedInput(*eng, escape);
    EXPECT_TRUE(engine::Input::backPressed());

    // A drag takes precedence over the keys while it lasts.
    press(px(300, 300));
    moveTo(px(240, 300));
    keys({engine::Key::D}, {}, px(240, 300));
    EXPECT_LT(stick->horizontal(), 0.0f);
    release(px(240, 300));

    // Hidden: neither keys nor touches steer it.
    area->gameObject().setActive(false);
    keys({engine::Key::W});
    EXPECT_EQ(stick->stick.axes(), glm::vec2(0.0f));
    press(px(300, 300));
    EXPECT_FALSE(engine::Input::pressStartedOnUi());
    release(px(300, 300));
}

TEST_F(UiWidgetTest, DrawListFollowsTreeOrderWithFadesClipsAndScaledText) {
    engine::UiScreen::setSize({540, 960});  // half the reference: half the pixels
    auto& panel = box("panel", canvas->gameObject(), {0, 0}, {400, 400});
    panel.gameObject().addComponent<engine::Image>().color = {1, 0, 0, 0.8f};
    panel.gameObject().addComponent<engine::CanvasGroup>().alpha = 0.5f;
    panel.gameObject().addComponent<engine::Mask>();
    auto& label = box("label", panel.gameObject(), {0, 0}, {200, 100}).gameObject().addComponent<engine::Text>("Hi");
    label.fontSize = 40.0f;
    // A full-screen dimmer under the mask shows only around the mask's hole.
    auto& dim = element("dim", panel.gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 1920})
                    .gameObject()
                    .addComponent<engine::Image>();
    dim.material = engine::ImageMaterial::InverseMask;
    // A group faded to nothing draws nothing.
    auto& gone = box("gone", canvas->gameObject(), {0, 0}, {10, 10}).gameObject();
    gone.addComponent<engine::Image>();
    gone.addComponent<engine::CanvasGroup>().alpha = 0.0f;

    eng->step();
    const auto& cmds = ui->canvasList().commands;
    // panel image, push clip, text, pop (leave the mask), 4 x (push band, image, pop), push again, pop.
    ASSERT_EQ(cmds.size(), 3u + 1u + 12u + 2u);
    const auto& image = std::get<engine::CanvasImage>(cmds[0]);
    EXPECT_NEAR(image.color.a, 0.4f, 1e-5f);
    EXPECT_NEAR(image.rect.position.x, 170.0f, 1e-3f);  // (1080 - 400) / 2 at half scale
    EXPECT_NEAR(image.rect.size.x, 200.0f, 1e-3f);
    ASSERT_TRUE(std::holds_alternative<engine::CanvasPushClip>(cmds[1]));
    const auto& text = std::get<engine::CanvasText>(cmds[2]);
    EXPECT_NEAR(text.size, 20.0f, 1e-4f);
    EXPECT_NEAR(text.color.a, 0.5f, 1e-5f);
    EXPECT_TRUE(std::holds_alternative<engine::CanvasPopClip>(cmds[3]));
    const auto& firstBand = std::get<engine::CanvasPushClip>(cmds[4]);
    EXPECT_NEAR(firstBand.rect.size.y, (960.0f - 200.0f) / 2.0f, 1e-3f);  // above the hole
    EXPECT_TRUE(std::holds_alternative<engine::CanvasPushClip>(cmds[16]));
    EXPECT_TRUE(std::holds_alternative<engine::CanvasPopClip>(cmds[17]));

    // The dimmer catches the pointer around the hole, not in it.
    EXPECT_EQ(ui->raycast({20, 20})->graphic.get(), &dim);
    EXPECT_NE(ui->raycast({270, 480})->graphic.get(), &dim);
}

}  // namespace

namespace {

// A box folding away sideways (its x scale going to 0) takes its label
// with it; glyphs cannot be squeezed on one axis, so the label shrinks.
TEST_F(UiWidgetTest, ALabelShrinksWithABoxScaledAlongXAndIsGoneAtZero) {
    auto& box1 = box("hint", canvas->gameObject(), {0, 0}, {500, 100});
    auto& label = box("text", box1.gameObject(), {0, 0}, {480, 90}).gameObject().addComponent<engine::Text>("Destroy!");
    label.fontSize = 40.0f;
    const auto textSize = [&]() -> float {
        eng->step();
        for (const auto& c : ui->canvasList().commands)
            if (const auto* t = std::get_if<engine::CanvasText>(&c)) return t->size;
        return 0.0f;
    };
    EXPECT_NEAR(textSize(), 40.0f, 1e-3f);
    box1.transform().setLocalScale({0.5f, 1.0f, 1.0f});
    EXPECT_NEAR(textSize(), 20.0f, 1e-3f);
    box1.transform().setLocalScale({0.0f, 1.0f, 1.0f});
    EXPECT_EQ(textSize(), 0.0f) << "folded away: nothing drawn";
    box1.transform().setLocalScale({2.0f, 1.0f, 1.0f});
    EXPECT_NEAR(textSize(), 40.0f, 1e-3f) << "stretched wider: the height sets the size";
}

TEST_F(UiWidgetTest, CopiesOfAWidgetTemplatePointIntoThemselvesAndHaveNoListeners) {
    engine::GameObject& tpl = eng->createTemplate("healthBar");
    auto& rt = tpl.addComponent<RectTransform>();
    rt.sizeDelta = {200, 20};
    auto& slider = tpl.addComponent<engine::Slider>();
    auto& fill = eng->createObject("fill", &tpl).addComponent<RectTransform>();
    fill.sizeDelta = glm::vec2(0.0f);  // exactly the anchors' span
    slider.fillRect = &fill;
    int calls = 0;
    slider.onValueChanged.addListener([&](float) { ++calls; });

    auto& copy = eng->instantiate(slider, &canvas->gameObject());
    ASSERT_NE(copy.fillRect.get(), nullptr);
    EXPECT_EQ(&copy.fillRect->gameObject(), copy.gameObject().child(0));
    copy.setValue(0.25f);
    EXPECT_EQ(calls, 0);
    eng->step();
    EXPECT_NEAR(copy.fillRect->canvasRect().size.x, 50.0f, 1e-3f);
    EXPECT_EQ(fill.anchorMax.x, 0.5f);  // the template is never driven
    // The template never draws; the copy does.
    EXPECT_EQ(ui->canvasesInDrawOrder().size(), 1u);
}

}  // namespace
