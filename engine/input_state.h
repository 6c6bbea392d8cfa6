#pragma once
// What the player did since the last frame, collected by the front end (or
// scripted by a bot/test) into plain data. Positions are framebuffer pixels
// with the origin at the top left, the same space the canvas uses.
#include <array>
#include <cstdint>
#include <glm/vec2.hpp>

namespace engine {

enum class Key : std::int32_t {
    W = 0, A, S, D,
    Up, Down, Left, Right,
    Escape, Enter, Space, F11,
    Tab, Backspace, F3,
};
inline constexpr int kKeyCount = 15;

struct PointerState {
    glm::vec2 position{0.0f};
    bool wentDown = false;  // pressed during this frame
    bool held = false;      // down at the end of this frame
    bool released = false;  // let go during this frame
    bool isTouch = false;   // the last event came from a finger
};

struct GamepadState {
    bool connected = false;
    glm::vec2 leftStick{0.0f};  // -1..1, +y = up (forward), dead zone applied
    bool aDown = false, aPressed = false;
    bool bDown = false, bPressed = false;
};

struct InputState {
    PointerState pointer;
    std::array<bool, kKeyCount> keysDown{};
    std::array<bool, kKeyCount> keysPressed{};  // went down during this frame (repeats excluded)
    GamepadState gamepad;

    glm::ivec2 windowSize{0};    // in the desktop's logical units
    glm::ivec2 drawableSize{0};  // framebuffer pixels (larger on high-DPI screens)
    float uiScale = 1.0f;

    bool quitRequested = false;
    bool paused = false;  // minimised or unfocused: the game clock and audio should stop

    bool isDown(Key k) const { return keysDown[static_cast<std::size_t>(k)]; }
    bool wasPressed(Key k) const { return keysPressed[static_cast<std::size_t>(k)]; }

    // Clears the edge flags (went down, released, pressed) before new events arrive.
    void beginFrame();

    // Keyboard (WASD and arrows) and the gamepad's left stick as one pair of
    // joystick axes in -1..1; +y = forward. The larger input wins per axis.
    glm::vec2 movementAxes() const;
};

}  // namespace engine
