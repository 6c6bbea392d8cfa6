#pragma once
// The off-screen waypoint indicator: a marker over a target (an object, a
// fixed position, or by default its own object) that sticks to the screen
// edge with an arrow towards the target when the target is out of view.
// Game code only shows and hides it, and starts and stops its pulse (the
// payload's caution marker). The pulse runs on unscaled time, so it keeps
// beating while a pop-up has paused the game.
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/handle.h"
#include "engine/render/canvas_commands.h"
#include "engine/render/screen_marker.h"
#include "engine/scene_render/world_ui_source.h"

namespace engine {

template <class> class ComponentFields;

class WaypointIndicator : public ComponentOf<WaypointIndicator, WorldUiSource> {
public:
    // Authored look.
    glm::vec4 color{1.0f, 0.45f, 0.2f, 1.0f};
    glm::vec2 size{44.0f, 44.0f};     // pixels before the UI scale
    Icon icon = Icon::Diamond;
    glm::vec3 worldOffset{0.0f, 2.5f, 0.0f};  // above the target's origin
    float pulseScale = 1.35f;   // largest size of a beat
    float pulsePeriod = 0.7f;   // seconds of one beat, unscaled

    // The target: an object, else a fixed position, else the own object.
    void setTarget(const GameObject* object) { target_ = ObjectHandle(object); targetPosition_.reset(); }
    void setTargetPosition(glm::vec3 world) { target_.reset(); targetPosition_ = world; }
    void clearTarget() { target_.reset(); targetPosition_.reset(); }
    // Where the marker points now (the offset included); nullopt when its
    // target object has been destroyed.
    std::optional<glm::vec3> markerPosition() const;

    // Shown unless hidden (a template hidden by its author copies hidden).
    void show() { shown_ = true; }
    void hide() { shown_ = false; }
    bool isShown() const { return shown_; }
    // A beat of pulseScale every pulsePeriod until stopped; stopping returns to size 1.
    void startPulse();
    void stopPulse();
    bool isPulsing() const { return pulsing_; }
    float currentScale() const;

    // Where it would be drawn through `camera` (the renderer's own placement).
    std::optional<MarkerPlacement> placement(const Camera& camera, float uiScale = 1.0f) const;

    // Authored: color, size, icon, worldOffset, pulseScale, pulsePeriod, shown.
    static void describeFields(ComponentFields<WaypointIndicator>& f);

    void advance(float dt, float unscaledDt) override;
    void appendWorldUi(std::vector<WorldUiItem>& out) const override;
    void visitHandles(HandleVisitor& v) override { target_.accept(v); }

private:
    ObjectHandle target_;
    std::optional<glm::vec3> targetPosition_;
    bool shown_ = true;
    bool pulsing_ = false;
    float pulseTime_ = 0.0f;
};

}  // namespace engine
