#pragma once
// A small physics world: colliders owned by scene objects, velocity-integrated
// bodies, a hashed ground-grid broad phase, exact narrow phase, contact events and
// queries. There is no collision response, with one exception: a falling
// body stops on solid ground (below). Otherwise bodies pass through what they
// touch and report it.
//
// Solid ground: a body that moves down in a step comes to rest (its downward
// speed cleared) where the lowest point of its solid colliders meets the top
// of a static solid (not a trigger, riding on no body) it was above at the
// start of the step, or the world's ground plane, which nothing sinks below.
//
// Contact rules, per pair of colliders that are both enabled and whose objects
// are active:
//  * colliders of the same object, or attached to the same body, never meet;
//  * their layers must meet in the layer matrix;
//  * if either is a trigger the pair is a trigger contact (enter and exit);
//  * two solid colliders make a collision contact (enter only) when at least
//    one of them rides on a body — static scenery does not collide with
//    itself.
// Contacts begin and end only in step(). Disabling a collider, deactivating
// its object or destroying it drops its contacts at once and silently; when it
// comes back inside an overlap the next step reports a fresh enter.
#include <array>
#include <optional>
#include <vector>

#include "engine/physics/collision_layers.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/shape_geometry.h"

namespace engine {

struct ColliderDesc {
    LocalShape shape;
    bool isTrigger = false;
    int layer = 0;
    bool enabled = true;
    bool objectActive = true;
    Pose pose;
};

struct BodyDesc {
    Pose pose;  // scale is ignored; colliders keep their own
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};  // radians per second, world axes
    bool useGravity = true;
    // Moved only by whoever places its transform: velocities are kept but
    // neither integrated nor pulled by gravity (a curve flight drives it).
    bool isKinematic = false;
    float mass = 1.0f;
    float inertia = 1.0f;       // scalar: angular impulse / inertia = change of spin
    float drag = 0.0f;          // per second
    float angularDrag = 0.05f;  // per second
    float maxAngularSpeed = 50.0f;
};

class PhysicsWorld {
public:
    PhysicsWorld();

    // --- colliders -------------------------------------------------------
    ColliderId createCollider(ObjectId owner, const ColliderDesc& desc);
    void destroyCollider(ColliderId id);  // silent end of its contacts
    bool isAlive(ColliderId id) const;
    std::size_t colliderCount() const { return liveColliders_; }

    ObjectId owner(ColliderId id) const;
    void setEnabled(ColliderId id, bool enabled);
    bool isEnabled(ColliderId id) const;
    // The owning object's activity in the scene, kept in step by the caller.
    void setObjectActive(ColliderId id, bool active);
    bool isObjectActive(ColliderId id) const;
    void setTrigger(ColliderId id, bool isTrigger);
    bool isTrigger(ColliderId id) const;
    void setLayer(ColliderId id, int layer);
    int layer(ColliderId id) const;
    void setShape(ColliderId id, const LocalShape& shape);
    LocalShape shape(ColliderId id) const;
    void setRadius(ColliderId id, float radius);  // sphere or capsule
    void setCenter(ColliderId id, glm::vec3 center);
    // Setting an unchanged pose costs nothing at the next step.
    void setPose(ColliderId id, const Pose& pose);
    Pose pose(ColliderId id) const;
    WorldShape worldShape(ColliderId id);
    Aabb worldBounds(ColliderId id);

