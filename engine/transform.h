#pragma once
// The pose of a GameObject, embedded in it. Local values are stored; world
// values are composed through the parent chain on demand (no cache to go
// stale when a parent moves).
#include <cstddef>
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
    void setLocalPosition(const glm::vec3& p) { localPosition_ = p; }
    const glm::quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& q) { localRotation_ = glm::normalize(q); }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& s) { localScale_ = s; }
    glm::vec3 localEulerAngles() const { return toEulerDegrees(localRotation_); }
    void setLocalEulerAngles(const glm::vec3& d) { setLocalRotation(eulerDegrees(d)); }

    glm::vec3 position() const;
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void setRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const { return toEulerDegrees(rotation()); }
    void setEulerAngles(const glm::vec3& d) { setRotation(eulerDegrees(d)); }
    // World scale, approximate under rotated non-uniform parents.
    glm::vec3 lossyScale() const;
    void setPositionAndRotation(const glm::vec3& p, const glm::quat& q) { setPosition(p); setRotation(q); }

    glm::vec3 forward() const { return rotation() * kForward; }
    glm::vec3 up() const { return rotation() * kUp; }
    glm::vec3 right() const { return rotation() * kRight; }
    void setForward(const glm::vec3& f) { setRotation(lookRotation(f, kUp)); }

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorldMatrix() const;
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

private:
    GameObject* owner_;  // the object this transform is part of; same lifetime
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

}  // namespace engine
