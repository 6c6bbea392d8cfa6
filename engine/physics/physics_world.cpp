/*
 * Keeps the collider records of the physics world and resolves ids to them. Slots are reused, so
 * an id counts only while its generation matches its slot, and a stale id turns a setter into a
 * no-op and a getter into a default value. Setters do not search for contacts: they record the new
 * value and put the slot on the dirty list, which the next step works from. World shapes and
 * bounds are recomputed only when asked for after a change.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/free_slots.h"

namespace engine {

PhysicsWorld::PhysicsWorld() = default;

// The grid bookkeeping has to be emptied together with the slots, since it stores plain slot
// indices. A shift of 64 matches an empty bucket table.
void PhysicsWorld::clear() {
    colliders_.clear();
    freeColliders_.clear();
    liveColliders_ = 0;
    bodies_.clear();
    freeBodies_.clear();
    hot_.clear();
    dirty_.clear();
    attachedColliders_ = 0;
    changed_.clear();
    slotCells_.clear();
    buckets_.clear();
    hugeSlots_.clear();
    gridEntries_ = 0;
    gridSlotsByLayer_.fill(0);
    gridLayers_ = 0;
    bucketShift_ = 64;
    fresh_.clear();
    contacts_.clear();
    found_.clear();
    events_.clear();
    layers_.reset();
    gravity_ = glm::vec3(0.0f, -9.81f, 0.0f);
}

// The none id (generation 0) finds nothing, because live slots start at generation 1. The pointer
// leads into the vector, so do not keep it across createCollider, which may grow the storage.
PhysicsWorld::ColliderSlot* PhysicsWorld::find(ColliderId id) {
    if (id.index >= colliders_.size()) return nullptr;
    ColliderSlot& c = colliders_[id.index];
    return (c.alive && c.generation == id.generation) ? &c : nullptr;
}

const PhysicsWorld::ColliderSlot* PhysicsWorld::find(ColliderId id) const {
    return const_cast<PhysicsWorld*>(this)->find(id);
}

PhysicsWorld::BodySlot* PhysicsWorld::find(BodyId id) {
    if (id.index >= bodies_.size()) return nullptr;
    BodySlot& b = bodies_[id.index];
    return (b.alive && b.generation == id.generation) ? &b : nullptr;
}

const PhysicsWorld::BodySlot* PhysicsWorld::find(BodyId id) const {
    return const_cast<PhysicsWorld*>(this)->find(id);
}

ColliderId PhysicsWorld::createCollider(ObjectId owner, const ColliderDesc& desc) {
    const std::uint32_t index = takeFreeSlot(colliders_, freeColliders_);
    ColliderSlot& c = colliders_[index];
    // Read before the slot is reset and raised by one: a slot last used at generation 3 returns as
    // 4, so ids holding 3 stop matching.
    const std::uint32_t generation = c.generation + 1;
    c = ColliderSlot{};
    c.generation = generation;
    c.alive = true;
    c.owner = owner;
    c.shape = desc.shape;
    c.pose = desc.pose;
    c.isTrigger = desc.isTrigger;
    c.layer = desc.layer;
    c.enabled = desc.enabled;
    c.objectActive = desc.objectActive;
    refresh(c);
    // hot_ is indexed by collider slot, so it must grow along with colliders_.
    if (hot_.size() < colliders_.size()) hot_.resize(colliders_.size());
    markDirty(c);
    ++liveColliders_;
    return {index, generation};
}

// The slot may be handed out again right away, so its contacts, hot entry and grid entry all go
// now instead of at the next step.
void PhysicsWorld::destroyCollider(ColliderId id) {
    ColliderSlot* c = find(id);
    if (!c) return;
    dropContactsSilently(id);
    if (!c->body.isNone()) --attachedColliders_;
    c->alive = false;
    // The index may still be listed in dirty_. Clearing the flag lets a successor in this slot
    // list itself again, at the price of a repeated entry.
    c->dirty = false;
    hot_[id.index] = HotSlot{};
    gridRemove(id.index);
    freeColliders_.push_back(id.index);
    --liveColliders_;
}

bool PhysicsWorld::isAlive(ColliderId id) const { return find(id) != nullptr; }

ObjectId PhysicsWorld::owner(ColliderId id) const {
    const ColliderSlot* c = find(id);
    return c ? c->owner : ObjectId{};
}

void PhysicsWorld::dropContactsSilently(ColliderId id) {
    std::erase_if(contacts_, [id](const Contact& k) { return k.a == id || k.b == id; });
}

void PhysicsWorld::setEnabled(ColliderId id, bool enabled) {
    ColliderSlot* c = find(id);
    if (!c || c->enabled == enabled) return;
    c->enabled = enabled;
    // Only switching off drops contacts. Marking the slot dirty happens both ways, so that the
    // next step examines it again.
    if (!enabled) dropContactsSilently(id);
    markDirty(*c);
}

bool PhysicsWorld::isEnabled(ColliderId id) const {
    const ColliderSlot* c = find(id);
    return c && c->enabled;
}

void PhysicsWorld::setObjectActive(ColliderId id, bool active) {
    ColliderSlot* c = find(id);
    if (!c || c->objectActive == active) return;
    c->objectActive = active;
    if (!active) dropContactsSilently(id);
    markDirty(*c);
}

bool PhysicsWorld::isObjectActive(ColliderId id) const {
    const ColliderSlot* c = find(id);
    return c && c->objectActive;
}

void PhysicsWorld::setTrigger(ColliderId id, bool isTrigger) {
    ColliderSlot* c = find(id);
    if (!c || c->isTrigger == isTrigger) return;
    // Existing contacts stay in the list, but the trigger flag is part of a contact's key, so the
    // same pair no longer compares equal once its kind changes.
    c->isTrigger = isTrigger;
    markDirty(*c);
}

bool PhysicsWorld::isTrigger(ColliderId id) const {
    const ColliderSlot* c = find(id);
    return c && c->isTrigger;
}

void PhysicsWorld::setLayer(ColliderId id, int layer) {
    ColliderSlot* c = find(id);
    if (!c || c->layer == layer) return;
    c->layer = layer;
    markDirty(*c);
}

int PhysicsWorld::layer(ColliderId id) const {
    const ColliderSlot* c = find(id);
    return c ? c->layer : 0;
}

void PhysicsWorld::setShape(ColliderId id, const LocalShape& shape) {
    ColliderSlot* c = find(id);
    if (!c) return;
    // Unlike setRadius and setCenter, this marks the collider dirty even when the shape is the
    // same.
    c->shape = shape;
    markDirty(*c);
}

LocalShape PhysicsWorld::shape(ColliderId id) const {
    const ColliderSlot* c = find(id);
    return c ? c->shape : LocalShape{};
}

void PhysicsWorld::setRadius(ColliderId id, float radius) {
    ColliderSlot* c = find(id);
    if (!c || c->shape.radius == radius) return;
    c->shape.radius = radius;
    markDirty(*c);
}

void PhysicsWorld::setCenter(ColliderId id, glm::vec3 center) {
    ColliderSlot* c = find(id);
    if (!c || c->shape.center == center) return;
    c->shape.center = center;
    markDirty(*c);
}

void PhysicsWorld::setPose(ColliderId id, const Pose& pose) {
    ColliderSlot* c = find(id);
    // The comparison is exact, so the smallest float difference counts as a move.
    if (!c || c->pose == pose) return;
    c->pose = pose;
    markDirty(*c);
}

Pose PhysicsWorld::pose(ColliderId id) const {
    const ColliderSlot* c = find(id);
    return c ? c->pose : Pose{};
}

void PhysicsWorld::refresh(ColliderSlot& c) {
    c.world = makeWorldShape(c.shape, c.pose);
    c.bounds = boundsOf(c.world);
    // Only the bounds become current here. The dirty flag stays set, so a query between steps does
    // not hide the change from the next step.
    c.boundsStale = false;
}

WorldShape PhysicsWorld::worldShape(ColliderId id) {
    ColliderSlot* c = find(id);
    if (!c) return {};
    if (c->boundsStale) refresh(*c);
    return c->world;
}

Aabb PhysicsWorld::worldBounds(ColliderId id) {
    ColliderSlot* c = find(id);
    if (!c) return {};
    if (c->boundsStale) refresh(*c);
    return c->bounds;
}

void PhysicsWorld::setLayers(const CollisionLayers& layers) {
    layers_ = layers;
    // A new table can alter any pair, so every live collider is marked, which makes the next step
    // cost as much as the whole world.
    for (auto& c : colliders_)
        if (c.alive) markDirty(c);
}

void PhysicsWorld::setLayersMeet(int a, int b, bool meet) {
    if (layers_.meet(a, b) == meet) return;
    layers_.setMeet(a, b, meet);
    for (auto& c : colliders_)
        if (c.alive) markDirty(c);
}

}  // namespace engine
