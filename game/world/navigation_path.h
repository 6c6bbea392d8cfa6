#pragma once
// The dashed guide line on the ground. Shown, it blinks: invisible for a
// while, fades in, stays, fades out, and again, until it is hidden.
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/tween/tween_handle.h"

class NavigationPath : public engine::ComponentOf<NavigationPath> {
public:
    static constexpr float kFadeSeconds = 1.5f;

    // Authored. The line object may carry a PathComponent with its points.
    engine::ObjectHandle lineRenderer;
    glm::vec2 lineRenderTiling{1.0f, 1.0f};
    float navigationStartDelay = 20.0f;
    float navigationShowDelay = 4.0f;
    // Run time.
    bool canStartNavigation = false;

    // The line material's values, read by the renderer.
    glm::vec2 textureTiling{1.0f, 1.0f};  // "_Texture"
    std::int32_t isActive = 0;           // "_IsActive"
    float alpha = 0.0f;                  // "_Alpha"

    void visitHandles(engine::HandleVisitor& v) override { lineRenderer.accept(v); }
    void start() override;

    void ShowNavigation();
    void HideNavigation();

private:
    engine::Routine Blink();
    engine::TweenHandle FadeTo(float value);
    engine::RoutineHandle blink;
    engine::TweenHandle fade;
};
