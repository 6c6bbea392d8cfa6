#pragma once
// The hero's part of the world HUD, built in code when the component is
// created: the on-screen joystick (a press anywhere in the lower left grabs
// it; keys and gamepads feed the same stick) and the force-field timer bar
// that counts the personal field down and flashes on a penalty, which it
// passes on to the countdown over the hero's head. The coin
// and token counters are the top bar's (game/ui/top_hud.h).
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/joystick_component.h"
#include "engine/ui/graphic.h"
#include "game/combat/player.h"
#include "game/combat/ui_force_field_timer.h"

class HeroHud : public engine::ComponentOf<HeroHud>, public ForceFieldTimerLink {
public:
    // Authored fields (defined with the combat types' registration).
    static void describeFields(engine::ComponentFields<HeroHud>& f);
    // Authored: the stick the hero's movement reads.
    engine::Handle<engine::JoystickComponent> joystick;
    // Run time.
    engine::ObjectHandle timerRoot;
    engine::Handle<engine::Image> timerFill;
    engine::Handle<engine::Text> timerText;
    engine::Handle<UIForceFieldTimer> overHead;  // the hero's own countdown
    float timerMax = 1.0f;
    float timerValue = 0.0f;
    float penaltyFlash = 0.0f;

    void awake() override;
    void onDestroy() override;
    void update() override;
    void visitHandles(engine::HandleVisitor& v) override {
        engine::visitAll(v, joystick, timerRoot, timerFill, timerText, overHead);
    }

    void SetForceFieldTimerMaxValue(float seconds) override;
    void UpdateForceFieldTimer(float value, bool isPenalty) override;
    void HideForceFieldTimer() override;
    bool TimerShown() const;
};
