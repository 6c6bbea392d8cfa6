/*
 * Stores bodies in reusable slots and moves them through a step. integrateBodies applies gravity,
 * drag and spin and records where each moving body started; landBodies uses that start to stop
 * falling bodies on the level ground or on static solids; followBodies then carries attached
 * colliders to the final poses. They must run in that order, since landing reads collider bounds
 * from before the move. Setters ignore an id that find does not resolve, and getters answer a
 * default. attachedColliders_ lets landing and following skip their collider loops when it is
 * zero.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/free_slots.h"
#include "engine/physics/physics_world.h"

namespace engine {

BodyId PhysicsWorld::createBody(ObjectId owner, const BodyDesc& desc) {
    const std::uint32_t index = takeFreeSlot(bodies_, freeBodies_);
    BodySlot& b = bodies_[index];
    // A reused slot gets a new generation, so ids held for its earlier body differ from the new
    // one.
    b.generation += 1;
    b.alive = true;
    b.owner = owner;
    b.state = desc;
    return {index, b.generation};
}

void PhysicsWorld::destroyBody(BodyId id) {
    BodySlot* b = find(id);
    if (!b) return;
    b->alive = false;
    freeBodies_.push_back(id.index);
    // Colliders outlive their body: they are detached where they stand, and the count is kept in
    // step.
    for (auto& c : colliders_)
        if (c.alive && c.body == id) {
            c.body = BodyId{};
            --attachedColliders_;
            markDirty(c);  // solid pairs may stop qualifying
        }
}

bool PhysicsWorld::isAlive(BodyId id) const { return find(id) != nullptr; }

ObjectId PhysicsWorld::owner(BodyId id) const {
    const BodySlot* b = find(id);
    return b ? b->owner : ObjectId{};
}

void PhysicsWorld::setBodyPose(BodyId id, glm::vec3 position, glm::quat rotation) {
    if (BodySlot* b = find(id)) {
        b->state.pose.position = position;
        b->state.pose.rotation = rotation;
    }
}

glm::vec3 PhysicsWorld::bodyPosition(BodyId id) const {
    const BodySlot* b = find(id);
    return b ? b->state.pose.position : glm::vec3(0.0f);
}

glm::quat PhysicsWorld::bodyRotation(BodyId id) const {
    const BodySlot* b = find(id);
    return b ? b->state.pose.rotation : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void PhysicsWorld::setVelocity(BodyId id, glm::vec3 velocity) {
    if (BodySlot* b = find(id)) b->state.velocity = velocity;
}

glm::vec3 PhysicsWorld::velocity(BodyId id) const {
    const BodySlot* b = find(id);
    return b ? b->state.velocity : glm::vec3(0.0f);
}

void PhysicsWorld::setAngularVelocity(BodyId id, glm::vec3 angularVelocity) {
    if (BodySlot* b = find(id)) b->state.angularVelocity = angularVelocity;
}

glm::vec3 PhysicsWorld::angularVelocity(BodyId id) const {
    const BodySlot* b = find(id);
    return b ? b->state.angularVelocity : glm::vec3(0.0f);
}

void PhysicsWorld::setUseGravity(BodyId id, bool useGravity) {
    if (BodySlot* b = find(id)) b->state.useGravity = useGravity;
}

bool PhysicsWorld::useGravity(BodyId id) const {
    const BodySlot* b = find(id);
    return b && b->state.useGravity;
}

void PhysicsWorld::addImpulse(BodyId id, glm::vec3 impulse) {
    BodySlot* b = find(id);
    // An impulse of 10 on a mass of 2 adds 5 to the velocity; a mass of zero or less ignores it
    // and avoids the division.
    if (b && b->state.mass > 0.0f) b->state.velocity += impulse / b->state.mass;
}

void PhysicsWorld::addAngularImpulse(BodyId id, glm::vec3 angularImpulse) {
    BodySlot* b = find(id);
    if (b && b->state.inertia > 0.0f) b->state.angularVelocity += angularImpulse / b->state.inertia;
}

BodyDesc PhysicsWorld::bodyState(BodyId id) const {
    const BodySlot* b = find(id);
    return b ? b->state : BodyDesc{};
}

void PhysicsWorld::setBodyState(BodyId id, const BodyDesc& state) {
    if (BodySlot* b = find(id)) b->state = state;
}

void PhysicsWorld::attachToBody(ColliderId id, BodyId body, glm::vec3 localPosition, glm::quat localRotation) {
    ColliderSlot* c = find(id);
    if (!c || !find(body)) return;
    // Repeating the same attachment must not mark the collider dirty, or its pairs would be tested
    // again for nothing.
    if (c->body == body && c->bodyOffset == localPosition && c->bodyRotationOffset == localRotation) return;
    // Moving from one body to another leaves the count alone; only a collider that had no body
    // adds to it.
    if (c->body.isNone()) ++attachedColliders_;
    c->body = body;
    c->bodyOffset = localPosition;
    c->bodyRotationOffset = localRotation;
    markDirty(*c);
}

void PhysicsWorld::detachFromBody(ColliderId id) {
    ColliderSlot* c = find(id);
    if (!c || c->body.isNone()) return;
    --attachedColliders_;
    c->body = BodyId{};
    markDirty(*c);
}

BodyId PhysicsWorld::attachedBody(ColliderId id) const {
    const ColliderSlot* c = find(id);
    return c ? c->body : BodyId{};
}

void PhysicsWorld::integrateBodies(float dt) {
    for (auto& slot : bodies_) {
        // Cleared before the skips below, so a dead or kinematic body is not landed on a flag from
        // an earlier step.
        slot.falling = false;
        if (!slot.alive) continue;
        BodyDesc& s = slot.state;
        if (s.isKinematic) continue;
        // Velocity changes before position, so the move uses the new speed: from rest, with
        // gravity -10 and dt 0.02, it becomes -0.2 and the body drops 0.004.
        if (s.useGravity) s.velocity += gravity_ * dt;
        // Drag 2 over dt 0.1 keeps 0.8 of the velocity. The clamp at zero stops a large drag * dt
        // from reversing the motion.
        if (s.drag > 0.0f) s.velocity *= std::max(0.0f, 1.0f - s.drag * dt);
        slot.stepStart = s.pose.position;
        s.pose.position += s.velocity * dt;
        slot.falling = s.velocity.y < 0.0f;

        if (s.angularDrag > 0.0f) s.angularVelocity *= std::max(0.0f, 1.0f - s.angularDrag * dt);
        const float spin = glm::length(s.angularVelocity);
        if (spin > s.maxAngularSpeed && spin > 0.0f) s.angularVelocity *= s.maxAngularSpeed / spin;
        // spin was measured before the cap, so it is limited again here: spin 20 with a maximum of
        // 10 and dt 0.1 turns the body by 1 radian.
        const float angle = std::min(spin, s.maxAngularSpeed) * dt;
        if (angle > 0.0f) {
            // The positive angle guarantees a nonzero length to divide by. The turn multiplies
            // from the left, so the axis is in world space, and normalizing keeps rounding from
            // building up.
            const glm::quat turn = glm::angleAxis(angle, s.angularVelocity / glm::length(s.angularVelocity));
            s.pose.rotation = glm::normalize(turn * s.pose.rotation);
        }
    }
}

void PhysicsWorld::landBodies() {
    bool anyFalling = false;
    for (auto& b : bodies_) {
        b.footOffset = std::numeric_limits<float>::infinity();  // no solid collider seen yet
        anyFalling = anyFalling || (b.alive && b.falling);
    }
    if (!anyFalling) return;
    // The lowest point of each falling body's solid colliders, from their
    // poses at the start of the step (the colliders follow after this).
    if (attachedColliders_ > 0)
        for (auto& c : colliders_) {
            if (!takesPart(c) || c.isTrigger || c.body.isNone()) continue;
            BodySlot* b = find(c.body);
            if (!b || !b->falling) continue;
            if (c.boundsStale) refresh(c);
            // Measured from stepStart because these bounds predate the move: a bottom at 4.5 under
            // a body at 5 gives -0.5.
            b->footOffset = std::min(b->footOffset, c.bounds.min.y - b->stepStart.y);
        }
    constexpr float kAbove = 0.05f;  // a body resting on a surface starts just above it
    for (auto& b : bodies_) {
        if (!b.alive || !b.falling) continue;
        if (std::isinf(b.footOffset)) b.footOffset = 0.0f;  // no solid collider: the body's point
        BodyDesc& s = b.state;
        const float footBefore = b.stepStart.y + b.footOffset;
        const float footAfter = s.pose.position.y + b.footOffset;
        std::optional<float> floor;
        // Nothing belongs under the level floor: a body that starts the step
        // below it (a collider switched on while half in the ground) is lifted
        // onto it too.
        if (groundHeight_) floor = *groundHeight_;
        // The probe runs down from just above the old foot to the new one, at the new x and z.
        // With feet at 1.0 and then 0.8 it starts at 1.05 and reaches 0.25, so a top at 0.9 is hit
        // at distance 0.15.
        const glm::vec3 origin(s.pose.position.x, footBefore + kAbove, s.pose.position.z);
        const float reach = origin.y - footAfter;
        const Aabb column{{origin.x - 1e-3f, footAfter, origin.z - 1e-3f}, {origin.x + 1e-3f, origin.y, origin.z + 1e-3f}};
        // Triggers and colliders attached to bodies are left out of this list, so bodies do not
        // land on each other here.
        staticSolidsNear(column, kAllLayers, groundScratch_);
        for (const ColliderId id : groundScratch_) {
            ColliderSlot* c = find(id);
            if (!c) continue;
            if (const auto hit = rayEnter(c->world, origin, {0.0f, -1.0f, 0.0f}, reach)) {
                const float top = origin.y - hit->distance;
                // The highest surface wins, the level ground included.
                if (!floor || top > *floor) floor = top;
            }
        }
        // The foot is still above the floor, or there is none, so the body keeps falling.
        if (!floor || *floor < footAfter) continue;
        // Puts the foot, not the body's origin, on the floor: floor 0 with offset -0.5 gives y =
        // 0.5.
        s.pose.position.y = *floor - b.footOffset;
        s.velocity.y = 0.0f;  // it may still slide; the body's drag slows that
    }
}

void PhysicsWorld::followBodies() {
    if (attachedColliders_ == 0) return;
    for (auto& c : colliders_) {
        if (!c.alive || c.body.isNone()) continue;
        const BodySlot* b = find(c.body);
        if (!b) continue;
        // Starts from the old pose so that its remaining part, the scale, is kept.
        Pose next = c.pose;
        next.position = b->state.pose.position + b->state.pose.rotation * c.bodyOffset;
        next.rotation = b->state.pose.rotation * c.bodyRotationOffset;
        // A collider on a resting body stays unmarked, which spares it the contact tests.
        if (next == c.pose) continue;
        c.pose = next;
        markDirty(c);
    }
}

}  // namespace engine
