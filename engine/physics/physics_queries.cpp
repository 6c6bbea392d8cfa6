/*
 * Answers sphere, ray and closest-point questions by scanning the collider slots directly, without
 * the grid, so they do not depend on a step having filed the colliders. Stale bounds are refreshed
 * on the way, just before a shape is tested.
 */
#include <cmath>

#include "engine/physics/physics_world.h"

namespace engine {

void PhysicsWorld::overlapSphere(glm::vec3 center, float radius, LayerMask mask, std::vector<ColliderId>& out,
                                 QueryTriggers triggers) {
    out.clear();
    const Aabb query{center - glm::vec3(radius), center + glm::vec3(radius)};
    for (std::uint32_t i = 0; i < colliders_.size(); ++i) {
        ColliderSlot& c = colliders_[i];
        if (!takesPart(c) || !layerInMask(c.layer, mask)) continue;
        if (c.isTrigger && triggers == QueryTriggers::Ignore) continue;
        if (c.boundsStale) refresh(c);
        // The box test cheaply drops far colliders before the exact shape test.
        if (!c.bounds.overlaps(query)) continue;
        if (sphereOverlaps(c.world, center, radius)) out.push_back(idOf(i));
    }
}

std::optional<RayHit> PhysicsWorld::rayCast(const Ray& ray, float maxDistance, LayerMask mask,
                                            QueryTriggers triggers) {
    const float len = glm::length(ray.direction);
    // Written as a negation so that a NaN length is refused along with zero.
    if (!(len > 0.0f)) return std::nullopt;
    const glm::vec3 dir = ray.direction / len;
    std::optional<RayHit> best;
    for (std::uint32_t i = 0; i < colliders_.size(); ++i) {
        ColliderSlot& c = colliders_[i];
        if (!takesPart(c) || !layerInMask(c.layer, mask)) continue;
        if (c.isTrigger && triggers == QueryTriggers::Ignore) continue;
        if (c.boundsStale) refresh(c);
        // The reach shrinks to the nearest hit so far: after a hit at 4, a maximum of 10 becomes
        // 4. An equal distance does not replace it, so the lower slot wins a tie.
        const float limit = best ? best->distance : maxDistance;
        const auto entry = rayEnter(c.world, ray.origin, dir, limit);
        if (!entry || (best && entry->distance >= best->distance)) continue;
        best = RayHit{idOf(i), c.owner, ray.origin + dir * entry->distance, entry->normal, entry->distance};
    }
    return best;
}

glm::vec3 PhysicsWorld::closestPoint(ColliderId id, glm::vec3 p) {
    ColliderSlot* c = find(id);
    if (!c) return p;
    if (c->boundsStale) refresh(*c);
    return closestPointOn(c->world, p);
}

}  // namespace engine
