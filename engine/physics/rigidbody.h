#pragma once
// A body moved by its velocity each physics step (gravity optional, spin from
// angular impulses); no collision response. The object's transform is read
// before each step (so game code may place it) and written after it.
// Colliders on the object and its children ride on the body.
#include "engine/component.h"
#include "engine/physics/physics_world.h"

namespace engine {

class PhysicsSystem;

class Rigidbody : public ComponentOf<Rigidbody> {
public:
    Rigidbody() = default;
    // A copy is a new body with the same authored settings and velocities.
    Rigidbody(const Rigidbody& other) : ComponentOf(other), settings_(other.liveSettings()) {}

    glm::vec3 velocity() const { return liveSettings().velocity; }
    void setVelocity(glm::vec3 velocity);
    glm::vec3 angularVelocity() const { return liveSettings().angularVelocity; }
    void setAngularVelocity(glm::vec3 angularVelocity);
    bool useGravity() const { return liveSettings().useGravity; }
    void setUseGravity(bool useGravity);
    bool isKinematic() const { return liveSettings().isKinematic; }
    void setKinematic(bool isKinematic);
    float mass() const { return liveSettings().mass; }
    void setMass(float mass);
    void setDrag(float drag);
    void setAngularDrag(float angularDrag);
    // velocity += impulse / mass
    void addImpulse(glm::vec3 impulse);
    // angular velocity += impulse / inertia (radians per second, world axes)
    void addTorqueImpulse(glm::vec3 impulse);

    BodyId physicsId() const { return id_; }

    // Authored: "useGravity", "isKinematic", "mass".
    static void describeFields(ComponentFields<Rigidbody>& fields) {
        fields.property<bool>("useGravity", [](const Rigidbody& b) { return b.useGravity(); },
                              [](Rigidbody& b, bool g) { b.setUseGravity(g); })
            .property<bool>("isKinematic", [](const Rigidbody& b) { return b.isKinematic(); },
                            [](Rigidbody& b, bool k) { b.setKinematic(k); })
            .property<float>("mass", [](const Rigidbody& b) { return b.mass(); }, [](Rigidbody& b, float m) { b.setMass(m); });
    }

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsSystem;
    PhysicsSystem* system() const;
    BodyDesc liveSettings() const;
    void store(const BodyDesc& state);
    BodyDesc settings_;  // the body's state while it does not exist
    BodyId id_;
};

}  // namespace engine
