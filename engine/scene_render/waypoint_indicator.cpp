/*
 * Resolves a waypoint's target to a world point and offers it either as a draw item or as a screen
 * placement. Both paths go through markerPosition() and give nothing while the marker is hidden or
 * its target is gone. The pulse is a clock that advance() moves and currentScale() turns into a
 * size.
 */
#include "engine/scene_render/waypoint_indicator.h"

#include <cmath>
#include <numbers>

#include "engine/game_object.h"
#include "engine/scene_render/render_field_names.h"
#include "engine/transform.h"

namespace engine {

void WaypointIndicator::describeFields(ComponentFields<WaypointIndicator>& f) {
    f.colour("color", &WaypointIndicator::color)
        .field("size", &WaypointIndicator::size)
        .field("icon", &WaypointIndicator::icon)
        .field("worldOffset", &WaypointIndicator::worldOffset)
        .field("pulseScale", &WaypointIndicator::pulseScale)
        .field("pulsePeriod", &WaypointIndicator::pulsePeriod)
        .property<bool>("shown", [](const WaypointIndicator& w) { return w.isShown(); },
                        [](WaypointIndicator& w, bool shown) { shown ? w.show() : w.hide(); });
}

std::optional<glm::vec3> WaypointIndicator::markerPosition() const {
    if (targetPosition_) return *targetPosition_ + worldOffset;
    // A set id whose object is gone means a destroyed target: the marker vanishes rather than
    // jumping to its own object.
    if (target_.id()) {
        const GameObject* object = target_.get();
        if (!object) return std::nullopt;
        return object->transform().position() + worldOffset;
    }
    return transform().position() + worldOffset;
}

void WaypointIndicator::startPulse() {
    // Starting again mid-pulse keeps the beat, so callers may call this every frame.
    if (pulsing_) return;
    pulsing_ = true;
    pulseTime_ = 0.0f;
}

void WaypointIndicator::stopPulse() {
    pulsing_ = false;
    pulseTime_ = 0.0f;
}

float WaypointIndicator::currentScale() const {
    // A zero period would make the fmod below NaN.
    if (!pulsing_ || pulsePeriod <= 0.0f) return 1.0f;
    // 0 at the start of each beat, 1 in its middle: a smooth swell and fall.
    const float phase = std::fmod(pulseTime_, pulsePeriod) / pulsePeriod;
    // With period 0.7 and pulseScale 1.35, time 0.175 gives phase 0.25, swell 0.5 and scale 1.175;
    // time 0.35 gives the full 1.35.
    const float swell = 0.5f - 0.5f * std::cos(phase * 2.0f * std::numbers::pi_v<float>);
    return 1.0f + (pulseScale - 1.0f) * swell;
}

void WaypointIndicator::advance(float, float unscaledDt) {
    // Takes the unscaled step; the unnamed first parameter is the scaled one.
    if (pulsing_) pulseTime_ += unscaledDt;
}

std::optional<MarkerPlacement> WaypointIndicator::placement(const Camera& camera, float uiScale) const {
    const std::optional<glm::vec3> at = markerPosition();
    if (!shown_ || !at) return std::nullopt;
    return placeMarker(camera, *at, glm::vec2(0.0f), true, size * uiScale * 1.1f);
}

void WaypointIndicator::appendWorldUi(std::vector<WorldUiItem>& out) const {
    const std::optional<glm::vec3> at = markerPosition();
    if (!shown_ || !at) return;
    WorldUiItem item;
    item.kind = WorldUiKind::Marker;
    item.worldPosition = *at;
    item.size = size;
    item.color = color;
    item.icon = icon;
    item.scale = currentScale();
    item.clampToScreen = true;
    out.push_back(item);
}

}  // namespace engine
