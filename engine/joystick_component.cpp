#include "engine/joystick_component.h"

#include "engine/authored_fields.h"

namespace engine {

namespace {
// The stick takes its settings whole; each authored field rebuilds it with
// one setting changed (only done while loading, before the stick is used).
template <class V> std::function<void(JoystickComponent&, V)> setting(V Joystick::Settings::*member) {
    return [member](JoystickComponent& c, V value) {
        Joystick::Settings s = c.stick.settings();
        s.*member = value;
        c.stick = Joystick(s);
    };
}
}  // namespace

void JoystickComponent::describeFields(ComponentFields<JoystickComponent>& fields) {
    using S = Joystick::Settings;
    const S initial;
    fields.property<glm::vec2>("areaMin", setting(&S::areaMin), initial.areaMin)
        .property<glm::vec2>("areaMax", setting(&S::areaMax), initial.areaMax)
        .property<glm::vec2>("restCentre", setting(&S::restCentre), initial.restCentre)
        .property<float>("radius", setting(&S::radius), initial.radius)
        .property<float>("deadZone", setting(&S::deadZone), initial.deadZone)
        .property<bool>("floating", setting(&S::floating), initial.floating);
}

}  // namespace engine
