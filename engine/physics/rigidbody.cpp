/*
 * Gives a scene component access to its body in the physics world. Every change copies the full
 * BodyDesc, edits one field and stores it back, so the setters work the same whether or not the
 * body exists. While the body is alive the world's state is the one read and written; otherwise
 * settings_ is.
 */
#include "engine/physics/rigidbody.h"

#include "engine/engine.h"
#include "engine/physics/physics_system.h"

namespace engine {

PhysicsSystem* Rigidbody::system() const { return engine().findSystem<PhysicsSystem>(); }

BodyDesc Rigidbody::liveSettings() const {
    if (id_)
        if (PhysicsSystem* s = system())
            if (s->world().isAlive(id_)) return s->world().bodyState(id_);
    // Reached when there is no id, no physics system, or the body has died.
    return settings_;
}

void Rigidbody::store(const BodyDesc& state) {
    if (id_)
        if (PhysicsSystem* s = system())
            if (s->world().isAlive(id_)) {
                // settings_ is left untouched here, so it can lag behind the live body.
                s->world().setBodyState(id_, state);
                return;
            }
    settings_ = state;
}

void Rigidbody::setVelocity(glm::vec3 velocity) {
    BodyDesc s = liveSettings();
    s.velocity = velocity;
    store(s);
}

void Rigidbody::setAngularVelocity(glm::vec3 angularVelocity) {
    BodyDesc s = liveSettings();
    s.angularVelocity = angularVelocity;
    store(s);
}

void Rigidbody::setUseGravity(bool useGravity) {
    BodyDesc s = liveSettings();
    s.useGravity = useGravity;
    store(s);
}

void Rigidbody::setKinematic(bool isKinematic) {
    BodyDesc s = liveSettings();
    s.isKinematic = isKinematic;
    store(s);
}

void Rigidbody::setMass(float mass) {
    BodyDesc s = liveSettings();
    s.mass = mass;
    store(s);
}

void Rigidbody::setDrag(float drag) {
    BodyDesc s = liveSettings();
    s.drag = drag;
    store(s);
}

void Rigidbody::setAngularDrag(float angularDrag) {
    BodyDesc s = liveSettings();
    s.angularDrag = angularDrag;
    store(s);
}

void Rigidbody::addImpulse(glm::vec3 impulse) {
    BodyDesc s = liveSettings();
    // An impulse of 6 on a mass of 2 adds 3 to the velocity. A mass of zero or less skips the
    // division and leaves the velocity alone.
    if (s.mass > 0.0f) s.velocity += impulse / s.mass;
    store(s);
}

void Rigidbody::addTorqueImpulse(glm::vec3 impulse) {
    BodyDesc s = liveSettings();
    if (s.inertia > 0.0f) s.angularVelocity += impulse / s.inertia;
    store(s);
}

void Rigidbody::onEnable() {
    if (PhysicsSystem* s = system()) s->enableBody(*this);
}

void Rigidbody::onDisable() {
    if (PhysicsSystem* s = system()) s->disableBody(*this);
}

}  // namespace engine
