/*
 * Restarts a pooled effect whenever it is enabled, books its return to the pool and scales it
 * evenly towards growTo until its time is up.
 */
#include "game/combat/pooled_lifetime.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "game/combat/combat_pool.h"

void PooledLifetime::onEnable() {
    age_ = 0.0f;
    if (startScale_ < 0.0f) startScale_ = transform().localScale().x;
    transform().setLocalScale(glm::vec3(startScale_));
    combat_pool::Return(&gameObject(), seconds);
}

void PooledLifetime::update() {
    if (growTo == 1.0f || seconds <= 0.0f) return;
    age_ += engine().time().deltaTime();
    const float t = std::min(age_ / seconds, 1.0f);
    // With a start scale of 2, growTo 1.5 and half the time gone, this gives 2 * 1.25 = 2.5.
    transform().setLocalScale(glm::vec3(startScale_ * (1.0f + (growTo - 1.0f) * t)));
}
