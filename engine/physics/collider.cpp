/*
 * Keeps a collider's authored shape and passes changes on to the physics system. The shape setters
 * edit a copy of the whole shape and hand it to changeShape, which stores it and syncs only while
 * the collider has a physics id. Enabling and disabling go through the system too, and each path
 * tolerates its absence.
 */
#include "engine/physics/collider.h"

#include "engine/engine.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_geometry.h"

namespace engine {

namespace {
Pose poseOf(const Transform& t) { return {t.position(), t.rotation(), t.lossyScale()}; }
}  // namespace

PhysicsSystem* Collider::system() const { return engine().findSystem<PhysicsSystem>(); }

void Collider::changeShape(const LocalShape& shape) {
    shape_ = shape;
    if (id_)
        if (PhysicsSystem* s = system()) s->syncCollider(*this);
}

void Collider::setTrigger(bool isTrigger) {
    isTrigger_ = isTrigger;
    if (id_)
        if (PhysicsSystem* s = system()) s->syncCollider(*this);
}

void Collider::setCenter(glm::vec3 center) {
    LocalShape s = shape_;
    s.center = center;
    changeShape(s);
}

// Computed from the transform at the time of the call, so it can differ from where the last
// physics step placed the collider.
Aabb Collider::bounds() { return boundsOf(makeWorldShape(shape_, poseOf(transform()))); }

glm::vec3 Collider::closestPoint(glm::vec3 point) {
    return closestPointOn(makeWorldShape(shape_, poseOf(transform())), point);
}

// Searched anew on each call, so reparenting is picked up without any bookkeeping here.
Rigidbody* Collider::attachedRigidbody() const { return gameObject().getComponentInParent<Rigidbody>(); }

void Collider::onEnable() {
    if (PhysicsSystem* s = system()) s->enableCollider(*this);
}

void Collider::onDisable() {
    if (PhysicsSystem* s = system()) s->disableCollider(*this);
}

void Collider::onDestroy() {
    if (PhysicsSystem* s = system()) s->disableCollider(*this);
}

void SphereCollider::setRadius(float radius) {
    LocalShape s = shape();
    s.radius = radius;
    changeShape(s);
}

void BoxCollider::setSize(glm::vec3 size) {
    LocalShape s = shape();
    s.size = size;
    changeShape(s);
}

void CapsuleCollider::setRadius(float radius) {
    LocalShape s = shape();
    s.radius = radius;
    changeShape(s);
}

void CapsuleCollider::setHeight(float height) {
    LocalShape s = shape();
    s.height = height;
    changeShape(s);
}

void CapsuleCollider::setDirection(int axis) {
    LocalShape s = shape();
    // Out-of-range axes go to the nearest valid one: -1 becomes 0 and 5 becomes 2.
    s.axis = axis < 0 ? 0 : axis > 2 ? 2 : axis;
    changeShape(s);
}

}  // namespace engine
