/*
 * Keeps the arrow on the hero and turns it a little each frame towards the last goal set.
 */
#include "game/world/navigation_controller.h"

#include <glm/geometric.hpp>

#include "engine/engine.h"
#include "engine/rotation.h"
#include "game/world/world_controller.h"

// Without a world the previous hero is kept. The rotation goes back to identity, so each new goal
// is turned to from the same start.
void NavigationController::SetNavigation(const glm::vec3& targetPos) {
    if (const WorldController* world = WorldController::GetInstance()) player = world->player;
    if (const engine::GameObject* hero = player.get()) transform().setPosition(hero->transform().position());
    currentTargetPos = targetPos;
    transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void NavigationController::SetNavigationView(bool flag) { gameObject().setActive(flag); }

void NavigationController::update() {
    const engine::GameObject* hero = player.get();
    if (!hero) return;
    const glm::vec3 at = hero->transform().position();
    transform().setPosition(at);
    const glm::vec3 towards = currentTargetPos - at;
    // Standing on the goal there is no direction to turn to: keep the last one.
    if (glm::dot(towards, towards) < 1e-8f) return;
    const glm::quat goal = engine::lookRotation(glm::normalize(towards));
    // The turn covers a share of the remaining angle: at 60 frames per second 20 / 60 is a third,
    // so 90 degrees become 60, then 40.
    transform().setRotation(engine::slerpRotation(transform().rotation(), goal, rotationSpeed * engine().time().deltaTime()));
}
