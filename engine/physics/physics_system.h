#pragma once
// The bridge between the scene and the physics world: places colliders and
// bodies from their transforms before each fixed step, steps the world,
// writes the bodies back, then calls onTriggerEnter / onTriggerExit /
// onCollisionEnter on every component of both objects (and of the object
// carrying the body, when that is another one). Components that are disabled
// get the calls too, so they can react by enabling themselves; a contact
// whose collider stopped taking part during the calls of the same step is not
// reported any more.
//
// Each step reads the pose of a collider only when its transform changed
// since it was last placed (world poses are cached by the transforms, so
// that read is one cached lookup, whatever the depth).
//
// Query results point at live components and are for use within the call;
// keep a Handle if one must outlive it.
#include <optional>
#include <vector>

#include "engine/frame_system.h"
#include "engine/handle.h"
#include "engine/physics/physics_world.h"

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

class PhysicsSystem : public FrameSystem {
public:
    // The system of the current Engine, or nullptr.
    static PhysicsSystem* current();

    PhysicsWorld& world() { return world_; }
    void setLayersMeet(int a, int b, bool meet) { world_.setLayersMeet(a, b, meet); }

    void overlapSphere(glm::vec3 center, float radius, LayerMask mask, std::vector<Collider*>& out,
                       QueryTriggers triggers = QueryTriggers::Include);
    std::optional<RaycastHit> rayCast(const Ray& ray, float maxDistance, LayerMask mask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Include);

    void attached(Engine& engine) override;
    void detached(Engine& engine) override;
    void fixedStep(float dt) override;

    // Bridge plumbing, used by Collider and Rigidbody.
    void enableCollider(Collider& collider);
    void disableCollider(Collider& collider);
    void syncCollider(Collider& collider);
    Collider* colliderOf(ColliderId id) const;
    void enableBody(Rigidbody& body);
    void disableBody(Rigidbody& body);

private:
    void placeBodies();
    void placeColliders();
    void writeBackBodies();
    void deliver(const ContactEvent& event);

    Engine* engine_ = nullptr;
    PhysicsWorld world_;
    std::vector<ComponentId> colliderComponents_;  // by collider slot
    // What each collider slot was last placed from: its transform's world
    // version and its object's ancestry version (which moves on when a body
    // comes or goes above it, or a parent changes). A collider whose
    // transform and ancestry did not change since is not read again; the
    // body it rides on is kept too, found again only when its ancestry changed.
    struct Placed {
        std::uint64_t worldVersion = 0;
        std::uint64_t ancestryVersion = 0;
        ComponentId body;
        bool valid = false;
    };
    std::vector<Placed> placed_;
    // Layers are copied into the world only after some object's layer changed.
    std::uint64_t layersPlaced_ = ~std::uint64_t{0};
    std::vector<ComponentId> bodyComponents_;      // by body slot
    std::vector<ComponentId> receivers_;           // scratch for deliveries
    std::vector<ColliderId> queryScratch_;
};

}  // namespace engine
