#pragma once
// Plain value types shared by the physics world, its queries and its events.
#include <compare>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object_id.h"

namespace engine {

// A collider slot plus the generation it had when created; a destroyed
// collider's id never names whatever later reuses the slot.
struct ColliderId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 = none
    constexpr bool isNone() const { return generation == 0; }
    constexpr explicit operator bool() const { return generation != 0; }
    constexpr auto operator<=>(const ColliderId&) const = default;
};

struct BodyId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 = none
    constexpr bool isNone() const { return generation == 0; }
    constexpr explicit operator bool() const { return generation != 0; }
    constexpr auto operator<=>(const BodyId&) const = default;
};

enum class ColliderShape : std::int32_t { Sphere, Box, Capsule };

// The collider's own geometry in its object's local space. Unused fields of
// the other shapes are ignored. A capsule's height is its full length along
// `axis` (0 = x, 1 = y, 2 = z) including both caps.
struct LocalShape {
    ColliderShape kind = ColliderShape::Sphere;
    glm::vec3 center{0.0f};
    float radius = 0.5f;          // sphere, capsule
    glm::vec3 size{1.0f};         // box: full edge lengths
    float height = 2.0f;          // capsule
    int axis = 1;                 // capsule

    static LocalShape sphere(glm::vec3 center, float radius);
    static LocalShape box(glm::vec3 center, glm::vec3 size);
    static LocalShape capsule(glm::vec3 center, float radius, float height, int axis = 1);
};

// The owning object's world transform, as the caller last set it.
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    bool operator==(const Pose&) const = default;
};

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    bool overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
};

constexpr int kLayerCount = 32;
using LayerMask = std::uint32_t;
constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
constexpr LayerMask layerBit(int layer) {
    return (layer >= 0 && layer < kLayerCount) ? (LayerMask{1} << layer) : LayerMask{0};
}
constexpr bool layerInMask(int layer, LayerMask mask) { return (layerBit(layer) & mask) != 0; }

// Whether a query sees trigger colliders. Pointer drags on pads need them,
// blast queries usually do not.
enum class QueryTriggers : std::int32_t { Include, Ignore };

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // need not be normalised
};

struct RayHit {
    ColliderId collider;
    ObjectId owner;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

enum class ContactEventKind : std::int32_t { TriggerEnter, TriggerExit, CollisionEnter };

// One side of a contact change: every contact yields one event for each of its
// two colliders, `self` first for the lower collider slot.
struct ContactEvent {
    ContactEventKind kind = ContactEventKind::TriggerEnter;
    ColliderId self;
    ColliderId other;
    ObjectId selfOwner;
    ObjectId otherOwner;
    int otherLayer = 0;
};

}  // namespace engine
