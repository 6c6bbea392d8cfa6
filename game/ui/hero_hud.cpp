/*
 * Builds the hero's HUD elements in code when the component wakes, then keeps the force-field bar
 * in step with calls that arrive through ForceFieldTimerLink. SetForceFieldTimerMaxValue starts a
 * countdown and shows the bar, and UpdateForceFieldTimer takes amounts off until nothing is left
 * and the bar hides. The caller supplies those amounts; update only runs the penalty flash and
 * does not lower the timer. Elements are held by handle and tested before use, so a call that
 * finds one gone skips just that part.
 */
#include "game/ui/hero_hud.h"

#include "engine/ui/ui_elements.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "engine/render/palette.h"
#include "engine/ui/canvas.h"
#include "engine/ui/joystick_area.h"
#include "engine/ui/rect_transform.h"
#include "game/combat/ui_force_field_timer.h"
#include "game/core/game_palette.h"
#include "game/core/links/game_manager_link.h"
#include "game/core/kdr_utility.h"

namespace {
using engine::GameObject;
using glm::vec2;
using glm::vec4;

constexpr float kPenaltyFlashSeconds = 0.4f;

engine::RectTransform& element(engine::Engine& engine, const char* name, GameObject& parent, vec2 anchor, vec2 pivot,
                               vec2 position, vec2 size) {
    return engine::createUiElement(engine, name, parent, anchor, anchor, pivot, position, size);
}

engine::Text& text(GameObject& o, float size, engine::HorizontalAlign align) {
    auto& t = o.addComponent<engine::Text>(std::string("0"));
    t.fontSize = size;
    t.color = engine::palette::kText;
    t.align = align;
    t.verticalAlign = engine::VerticalAlign::Middle;
    t.bold = true;
    t.wrap = false;
    t.shadowColor = vec4(0.0f, 0.0f, 0.0f, 0.55f);
    return t;
}

}  // namespace

void HeroHud::awake() {
    engine().links().add<ForceFieldTimerLink>(*this);
    engine::Engine& e = engine();
    GameObject& root = gameObject();
    if (!root.getComponent<engine::RectTransform>()) root.addComponent<engine::RectTransform>();
    auto& canvas = root.addComponent<engine::Canvas>();
    canvas.screenFit = engine::ScreenFit::MatchWidthOrHeight;
    canvas.matchWidthOrHeight = 0.5f;

    // The force-field timer, top left under the level, shown while the field is up
    // (the hero's head carries the same countdown, so the middle stays clear).
    GameObject& timer = element(e, "ForceFieldTimer", root, {0, 1}, {0, 1}, {30, -250}, {420, 60}).gameObject();
    engine::addIconImage(timer, engine::Icon::None, engine::palette::kPanel, 30.0f);
    // The fill sits 8 units inside the panel on each side: 420 - 404 and 60 - 44 both leave 16,
    // split in two.
    auto& fill = engine::addIconImage(element(e, "Fill", timer, {0, 0.5f}, {0, 0.5f}, {8, 0}, {404, 44}).gameObject(), engine::Icon::None,
                       engine::palette::kSkyBlue, 22.0f);
    fill.fillMethod = engine::FillMethod::Horizontal;
    timerFill = fill;
    timerText = text(element(e, "Seconds", timer, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 52}).gameObject(), 32.0f,
                     engine::HorizontalAlign::Center);
    timerRoot = timer;
    timer.setActive(false);

    // The stick: a press anywhere in the lower left grabs it.
    GameObject& area = element(e, "Joystick", root, {0, 0}, {0, 0}, {0, 0}, {720, 680}).gameObject();
    // Fully transparent, yet a raycast target, so the whole 720 by 680 area takes presses and not
    // just the drawn circles.
    engine::addIconImage(area, engine::Icon::None, vec4(0.0f)).raycastTarget = true;
    auto& stickArea = area.addComponent<engine::JoystickArea>();
    stickArea.joystick = joystick;
    stickArea.radius = 105.0f;
    stickArea.deadZone = 0.0f;
    // The rest place counted from the area's centre, (360, 340): 255 - 360 = -105 and 255 - 340 =
    // -85. It is the same point as the (255, 255) from the corner used for the base and knob
    // below, so change them together.
    stickArea.restOffset = {255.0f - 360.0f, 255.0f - 340.0f};
    auto& base = element(e, "Base", area, {0, 0}, {0.5f, 0.5f}, {255, 255}, {312, 312});
    engine::addIconImage(base.gameObject(), engine::Icon::Circle, vec4(0.08f, 0.1f, 0.14f, 0.38f));
    auto& knob = element(e, "Knob", area, {0, 0}, {0.5f, 0.5f}, {255, 255}, {100, 100});
    engine::addIconImage(knob.gameObject(), engine::Icon::Circle, vec4(0.97f, 0.97f, 1.0f, 0.92f));
    stickArea.baseImage = base;
    stickArea.knobImage = knob;
}

void HeroHud::onDestroy() { engine().links().remove<ForceFieldTimerLink>(*this); }

void HeroHud::update() {
    if (engine::Image* fill = timerFill.get()) {
        penaltyFlash = std::max(0.0f, penaltyFlash - engine().time().deltaTime());
        fill->color = penaltyFlash > 0.0f ? engine::palette::kVermillion : engine::palette::kSkyBlue;
    }
}

void HeroHud::SetForceFieldTimerMaxValue(float seconds) {
    // timerMax divides the fill share, so zero or less becomes 1. timerValue keeps the number as
    // given, and the closing update then hides the bar at once.
    timerMax = seconds > 0.0f ? seconds : 1.0f;
    timerValue = seconds;
    if (engine::GameObject* t = timerRoot.get()) t->setActive(true);
    // The countdown over the hero's head (looked up when a field starts, not each frame).
    if (!overHead.get()) overHead = engine().findFirstActive<UIForceFieldTimer>();
    if (UIForceFieldTimer* head = overHead.get()) head->SetSliderMaxValue(seconds);
    UpdateForceFieldTimer(0.0f, false);
}

void HeroHud::UpdateForceFieldTimer(float value, bool isPenalty) {
    timerValue -= value;
    if (isPenalty) penaltyFlash = kPenaltyFlashSeconds;
    // The head's countdown gets the amount before the zero check, so its last step arrives ahead
    // of the Hide call.
    if (UIForceFieldTimer* head = overHead.get()) {
        if (isPenalty && head->IsShown()) head->TimerPenaltyFeedback();
        head->UpdateSlider(value);
    }
    if (timerValue <= 0.0f) {
        HideForceFieldTimer();
        return;
    }
    // With 10 seconds set and 4 taken off, 6 are left: the fill is 0.6 and the text reads "Force
    // field 6 s". The clamp holds the bar at full if a negative amount pushes the value above the
    // maximum.
    if (engine::Image* fill = timerFill.get()) fill->fillAmount = std::clamp(timerValue / timerMax, 0.0f, 1.0f);
    if (engine::Text* t = timerText.get()) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "Force field %.0f s", timerValue);  // as the head's count reads
        t->text = buffer;
    }
}

void HeroHud::HideForceFieldTimer() {
    if (engine::GameObject* t = timerRoot.get()) t->setActive(false);
    if (UIForceFieldTimer* head = overHead.get()) head->Hide();
}

bool HeroHud::TimerShown() const {
    const engine::GameObject* t = timerRoot.get();
    // Tests the bar's own flag, so a hidden parent does not count.
    return t && t->activeSelf();
}

void HeroHud::describeFields(engine::ComponentFields<HeroHud>& f) {
    f.field("joystick", &HeroHud::joystick);
}
