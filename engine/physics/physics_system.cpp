/*
 * Connects Collider and Rigidbody components to the physics world. Enabling one creates its world
 * slot, and tables indexed by that slot lead back to the component by id. fixedStep copies
 * transforms into the world, steps it, writes moved bodies back and then delivers the contact
 * events. Queries also place the colliders first, so they follow transform changes made between
 * steps. A component's id_ is set only while it has a slot, which makes repeated enable and
 * disable calls harmless.
 */
#include "engine/physics/physics_system.h"

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/ground_plane.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {
Pose poseOf(const Transform& t) { return {t.position(), t.rotation(), t.lossyScale()}; }

// Grows the table when the world hands out a slot past its end: writing index 5 into a table of 3
// makes its size 6, with default entries in the gap.
template <class T> void putAt(std::vector<T>& v, std::uint32_t index, T value) {
    if (v.size() <= index) v.resize(index + 1);
    v[index] = value;
}
}  // namespace

PhysicsSystem* PhysicsSystem::current() {
    Engine* e = Engine::current();
    return e ? e->findSystem<PhysicsSystem>() : nullptr;
}

void PhysicsSystem::attached(Engine& engine) {
    engine_ = &engine;
    // Bodies first, so the colliders riding on them attach at once.
    std::vector<Rigidbody*> bodies;
    engine.findAllActive(bodies);
    for (Rigidbody* b : bodies)
        if (b->isActiveAndEnabled()) enableBody(*b);
    std::vector<Collider*> colliders;
    engine.findAllActive(colliders);
    for (Collider* c : colliders)
        if (c->isActiveAndEnabled()) enableCollider(*c);
    if (GroundPlane* ground = engine.findFirstActive<GroundPlane>(); ground && ground->isActiveAndEnabled())
        world_.setGroundHeight(ground->height);
}

void PhysicsSystem::detached(Engine&) {
    // The component ids must be cleared while engine_ and the tables still stand, since both loops
    // look components up through them. Otherwise a later enable would see an old id_ and return
    // early.
    for (std::uint32_t i = 0; i < colliderComponents_.size(); ++i)
        if (Collider* c = colliderOf(ColliderId{i, 0}); c) c->id_ = {};
    for (const ComponentId id : bodyComponents_)
        if (Component* c = engine_ ? engine_->component(id) : nullptr; c) static_cast<Rigidbody*>(c)->id_ = {};
    colliderComponents_.clear();
    placed_.clear();
    bodyComponents_.clear();
    world_.clear();
    engine_ = nullptr;
}

Collider* PhysicsSystem::colliderOf(ColliderId id) const {
    if (!engine_ || id.index >= colliderComponents_.size()) return nullptr;
    Component* c = engine_->component(colliderComponents_[id.index]);
    if (!c) return nullptr;
    auto* collider = static_cast<Collider*>(c);
    // A zero generation asks for whatever collider holds the slot.
    if (id.generation != 0 && collider->id_ != id) return nullptr;
    return collider;
}

void PhysicsSystem::enableCollider(Collider& collider) {
    if (collider.id_) return;
    ColliderDesc d;
    d.shape = collider.shape_;
    d.isTrigger = collider.isTrigger_;
    d.layer = collider.gameObject().layer();
    d.pose = poseOf(collider.transform());
    collider.id_ = world_.createCollider(collider.gameObject().id(), d);
    putAt(colliderComponents_, collider.id_.index, collider.id());
    // Replaces the record of the slot's former collider, whose versions placeColliders would
    // otherwise compare with this one's.
    putAt(placed_, collider.id_.index, Placed{});
}

// Ending a collider's part removes it from the world: its contacts end
// silently, and a later enable starts from no contacts.
void PhysicsSystem::disableCollider(Collider& collider) {
    if (!collider.id_) return;
    world_.destroyCollider(collider.id_);
    colliderComponents_[collider.id_.index] = ComponentId{};
    collider.id_ = {};
}


void PhysicsSystem::syncCollider(Collider& collider) {
    if (!collider.id_) return;
    // Only shape and trigger flag are sent here; layer and pose go through placeColliders.
    world_.setShape(collider.id_, collider.shape_);
    world_.setTrigger(collider.id_, collider.isTrigger_);
}

void PhysicsSystem::enableBody(Rigidbody& body) {
    if (body.id_) return;
    // The stored settings supply everything but the pose, which comes from the transform.
    BodyDesc d = body.settings_;
    d.pose.position = body.transform().position();
    d.pose.rotation = body.transform().rotation();
    body.id_ = world_.createBody(body.gameObject().id(), d);
    putAt(bodyComponents_, body.id_.index, body.id());
    body.gameObject().markAncestryChanged();  // colliders under it ride on it from now on
}

void PhysicsSystem::disableBody(Rigidbody& body) {
    if (!body.id_) return;
    // Must precede destroyBody, after which bodyState would give a default. Saving the live state
    // lets a later enable resume with the same velocities.
    body.settings_ = world_.bodyState(body.id_);
    world_.destroyBody(body.id_);
    bodyComponents_[body.id_.index] = ComponentId{};
    body.id_ = {};
    // The changed ancestry version makes placeColliders look up the attached body again for the
    // colliders below.
    body.gameObject().markAncestryChanged();
}

void PhysicsSystem::placeBodies() {
    for (const ComponentId id : bodyComponents_) {
        Component* c = engine_->component(id);
        if (!c) continue;
        auto& body = static_cast<Rigidbody&>(*c);
        // The transform is the authority before a step, so moves made by game code become the
        // body's starting pose.
        if (body.id_) world_.setBodyPose(body.id_, body.transform().position(), body.transform().rotation());
    }
}

