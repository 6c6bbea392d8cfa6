#pragma once
// Kinematic character movement: an upright capsule that walks among the
// static solids of a PhysicsWorld. It slides along walls (boxes, spheres,
// capsules at any angle), climbs ledges up to a step height, stays on the
// ground (solid tops and an optional ground plane) and is pushed out of a
// solid that appears around it (a gate closing on it). Triggers, colliders
// riding on bodies and the character's own colliders never block it.
//
// The capsule's feet are at the position: its core runs from
// feet + (0, radius, 0) to feet + (0, height - radius, 0).
#include <vector>

#include "engine/object_id.h"
#include "engine/physics/physics_world.h"

namespace engine {

struct CharacterShape {
    float radius = 0.5f;
    float height = 2.0f;       // full height, caps included
    float stepHeight = 0.3f;   // ledges up to this high are climbed
    float maxSlopeDegrees = 50.0f;  // steeper surfaces are walls
    float skinWidth = 0.005f;  // gap kept to solids so the next move starts free
    LayerMask solidLayers = kAllLayers;
    bool hasGroundPlane = true;
    float groundHeight = 0.0f;  // the plane the feet never sink below
};

struct CharacterMoveResult {
    glm::vec3 position{0.0f};  // feet
    bool grounded = false;
    bool hitWall = false;      // a solid cut the horizontal move short
    glm::vec3 wallNormal{0.0f};  // horizontal normal of the last wall met
};

// Holds the scratch lists of one mover, so a settled mover does not allocate.
class CharacterMotion {
public:
    CharacterMotion() {
        ids_.reserve(32);
        solids_.reserve(32);
    }
    // Moves the capsule at `feet` by `displacement` (world units; its y part
    // is the caller's climb or fall). `self` names the object whose own
    // colliders are ignored.
    CharacterMoveResult move(PhysicsWorld& world, glm::vec3 feet, glm::vec3 displacement, const CharacterShape& shape,
                             ObjectId self = {});

private:
    struct Solid {
        WorldShape shape;
    };
    struct Push {
        glm::vec3 normal{0.0f};
        float depth = 0.0f;
    };
    void gather(PhysicsWorld& world, const Aabb& region, const CharacterShape& shape, ObjectId self);
    // Pushes the capsule out of every solid it overlaps; walkable contacts
    // push along their normal, walls only sideways when `sideways` is set.
    // Returns whether anything walkable held it.
    bool resolve(glm::vec3& feet, const CharacterShape& shape, bool sideways, CharacterMoveResult& result) const;
    bool overlapsAny(glm::vec3 feet, const CharacterShape& shape) const;

    std::vector<ColliderId> ids_;
    std::vector<Solid> solids_;
};

// The deepest overlap of a capsule core (a to b, radius r) with a shape:
// `normal` points from the shape to the capsule; depth <= 0 means apart.
struct CapsuleContact {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float depth = 0.0f;
};
CapsuleContact capsuleContact(glm::vec3 a, glm::vec3 b, float r, const WorldShape& shape);

}  // namespace engine
