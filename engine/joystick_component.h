#pragma once
// The on-screen joystick in a scene. Its object is the part that is shown
// and hidden: deactivating it resets the stick, so a hidden joystick never
// keeps steering with the value it had.
#include "engine/component.h"
#include "engine/joystick.h"

namespace engine {

template <class T> class ComponentFields;

class JoystickComponent : public ComponentOf<JoystickComponent> {
public:
    JoystickComponent() : stick(Joystick::Settings{}) {}
    explicit JoystickComponent(const Joystick::Settings& settings) : stick(settings) {}

    Joystick stick;

    float horizontal() const { return stick.horizontal(); }
    float vertical() const { return stick.vertical(); }
    void reset() { stick.reset(); }

    void onEnable() override { stick.setShown(true); }
    void onDisable() override { stick.setShown(false); }

    // Authored: the stick's settings "areaMin", "areaMax", "restCentre",
    // "radius", "deadZone", "floating".
    static void describeFields(ComponentFields<JoystickComponent>& fields);
};

}  // namespace engine
