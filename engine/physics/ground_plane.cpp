/*
 * Sets the world's ground height on enable and clears it on disable; PhysicsSystem::attached picks
 * up a plane enabled before it.
 */
#include "engine/physics/ground_plane.h"

#include "engine/engine.h"
#include "engine/physics/physics_system.h"

namespace engine {

void GroundPlane::onEnable() {
    if (PhysicsSystem* s = engine().findSystem<PhysicsSystem>()) s->world().setGroundHeight(height);
}

void GroundPlane::onDisable() {
    if (PhysicsSystem* s = engine().findSystem<PhysicsSystem>()) s->world().setGroundHeight(std::nullopt);
}

}  // namespace engine
