#pragma once
// The on-screen joystick's model: two axes in -1..1 from a pointer dragged
// inside its touch area. Positions are canvas units with y pointing up
// (the front end converts window pixels), so dragging up gives vertical +1.
// Keyboard and gamepad feed the same axes through setDirectInput; a drag,
// while one lasts, takes precedence.
#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

namespace engine {

class Joystick {
public:
    struct Settings {
        glm::vec2 areaMin{0.0f};          // touch area (a drag must start inside)
        glm::vec2 areaMax{0.0f};
        glm::vec2 restCentre{0.0f};       // where the base sits when idle
        float radius = 100.0f;            // handle travel for a full axis
        float deadZone = 0.0f;            // |axes| at or below it reads as zero
        bool floating = true;             // the base jumps to where the touch began
    };

    explicit Joystick(Settings settings);

    // Pointer events. pointerDown captures the pointer if it lands in the
    // area while the stick is shown and free; returns whether it did.
    bool pointerDown(std::int32_t pointerId, glm::vec2 position);
    void pointerDrag(std::int32_t pointerId, glm::vec2 position);
    void pointerUp(std::int32_t pointerId);

    // Keys or a gamepad stick, each frame; longer than 1 is scaled to 1.
    void setDirectInput(glm::vec2 axes);

    // Zero axes, handle back to the centre, base back to rest, drag
    // released (the next touch must go down again).
    void reset();

    // Hiding also resets: a hidden stick cannot receive the release of a
    // drag, and must not keep steering with its last value.
    void setShown(bool shown);
    bool isShown() const { return shown_; }

    float horizontal() const { return axes().x; }
    float vertical() const { return axes().y; }
    glm::vec2 axes() const;
    bool isDragging() const { return dragPointer_.has_value(); }

    // For drawing.
    glm::vec2 baseCentre() const { return baseCentre_; }
    glm::vec2 handlePosition() const;
    const Settings& settings() const { return settings_; }

private:
    bool insideArea(glm::vec2 p) const;
    void dragTo(glm::vec2 position);

    Settings settings_;
    bool shown_ = true;
    std::optional<std::int32_t> dragPointer_;
    glm::vec2 baseCentre_{0.0f};
    glm::vec2 dragAxes_{0.0f};    // unit disc, before the dead zone
    glm::vec2 directAxes_{0.0f};
};

}  // namespace engine
