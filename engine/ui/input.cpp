/*
 * Keeps the current frame's input and UI flags in one function-local static that the Input
 * accessors read. feedInput stores the new state first, then hands a positive drawable size to
 * UiScreen, and last lets the UI system process the same state, so code run from there already
 * reads this frame's input.
 */
#include "engine/ui/input.h"

#include "engine/engine.h"
#include "engine/static_reset.h"
#include "engine/ui/ui_screen.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

struct InputFacadeState {
    InputState input;
    bool overUi = false;
    bool pressOnUi = false;
};

InputFacadeState& facade() {
    static InputFacadeState s;
    static const StaticResetToken token = registerStaticReset([] { s = InputFacadeState{}; });
    (void)token;
    return s;
}

}  // namespace

const InputState& Input::state() { return facade().input; }
bool Input::pointerOverUi() { return facade().overUi; }
bool Input::pressStartedOnUi() { return facade().pressOnUi; }
void Input::set(const InputState& state) { facade().input = state; }
void Input::setUiFlags(bool overUi, bool pressOnUi) {
    facade().overUi = overUi;
    facade().pressOnUi = pressOnUi;
}
void Input::reset() { facade() = InputFacadeState{}; }

void feedInput(Engine& engine, const InputState& state) {
    Input::set(state);
    if (state.drawableSize.x > 0 && state.drawableSize.y > 0) UiScreen::setSize(glm::vec2(state.drawableSize));
    if (UiSystem* ui = engine.findSystem<UiSystem>()) {
        ui->processInput(state);
    } else {
        // With no UI system to process the pointer, flags left from an earlier frame would
        // otherwise persist.
        Input::setUiFlags(false, false);
    }
}

}  // namespace engine