    // Colliders attached to a body follow it: each step their pose becomes the
    // body's pose composed with the local offset (their scale is kept).
    void attachToBody(ColliderId id, BodyId body, glm::vec3 localPosition = glm::vec3(0.0f),
                      glm::quat localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    void detachFromBody(ColliderId id);
    BodyId attachedBody(ColliderId id) const;

    // --- bodies ----------------------------------------------------------
    BodyId createBody(ObjectId owner, const BodyDesc& desc);
    void destroyBody(BodyId id);  // its colliders stay, detached and where they are
    bool isAlive(BodyId id) const;
    ObjectId owner(BodyId id) const;
    void setBodyPose(BodyId id, glm::vec3 position, glm::quat rotation);  // teleport
    glm::vec3 bodyPosition(BodyId id) const;
    glm::quat bodyRotation(BodyId id) const;
    void setVelocity(BodyId id, glm::vec3 velocity);
    glm::vec3 velocity(BodyId id) const;
    void setAngularVelocity(BodyId id, glm::vec3 angularVelocity);
    glm::vec3 angularVelocity(BodyId id) const;
    void setUseGravity(BodyId id, bool useGravity);
    bool useGravity(BodyId id) const;
    void addImpulse(BodyId id, glm::vec3 impulse);                // velocity += impulse / mass
    void addAngularImpulse(BodyId id, glm::vec3 angularImpulse);  // spin += impulse / inertia
    BodyDesc bodyState(BodyId id) const;
    void setBodyState(BodyId id, const BodyDesc& state);

    // --- world -----------------------------------------------------------
    void setGravity(glm::vec3 gravity) { gravity_ = gravity; }
    glm::vec3 gravity() const { return gravity_; }
    // A level floor under everything (none by default): falling bodies stop on it.
    void setGroundHeight(std::optional<float> height) { groundHeight_ = height; }
    std::optional<float> groundHeight() const { return groundHeight_; }
    const CollisionLayers& layers() const { return layers_; }
    // Any change of the table re-examines every pair at the next step.
    void setLayers(const CollisionLayers& layers);
    void setLayersMeet(int a, int b, bool meet);
    // Edge of the broad phase's ground cells; about the size of a building.
    void setCellSize(float size);

    // Integrates bodies, moves attached colliders, finds contacts and returns
    // this step's events: every ended trigger contact (exits) first, then every
    // new contact (enters), each in collider-slot order, both sides of a pair
    // in turn. The reference stays valid until the next step.
    const std::vector<ContactEvent>& step(float dt);
    const std::vector<ContactEvent>& events() const { return events_; }

    // --- queries (see the poses as last set, also between steps) --------
    // Every collider overlapping the sphere whose layer is in the mask, in
    // collider-slot order; fills `out` (cleared first).
    void overlapSphere(glm::vec3 center, float radius, LayerMask mask, std::vector<ColliderId>& out,
                       QueryTriggers triggers = QueryTriggers::Include);
    // Nearest entry; equal distances go to the lower slot.
    std::optional<RayHit> rayCast(const Ray& ray, float maxDistance, LayerMask mask,
                                  QueryTriggers triggers = QueryTriggers::Include);
    // The point of the collider nearest to p (p itself inside it, or when the
    // collider is gone).
    glm::vec3 closestPoint(ColliderId id, glm::vec3 p);
    // The static solids near a box: colliders that take part, are not
    // triggers, ride on no body, have a layer in the mask and whose bounds
    // meet `box`; in slot order, `out` cleared first. Read through the ground
    // grid (plus the colliders changed since the last step), so the cost
    // follows what is near the box, not the size of the world. Character
    // movers slide along these.
    void staticSolidsNear(const Aabb& box, LayerMask mask, std::vector<ColliderId>& out);

    // Contacts alive after the last step, as (lower slot, higher slot), in
    // slot order. Two lists never hold a dead collider at the same time as
    // its slot's successor, so slots alone order and identify a pair.
    struct Contact {
        ColliderId a, b;
        bool trigger = false;
        std::uint64_t key() const {
            return (std::uint64_t{a.index} << 33) | (std::uint64_t{b.index} << 1) | (trigger ? 1u : 0u);
        }
        bool operator<(const Contact& o) const { return key() < o.key(); }
        bool operator==(const Contact& o) const { return key() == o.key(); }
    };
    const std::vector<Contact>& contacts() const { return contacts_; }

    // Forgets every collider, body and contact; the layer table goes back to
    // its defaults.
    void clear();

private:
    struct ColliderSlot {
        std::uint32_t generation = 0;
        bool alive = false;
        ObjectId owner;
        LocalShape shape;
        Pose pose;
        bool isTrigger = false;
        int layer = 0;
        bool enabled = true;
        bool objectActive = true;
        bool dirty = false;  // shape or filters changed since the last step (then listed in dirty_)
        bool boundsStale = true;
        BodyId body;
        glm::vec3 bodyOffset{0.0f};
        glm::quat bodyRotationOffset{1.0f, 0.0f, 0.0f, 0.0f};
        WorldShape world;
        Aabb bounds;
    };
    struct BodySlot {
        std::uint32_t generation = 0;
        bool alive = false;
        ObjectId owner;
        BodyDesc state;
        // This step: where it started, whether it moved down, how far its
        // lowest solid point sits below its position.
        glm::vec3 stepStart{0.0f};
        bool falling = false;
        float footOffset = 0.0f;
    };

    ColliderSlot* find(ColliderId id);
    const ColliderSlot* find(ColliderId id) const;
    BodySlot* find(BodyId id);
    const BodySlot* find(BodyId id) const;
    ColliderId idOf(std::uint32_t index) const { return {index, colliders_[index].generation}; }
    void refresh(ColliderSlot& c);
    void markDirty(ColliderSlot& c) {
        c.boundsStale = true;
        if (c.dirty) return;
        c.dirty = true;
        dirty_.push_back(static_cast<std::uint32_t>(&c - colliders_.data()));
    }
    void dropContactsSilently(ColliderId id);
    void integrateBodies(float dt);
    void landBodies();
    void followBodies();
    void findContacts();
    bool pairMayMeet(const ColliderSlot& a, const ColliderSlot& b) const;
    void emitEvents();

    // What the broad phase reads per slot, gathered into a dense array at the
    // start of each step so its random accesses stay in cache.
    struct HotSlot {
        Aabb bounds;
        std::uint32_t slot = 0;
        bool takesPart = false;
        bool dirty = false;
    };
    void testPair(const HotSlot& a, const HotSlot& b);
    static bool takesPart(const ColliderSlot& c) { return c.alive && c.enabled && c.objectActive; }

    // Broad phase: a persistent hashed grid over the ground (x, z) holding
    // every collider that takes part, updated only for the colliders that
    // changed. Each step only the changed colliders look for partners, so
    // the cost follows the number of changes, not the size of the world.
    // Colliders spanning too many cells sit in a side list and are tested
    // against every changed collider instead.
    // The grid is keyed by cell and layer: a collider looks only in the
    // buckets of the layers it meets, so a crowd on one layer (a thousand
    // units about the payload) costs nothing to the colliders of that layer
    // that do not meet it. Entries carry the layer (buckets of other keys
    // may share a slot of the table) and whether the collider is a static
    // solid.
    struct CellRange {
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // empty by default
        bool huge = false;
        bool registered = false;
        int layer = 0;
        bool staticSolid = false;
        bool operator==(const CellRange&) const = default;
    };
    struct GridEntry {
        std::uint32_t slot = 0;
        LayerMask layerBit = 0;
        bool staticSolid = false;
    };
    CellRange cellsOf(const Aabb& bounds) const;
    CellRange registrationOf(const ColliderSlot& c, const Aabb& bounds) const;
    std::uint32_t bucketOf(int x, int z, int layer) const;
    void gridInsert(std::uint32_t slot, const CellRange& cells);
    void gridRemove(std::uint32_t slot);
    void gridUpdate();
    void gatherChanges();
    void keepHeadroom();
    void gridRebuild(std::size_t bucketCount);

    std::vector<ColliderSlot> colliders_;
    std::vector<std::uint32_t> freeColliders_;
    std::size_t liveColliders_ = 0;
    std::vector<BodySlot> bodies_;
    std::vector<std::uint32_t> freeBodies_;
    std::vector<HotSlot> hot_;  // by slot, updated for the changed slots only
    std::vector<std::uint32_t> dirty_;  // slots marked since the last step (may repeat, may be dead)
    std::size_t attachedColliders_ = 0;  // colliders riding on a body
    std::vector<std::uint32_t> changed_;  // slots that take part and changed, in slot order
    std::vector<CellRange> slotCells_;    // by slot: where the grid holds it
    std::vector<std::vector<GridEntry>> buckets_;
    std::vector<std::uint32_t> hugeSlots_;
    std::size_t gridEntries_ = 0;
    std::array<std::uint32_t, kLayerCount> gridSlotsByLayer_{};  // registered, not huge
    LayerMask gridLayers_ = 0;  // the layers with any of those
    void countGridLayer(int layer, int delta);
    int bucketShift_ = 64;  // 64 - log2(bucket count)
    float cellSize_ = 8.0f;
    std::vector<Contact> contacts_;
    std::vector<Contact> found_;
    std::vector<Contact> fresh_;
    std::vector<ContactEvent> events_;
    CollisionLayers layers_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::optional<float> groundHeight_;
    std::vector<ColliderId> groundScratch_;
};

}  // namespace engine
