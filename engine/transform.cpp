/*
 * Converts between the stored local pose and the cached world pose. World setters solve for a
 * local value against the parent's current pose, then mark the subtree stale; refreshWorld()
 * composes the other way at the next world read. Parents and children are reached through the
 * owning GameObjects.
 */
#include "engine/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::setPosition(const glm::vec3& world) {
    const Transform* p = parent();
    localPosition_ = p ? p->inverseTransformPoint(world) : world;
    markWorldStale();
}

void Transform::setRotation(const glm::quat& world) {
    const Transform* p = parent();
    // Undoes the parent's rotation first: with the parent at 90 degrees about y and 120 wanted in
    // the world, the local value is 30.
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
    markWorldStale();
}

void Transform::refreshWorld() const {
    // Same composition as before the cache: matrix through the chain,
    // rotation as the normalised product, scale as the product of scales.
    if (const Transform* p = parent()) {
        // Recurses upward through stale ancestors, so the parent's pose is fresh before it is
        // used.
        const World& up = p->world();
        world_.matrix = up.matrix * localMatrix();
        world_.rotation = glm::normalize(up.rotation * localRotation_);
        world_.scale = up.scale * localScale_;
    } else {
        world_.matrix = localMatrix();
        world_.rotation = localRotation_;
        world_.scale = localScale_;
    }
    worldStale_ = false;
}

void Transform::markWorldStale() {
    if (worldStale_) return;  // its descendants are stale already
    worldStale_ = true;
    // Counts only the change from fresh to stale: two sets with no world read between them move it
    // once.
    ++worldVersion_;
    for (ObjectId id : owner_->children_)
        if (GameObject* c = owner_->engine().object(id)) c->transform_.markWorldStale();
}

glm::mat4 Transform::localMatrix() const {
    // Scale acts first, then rotation, then translation: with scale 2 and position x = 5, an
    // unrotated local x = 1 lands at 7.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::vec3 Transform::transformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

void Transform::lookAt(const glm::vec3& worldTarget, const glm::vec3& up) {
    glm::vec3 d = worldTarget - position();
    // A target this close gives no usable direction, so the rotation stays as it is.
    if (glm::length(d) > 1e-6f) setRotation(lookRotation(d, up));
}

std::size_t Transform::childCount() const { return owner_->childCount(); }

Transform* Transform::child(std::size_t index) const {
    GameObject* c = owner_->child(index);
    return c ? &c->transform() : nullptr;
}

Transform* Transform::find(std::string_view path) const {
    GameObject* c = owner_->find(path);
    return c ? &c->transform() : nullptr;
}

}  // namespace engine
