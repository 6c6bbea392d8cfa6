#include "game/world/navigation_path.h"

#include "engine/engine.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_system.h"

void NavigationPath::start() {
    textureTiling = lineRenderTiling;
    isActive = 0;
    alpha = 0.0f;
}

engine::TweenHandle NavigationPath::FadeTo(float value) {
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    tweens.kill(fade);
    engine::Handle<NavigationPath> self(this);
    fade = tweens
               .to<float>([self] { return self ? self->alpha : 0.0f; },
                          [self](const float& a) { if (self) self->alpha = a; }, value, kFadeSeconds)
               .setEase(engine::Ease::OutQuint)
               .setTarget(gameObject().id());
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

engine::Routine NavigationPath::Blink() {
    while (canStartNavigation) {
        co_await engine::WaitSeconds{navigationStartDelay};
        if (!canStartNavigation) break;
        isActive = 1;
        co_await engine::waitForTween(FadeTo(1.0f));
        co_await engine::WaitSeconds{navigationShowDelay};
        if (!canStartNavigation) break;
        isActive = 0;
        co_await engine::waitForTween(FadeTo(0.0f));
    }
}

void NavigationPath::HideNavigation() {
    canStartNavigation = false;
    stopRoutine(blink);
    isActive = 0;
    FadeTo(0.0f);
    engine::TweenSystem::of(engine()).at(fade).onComplete([line = lineRenderer] {
        if (engine::GameObject* l = line.get()) l->setActive(false);
    });
}
