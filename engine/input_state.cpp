/*
 * Clears the per-frame input edges and folds keyboard and stick into one movement vector.
 */
#include "engine/input_state.h"

#include <algorithm>
#include <cmath>

namespace engine {

void InputState::beginFrame() {
    // Down and held states stay as they are, so a key kept down still steers in the next frame.
    pointer.wentDown = false;
    pointer.released = false;
    keysPressed.fill(false);
    gamepad.aPressed = false;
    gamepad.bPressed = false;
}

glm::vec2 InputState::movementAxes() const {
    glm::vec2 keys{0.0f};
    if (isDown(Key::A) || isDown(Key::Left)) keys.x -= 1.0f;
    if (isDown(Key::D) || isDown(Key::Right)) keys.x += 1.0f;
    if (isDown(Key::S) || isDown(Key::Down)) keys.y -= 1.0f;
    if (isDown(Key::W) || isDown(Key::Up)) keys.y += 1.0f;
    float len = std::sqrt(keys.x * keys.x + keys.y * keys.y);
    if (len > 1.0f) keys /= len;  // diagonals are no faster than straight lines
    glm::vec2 stick = gamepad.connected ? gamepad.leftStick : glm::vec2(0.0f);
    // Ties go to the keyboard. W and D give keys (0.707, 0.707); a stick at (0.9, 0.2) then yields
    // (0.9, 0.707).
    auto pick = [](float a, float b) { return std::abs(a) >= std::abs(b) ? a : b; };
    return {std::clamp(pick(keys.x, stick.x), -1.0f, 1.0f), std::clamp(pick(keys.y, stick.y), -1.0f, 1.0f)};
}

}  // namespace engine
