#pragma once
// The pose of a GameObject, embedded in it. Local values are stored; world
// values are composed through the parent chain and cached. Every change of
// a local value (or of the parent) marks the object and all its descendants
// stale; the next world read recomputes the chain from the nearest fresh
// ancestor. Invariant: a stale transform has only stale descendants, so
// marking stops at one already stale and repeated sets cost nothing. Reads
// refresh a mutable cache: transforms are used from the main thread only.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/rotation.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;

    const glm::vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const glm::vec3& p) { localPosition_ = p; markWorldStale(); }
    const glm::quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& q) { localRotation_ = glm::normalize(q); markWorldStale(); }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& s) { localScale_ = s; markWorldStale(); }
    glm::vec3 localEulerAngles() const { return toEulerDegrees(localRotation_); }
    void setLocalEulerAngles(const glm::vec3& d) { setLocalRotation(eulerDegrees(d)); }

    glm::vec3 position() const { return glm::vec3(world().matrix[3]); }
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const { return world().rotation; }
    void setRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const { return toEulerDegrees(rotation()); }
    void setEulerAngles(const glm::vec3& d) { setRotation(eulerDegrees(d)); }
    // World scale, approximate under rotated non-uniform parents.
    glm::vec3 lossyScale() const { return world().scale; }
    void setPositionAndRotation(const glm::vec3& p, const glm::quat& q) { setPosition(p); setRotation(q); }

    glm::vec3 forward() const { return rotation() * kForward; }
    glm::vec3 up() const { return rotation() * kUp; }
    glm::vec3 right() const { return rotation() * kRight; }
    void setForward(const glm::vec3& f) { setRotation(lookRotation(f, kUp)); }

    glm::mat4 localMatrix() const;
    const glm::mat4& localToWorldMatrix() const { return world().matrix; }
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 transformPoint(const glm::vec3& p) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 transformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 inverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

    // In world space (translate/rotate "self" variants take local axes).
    void translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }
    void translateLocal(const glm::vec3& localAxesDelta) { translate(rotation() * localAxesDelta); }
    void rotateLocal(const glm::quat& q) { setLocalRotation(localRotation_ * q); }
    void rotateWorld(const glm::quat& q) { setRotation(q * rotation()); }
    void lookAt(const glm::vec3& worldTarget, const glm::vec3& up = kUp);

    // Children in sibling order (shortcuts to the GameObject's).
    std::size_t childCount() const;
    Transform* child(std::size_t index) const;
    // "a/b/c": a child path by names; nullptr when absent.
    Transform* find(std::string_view path) const;

    // Moves on whenever the world pose may have changed since it was last
    // read (a set, a parent's set, a new parent), so a reader that noted it
    // can skip a pose that is as it was.
    std::uint64_t worldVersion() const { return worldVersion_; }

private:
    friend class GameObject;
    struct World {
        glm::mat4 matrix{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    const World& world() const {
        if (worldStale_) refreshWorld();
        return world_;
    }
    void refreshWorld() const;
    void markWorldStale();

    GameObject* owner_;  // the object this transform is part of; same lifetime
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable World world_;
    mutable bool worldStale_ = true;
    std::uint64_t worldVersion_ = 0;
};

}  // namespace engine
