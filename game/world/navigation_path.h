#pragma once
// The dashed guide line on the ground. Shown, it blinks: invisible for a
// while, fades in, stays, fades out, and again, until it is hidden.
//
// Everything it animates lives in the material of the line object's
// LineRenderer ("_Texture" tiling, "_IsActive", "_Alpha"), which is what
// the renderer draws. A line object that carries a PathComponent and a
// LineRenderer without points of its own gets the path's points.
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/tween/tween_handle.h"

namespace engine {
class LineRenderer;
}

class NavigationPath : public engine::ComponentOf<NavigationPath> {
public:
    static constexpr float kFadeSeconds = 1.5f;

    // Authored.
    engine::ObjectHandle lineRenderer;
    glm::vec2 lineRenderTiling{1.0f, 1.0f};
    float navigationStartDelay = 20.0f;
    float navigationShowDelay = 4.0f;
    // The world shows its guide line from the start (nothing else calls ShowNavigation).
    bool showOnStart = false;
    // Run time.
    bool canStartNavigation = false;

    static void describeFields(engine::ComponentFields<NavigationPath>& f) {
        f.field("lineRenderer", &NavigationPath::lineRenderer)
            .field("lineRenderTiling", &NavigationPath::lineRenderTiling)
            .field("navigationStartDelay", &NavigationPath::navigationStartDelay)
            .field("navigationShowDelay", &NavigationPath::navigationShowDelay)
            .field("showOnStart", &NavigationPath::showOnStart);
    }
    void start() override;

    void ShowNavigation();
    void HideNavigation();

    // The line's material values now ("_Alpha", "_IsActive", "_Texture" tiling).
    float Alpha() const;
    std::int32_t IsActive() const;
    glm::vec2 TextureTiling() const;

private:
    engine::LineRenderer* Line() const;
    void FillLineFromPath();
    void SetIsActive(std::int32_t active);
    engine::Routine Blink();
    engine::TweenHandle FadeTo(float value);
    engine::RoutineHandle blink;
    engine::TweenHandle fade;
};
