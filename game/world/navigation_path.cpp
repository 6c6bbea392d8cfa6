/*
 * Runs the guide line's blink by changing values in its material. On start the line gets its
 * points and is made invisible; ShowNavigation then starts the Blink routine, which waits, fades
 * and repeats. HideNavigation stops that routine and fades the line out for good. Every fade goes
 * through FadeTo and shares one handle, so a new fade always replaces the old one.
 */
#include "game/world/navigation_path.h"

#include <algorithm>
#include <vector>

#include "engine/engine.h"
#include "engine/path_component.h"
#include "engine/scene_render/line_renderer.h"
#include "engine/scene_render/material_properties.h"
#include "engine/scene_render/render_tweens.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_system.h"

namespace {
constexpr const char* kAlpha = "_Alpha";
constexpr const char* kIsActive = "_IsActive";
constexpr const char* kTexture = "_Texture";
constexpr float kPathSampleSpacing = 0.5f;  // world units between the line's points along a curved path
}  // namespace

engine::LineRenderer* NavigationPath::Line() const {
    engine::GameObject* line = lineRenderer.get();
    return line ? line->getComponent<engine::LineRenderer>() : nullptr;
}

// Without a line the getters report an invisible, inactive one; a line whose material lacks the
// value counts as fully visible and active.
float NavigationPath::Alpha() const {
    const engine::LineRenderer* line = Line();
    return line ? line->material().getFloat(kAlpha, 1.0f) : 0.0f;
}

std::int32_t NavigationPath::IsActive() const {
    const engine::LineRenderer* line = Line();
    return line ? line->material().getInt(kIsActive, 1) : 0;
}

glm::vec2 NavigationPath::TextureTiling() const {
    const engine::LineRenderer* line = Line();
    return line ? engine::textureScale(line->material(), kTexture) : glm::vec2(1.0f);
}

void NavigationPath::SetIsActive(std::int32_t active) {
    if (engine::LineRenderer* line = Line()) line->material().setInt(kIsActive, active);
}

void NavigationPath::FillLineFromPath() {
    engine::LineRenderer* line = Line();
    const engine::GameObject* object = lineRenderer.get();
    const auto* path = object ? object->getComponent<engine::PathComponent>() : nullptr;
    if (!line || !path || line->positionCount() > 0) return;
    const engine::Path& curve = path->path();
    const float length = curve.length();
    if (length <= 0.0f) return;
    // The step count is rounded down but is at least 1: a length of 10.3 gives 20 steps and 21
    // points, a length of 0.3 just the two ends.
    const int steps = std::max(1, static_cast<int>(length / kPathSampleSpacing));
    std::vector<glm::vec3> points;
    points.reserve(static_cast<std::size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) points.push_back(curve.pointAtFraction(static_cast<float>(i) / static_cast<float>(steps)));
    line->useWorldSpace = true;
    line->setPositions(std::move(points));
}

void NavigationPath::start() {
    FillLineFromPath();
    if (engine::LineRenderer* line = Line()) {
        // The line is made invisible before any show, because Blink waits for navigationStartDelay
        // before its first fade.
        engine::setTextureScale(line->material(), kTexture, lineRenderTiling);
        line->material().setInt(kIsActive, 0);
        line->material().setFloat(kAlpha, 0.0f);
    }
    if (showOnStart) ShowNavigation();
}

engine::TweenHandle NavigationPath::FadeTo(float value) {
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    tweens.kill(fade);
    engine::LineRenderer* line = Line();
    if (line) {
        fade = engine::tweenMaterialFloat(tweens, line->sharedMaterial(), kAlpha, value, kFadeSeconds, gameObject().id())
                   .setEase(engine::Ease::OutQuint);
    } else {
        // No line to fade: an empty wait of the same length keeps the blink's rhythm.
        fade = tweens.delayedCall(kFadeSeconds, [] {}).setTarget(gameObject().id());
    }
    return fade;
}

void NavigationPath::ShowNavigation() {
    canStartNavigation = true;
    if (engine::GameObject* line = lineRenderer.get()) line->setActive(true);
    // One blink loop at a time: a second show must not run two loops that
    // fight over the line's alpha.
    stopRoutine(blink);
    blink = startRoutine(Blink());
}

// With the default delays one round takes 27 s: 20 hidden, 1.5 fading in, 4 shown and 1.5 fading
// out. The flag is read again after each delay, so a round does not go on once the line is no
// longer wanted.
engine::Routine NavigationPath::Blink() {
    while (canStartNavigation) {
        co_await engine::WaitSeconds{navigationStartDelay};
        if (!canStartNavigation) break;
        SetIsActive(1);
        co_await engine::waitForTween(FadeTo(1.0f));
        co_await engine::WaitSeconds{navigationShowDelay};
        if (!canStartNavigation) break;
        SetIsActive(0);
        co_await engine::waitForTween(FadeTo(0.0f));
    }
}

// The routine is stopped before the last fade, or it could start a fade of its own and replace
// this one. The line object is switched off only when the fade has finished, so it does not vanish
// abruptly.
void NavigationPath::HideNavigation() {
    canStartNavigation = false;
    stopRoutine(blink);
    SetIsActive(0);
    FadeTo(0.0f);
    engine::TweenSystem::of(engine()).at(fade).onComplete([line = lineRenderer] {
        if (engine::GameObject* l = line.get()) l->setActive(false);
    });
}
