#pragma once
// Puts the on-screen joystick on the canvas: a press anywhere in this
// element's rectangle grabs the stick, drags steer it (also beyond the
// rectangle), the release lets go. Put it on an element with a raycast
// target (an image, alpha 0 if it should not show). The stick works in this
// canvas's units: its area is this rectangle, its travel `radius` units.
// Every frame the UI system also feeds the keys and the gamepad stick to it,
// and places the optional base and knob images where the stick is.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/joystick_component.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class JoystickArea : public ComponentOf<JoystickArea>,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public DragHandler {
public:
    // The stick it drives; the own object's JoystickComponent when unset.
    Handle<JoystickComponent> joystick;
    Handle<RectTransform> baseImage;
    Handle<RectTransform> knobImage;
    float radius = 120.0f;
    float deadZone = 0.0f;
    bool floating = true;        // the base jumps to where the press began
    glm::vec2 restOffset{0.0f};  // the idle base, from the area's centre

    JoystickComponent* target() const;
    // The stick's area and rest point follow this rectangle (not during a drag).
    void syncArea();
    // Keys and gamepad (the UI system, each frame before the pointer).
    void feedDirectInput(glm::vec2 axes);
    // Base and knob where the stick is (the UI system, after the late updates).
    void placeImages();

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    bool usesDragThreshold() const override { return false; }
    // Listed with the UI system while enabled.
    void onEnable() override;
    void onDisable() override;
    static void describeFields(ComponentFields<JoystickArea>& f) {
        f.field("joystick", &JoystickArea::joystick)
            .field("baseImage", &JoystickArea::baseImage)
            .field("knobImage", &JoystickArea::knobImage)
            .field("radius", &JoystickArea::radius)
            .field("deadZone", &JoystickArea::deadZone)
            .field("floating", &JoystickArea::floating);
    }
};

}  // namespace engine
