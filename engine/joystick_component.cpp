#include "engine/joystick_component.h"

#include "engine/authored_fields.h"

namespace engine {

namespace {
// The stick takes its settings whole; each authored field rebuilds it with
// one setting changed (only done while loading, before the stick is used).
template <class V> void setting(ComponentFields<JoystickComponent>& fields, std::string name, V Joystick::Settings::*member) {
    fields.property<V>(
        std::move(name), [member](const JoystickComponent& c) { return c.stick.settings().*member; },
        [member](JoystickComponent& c, V value) {
            Joystick::Settings s = c.stick.settings();
            s.*member = value;
            c.stick = Joystick(s);
        });
}
}  // namespace

void JoystickComponent::describeFields(ComponentFields<JoystickComponent>& fields) {
    using S = Joystick::Settings;
    setting(fields, "areaMin", &S::areaMin);
    setting(fields, "areaMax", &S::areaMax);
    setting(fields, "restCentre", &S::restCentre);
    setting(fields, "radius", &S::radius);
    setting(fields, "deadZone", &S::deadZone);
    setting(fields, "floating", &S::floating);
}

}  // namespace engine
