#pragma once
// Collider components: the scene-side face of a physics collider. The shape
// lives in the object's local space; the physics system places it from the
// object's transform before every step. A collider takes part while it is
// enabled and its object is active; disabling, deactivating or destroying it
// ends its contacts without exit calls.
#include <optional>

#include "engine/component.h"
#include "engine/physics/physics_types.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
public:
    Collider() = default;
    // A copy is a new collider with the same authored shape.
    Collider(const Collider& other) : Component(other), shape_(other.shape_), isTrigger_(other.isTrigger_) {}

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool isTrigger);
    glm::vec3 center() const { return shape_.center; }
    void setCenter(glm::vec3 center);
    const LocalShape& shape() const { return shape_; }

    // World-space bounds and closest point, from the current transform.
    Aabb bounds();
    glm::vec3 closestPoint(glm::vec3 point);
    // The body this collider rides on: a Rigidbody on its object or a parent.
    Rigidbody* attachedRigidbody() const;
    // Empty while the collider takes no part.
    ColliderId physicsId() const { return id_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    explicit Collider(const LocalShape& shape) : shape_(shape) {}
    void changeShape(const LocalShape& shape);

private:
    friend class PhysicsSystem;
    PhysicsSystem* system() const;
    LocalShape shape_;
    bool isTrigger_ = false;
    ColliderId id_;
};

class SphereCollider : public ComponentOf<SphereCollider, Collider> {
public:
    SphereCollider() : ComponentOf(LocalShape::sphere({0, 0, 0}, 0.5f)) {}
    explicit SphereCollider(float radius, glm::vec3 center = glm::vec3(0.0f))
        : ComponentOf(LocalShape::sphere(center, radius)) {}
    float radius() const { return shape().radius; }
    void setRadius(float radius);

    // Authored: "radius", "center", "isTrigger".
    static void describeFields(ComponentFields<SphereCollider>& fields) {
        using Self = SphereCollider;
        fields.property<float>("radius", [](const Self& c) { return c.radius(); }, [](Self& c, float r) { c.setRadius(r); })
            .property<glm::vec3>("center", [](const Self& c) { return c.center(); }, [](Self& c, glm::vec3 p) { c.setCenter(p); })
            .property<bool>("isTrigger", [](const Self& c) { return c.isTrigger(); }, [](Self& c, bool t) { c.setTrigger(t); });
    }
};

class BoxCollider : public ComponentOf<BoxCollider, Collider> {
public:
    BoxCollider() : ComponentOf(LocalShape::box({0, 0, 0}, {1, 1, 1})) {}
    explicit BoxCollider(glm::vec3 size, glm::vec3 center = glm::vec3(0.0f))
        : ComponentOf(LocalShape::box(center, size)) {}
    glm::vec3 size() const { return shape().size; }
    void setSize(glm::vec3 size);

    // Authored: "size", "center", "isTrigger".
    static void describeFields(ComponentFields<BoxCollider>& fields) {
        using Self = BoxCollider;
        fields.property<glm::vec3>("size", [](const Self& c) { return c.size(); }, [](Self& c, glm::vec3 s) { c.setSize(s); })
            .property<glm::vec3>("center", [](const Self& c) { return c.center(); }, [](Self& c, glm::vec3 p) { c.setCenter(p); })
            .property<bool>("isTrigger", [](const Self& c) { return c.isTrigger(); }, [](Self& c, bool t) { c.setTrigger(t); });
    }
};

class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider> {
public:
    CapsuleCollider() : ComponentOf(LocalShape::capsule({0, 0, 0}, 0.5f, 2.0f, 1)) {}
    CapsuleCollider(float radius, float height, int direction = 1, glm::vec3 center = glm::vec3(0.0f))
        : ComponentOf(LocalShape::capsule(center, radius, height, direction)) {}
    float radius() const { return shape().radius; }
    void setRadius(float radius);
    float height() const { return shape().height; }
    void setHeight(float height);
    int direction() const { return shape().axis; }  // 0 = x, 1 = y, 2 = z
    void setDirection(int axis);

    // Authored: "radius", "height", "direction", "center", "isTrigger".
    static void describeFields(ComponentFields<CapsuleCollider>& fields) {
        using Self = CapsuleCollider;
        fields.property<float>("radius", [](const Self& c) { return c.radius(); }, [](Self& c, float r) { c.setRadius(r); })
            .property<float>("height", [](const Self& c) { return c.height(); }, [](Self& c, float h) { c.setHeight(h); })
            .property<std::int32_t>("direction", [](const Self& c) { return c.direction(); },
                                    [](Self& c, std::int32_t a) { c.setDirection(a); })
            .property<glm::vec3>("center", [](const Self& c) { return c.center(); }, [](Self& c, glm::vec3 p) { c.setCenter(p); })
            .property<bool>("isTrigger", [](const Self& c) { return c.isTrigger(); }, [](Self& c, bool t) { c.setTrigger(t); });
    }
};

}  // namespace engine
