/*
 * Reads and sets the engine clock's scale through one shared tween handle; without a current
 * Engine a read gives 1 and a write only clears the handle.
 */
#include "game/core/game_time_scale.h"

#include "engine/engine.h"
#include "engine/tween/time_scale_tween.h"
#include "engine/tween/tween_system.h"

float GameTimeScale::Current() {
    engine::Engine* e = engine::Engine::current();
    return e ? e->time().timeScale() : 1.0f;
}

void GameTimeScale::KillTween() {
    engine::Engine* e = engine::Engine::current();
    if (e && !tween_.isNone()) engine::TweenSystem::of(*e).kill(tween_);
    // Cleared even when no Engine is current, so an old handle is not used with a later Engine's
    // TweenSystem.
    tween_ = {};
}

bool GameTimeScale::IsTweening() {
    engine::Engine* e = engine::Engine::current();
    return e && !tween_.isNone() && engine::TweenSystem::of(*e).isActive(tween_);
}

void GameTimeScale::Set(float scale) {
    KillTween();
    if (engine::Engine* e = engine::Engine::current()) e->time().setTimeScale(scale);
}

void GameTimeScale::TweenTo(float scale, float realSeconds) {
    if (realSeconds <= 0.0f) return Set(scale);
    KillTween();
    engine::Engine* e = engine::Engine::current();
    if (!e) return;
    tween_ = engine::tweenTimeScale(engine::TweenSystem::of(*e), e->time(), scale, realSeconds);
}
