#pragma once
// The frame's input as game code reads it directly: the primary pointer,
// the keys, the movement axes, "back", and whether the pointer belongs to the
// interface. The front end (or a test, by hand) calls feedInput once per
// frame before Engine::step; it also routes the pointer through the UI, so
// widgets have had their events and the "over UI" flags are current when
// the components' updates run.
//
// A press that went down on UI stays UI's until it is released: world code
// (the hero's touch, a drag on a world object) tests pressStartedOnUi()
// rather than pointerOverUi(), or a drag that slides off a button would
// suddenly steer the world.
#include <glm/vec2.hpp>

#include "engine/input_state.h"

namespace engine {

class Engine;

class Input {
public:
    static const InputState& state();

    // Pixels, origin top left (the canvas's own units through Canvas::screenToCanvas).
    static glm::vec2 pointerPosition() { return state().pointer.position; }
    static bool pointerWentDown() { return state().pointer.wentDown; }
    static bool pointerHeld() { return state().pointer.held; }
    static bool pointerReleased() { return state().pointer.released; }
    static bool pointerIsTouch() { return state().pointer.isTouch; }

    static bool isKeyDown(Key k) { return state().isDown(k); }
    static bool wasKeyPressed(Key k) { return state().wasPressed(k); }
    // Escape, or the gamepad's B button.
    static bool backPressed() { return state().wasPressed(Key::Escape) || state().gamepad.bPressed; }
    // WASD, arrows and the gamepad's left stick, -1..1, +y forward.
    static glm::vec2 movementAxes() { return state().movementAxes(); }

    // A raycast-accepting UI element is under the pointer this frame.
    static bool pointerOverUi();
    // The current (or just released) press went down on UI.
    static bool pressStartedOnUi();
    // The pointer is free for the world: no press of it belongs to the UI and
    // it is not over UI.
    static bool pointerIsForWorld() { return !pointerOverUi() && !pressStartedOnUi(); }

    // Written by feedInput and the UI system.
    static void set(const InputState& state);
    static void setUiFlags(bool overUi, bool pressStartedOnUi);
    static void reset();
};

// The frame's input: stores it for Input, takes the framebuffer size as the
// UI screen size, and routes the pointer through the Engine's UI system.
void feedInput(Engine& engine, const InputState& state);

}  // namespace engine