void PhysicsSystem::placeColliders() {
    // One version covers the layers of all objects, so a change sends every placed collider's
    // layer again, even if its transform did not move.
    const bool layersChanged = layersPlaced_ != engine_->layerVersion();
    layersPlaced_ = engine_->layerVersion();
    for (std::size_t slot = 0; slot < colliderComponents_.size(); ++slot) {
        Component* c = engine_->component(colliderComponents_[slot]);
        if (!c) continue;
        auto& collider = static_cast<Collider&>(*c);
        if (!collider.id_) continue;
        const GameObject& object = collider.gameObject();
        if (layersChanged) world_.setLayer(collider.id_, object.layer());
        const Transform& t = object.transform();
        Placed& last = placed_[slot];
        const bool sameAncestry = last.valid && last.ancestryVersion == object.ancestryVersion();
        // Nothing moved and no ancestor changed, so the world's pose and attachment still hold.
        if (sameAncestry && last.worldVersion == t.worldVersion()) continue;
        const Pose pose = poseOf(t);  // refreshes the cache: the version read next is the one placed
        Rigidbody* body = nullptr;
        if (sameAncestry) {
            // With the ancestry unchanged the body found last time is still the right one; looking
            // it up by id avoids a new search and copes with null.
            body = last.body ? static_cast<Rigidbody*>(engine_->component(last.body)) : nullptr;
        } else {
            body = collider.attachedRigidbody();
        }
        last = Placed{t.worldVersion(), object.ancestryVersion(), body ? body->id() : ComponentId{}, true};
        world_.setPose(collider.id_, pose);
        if (body && body->id_) {
            // The offset is stored in the body's own space. For a body at (0, 2, 0) turned 90
            // degrees about y, a collider at (1, 2, 0) gets the offset (0, 0, 1), which
            // followBodies turns back into (1, 0, 0).
            const glm::quat inverse = glm::inverse(world_.bodyRotation(body->id_));
            world_.attachToBody(collider.id_, body->id_, inverse * (pose.position - world_.bodyPosition(body->id_)),
                                inverse * pose.rotation);
        } else {
            world_.detachFromBody(collider.id_);
        }
    }
}

void PhysicsSystem::writeBackBodies() {
    for (const ComponentId id : bodyComponents_) {
        Component* c = engine_->component(id);
        if (!c) continue;
        auto& body = static_cast<Rigidbody&>(*c);
        if (!body.id_) continue;
        // Only a body that moved: writing an unchanged pose would mark its
        // whole subtree stale and have every collider on it read again.
        const glm::vec3 p = world_.bodyPosition(body.id_);
        const glm::quat q = world_.bodyRotation(body.id_);
        Transform& t = body.transform();
        if (t.position() != p) t.setPosition(p);
        if (t.rotation() != q) t.setRotation(q);
    }
}

void PhysicsSystem::fixedStep(float dt) {
    if (!engine_) return;
    placeBodies();
    placeColliders();
    // This refers to the world's own list, which the next step clears.
    const std::vector<ContactEvent>& events = world_.step(dt);
    // Done before the callbacks, so they see transforms from after the step.
    writeBackBodies();
    // Callbacks may create or end colliders but never step the world, so the
    // event list stays put while it is walked.
    for (std::size_t i = 0; i < events.size(); ++i) deliver(events[i]);
}

void PhysicsSystem::deliver(const ContactEvent& event) {
    Collider* self = colliderOf(event.self);
    Collider* other = colliderOf(event.other);
    if (!self || !other) return;  // ended during this step's calls: silent
    // Receivers are copied as ids because a callback may add or remove components while the list
    // is walked.
    receivers_.clear();
    for (const auto& c : self->gameObject().components()) receivers_.push_back(c->id());
    // A body on another object hears of its colliders' contacts too; the object check keeps
    // components from being called twice when both share one.
    if (Rigidbody* body = self->attachedRigidbody(); body && &body->gameObject() != &self->gameObject())
        for (const auto& c : body->gameObject().components()) receivers_.push_back(c->id());
    for (const ComponentId id : receivers_) {
        Component* receiver = engine_->component(id);
        // Re-resolve both sides each call: an earlier receiver may end them.
        if (!receiver || !colliderOf(event.self) || !colliderOf(event.other)) continue;
        switch (event.kind) {
            case ContactEventKind::TriggerEnter: receiver->onTriggerEnter(*other); break;
            case ContactEventKind::TriggerExit: receiver->onTriggerExit(*other); break;
            case ContactEventKind::CollisionEnter: receiver->onCollisionEnter(*other); break;
        }
    }
}

void PhysicsSystem::overlapSphere(glm::vec3 center, float radius, LayerMask mask, std::vector<Collider*>& out,
                                  QueryTriggers triggers) {
    out.clear();
    if (!engine_) return;
    placeColliders();  // the query sees the transforms as they are now
    world_.overlapSphere(center, radius, mask, queryScratch_, triggers);
    for (const ColliderId id : queryScratch_)
        if (Collider* c = colliderOf(id)) out.push_back(c);
}

std::optional<RaycastHit> PhysicsSystem::rayCast(const Ray& ray, float maxDistance, LayerMask mask,
                                                 QueryTriggers triggers) {
    if (!engine_) return std::nullopt;
    // Places colliders moved since the last step, so the ray meets them where they are now.
    placeColliders();
    const auto hit = world_.rayCast(ray, maxDistance, mask, triggers);
    if (!hit) return std::nullopt;
    Collider* c = colliderOf(hit->collider);
    if (!c) return std::nullopt;
    return RaycastHit{c, hit->point, hit->normal, hit->distance};
}

}  // namespace engine
