#include <algorithm>

#include "engine/physics/physics_world.h"

namespace engine {

const std::vector<ContactEvent>& PhysicsWorld::step(float dt) {
    events_.clear();
    integrateBodies(dt);
    followBodies();
    for (auto& c : colliders_)
        if (c.alive && c.boundsStale) refresh(c);
    updateSweep();
    findContacts();
    emitEvents();
    contacts_.swap(found_);
    for (auto& c : colliders_) c.dirty = false;
    return events_;
}

void PhysicsWorld::updateSweep() {
    for (SweepEntry& e : sweep_) {
        const ColliderSlot& c = colliders_[e.slot];
        e.bounds = c.bounds;
        e.takesPart = takesPart(c);
        e.dirty = c.dirty;
    }
    for (std::size_t i = 1; i < sweep_.size(); ++i) {
        if (sweep_[i - 1].bounds.min.x <= sweep_[i].bounds.min.x) continue;
        const SweepEntry moving = sweep_[i];
        std::size_t j = i;
        while (j > 0 && sweep_[j - 1].bounds.min.x > moving.bounds.min.x) {
            sweep_[j] = sweep_[j - 1];
            --j;
        }
        sweep_[j] = moving;
    }
}

bool PhysicsWorld::pairMayMeet(const ColliderSlot& a, const ColliderSlot& b) const {
    if (!a.owner.isNone() && a.owner == b.owner) return false;
    if (!a.body.isNone() && a.body == b.body) return false;
    if (!layers_.meet(a.layer, b.layer)) return false;
    if (!a.isTrigger && !b.isTrigger && a.body.isNone() && b.body.isNone()) return false;
    return true;
}

namespace {
// Branch-free so the sweep's inner loops do not stall on mispredictions; the
// x overlap is already known.
inline bool overlapYZ(const Aabb& a, const Aabb& b) {
    return (a.min.y <= b.max.y) & (b.min.y <= a.max.y) & (a.min.z <= b.max.z) & (b.min.z <= a.max.z);
}
}  // namespace

void PhysicsWorld::testPair(const SweepEntry& ea, const SweepEntry& eb) {
    const std::uint32_t slotA = ea.slot, slotB = eb.slot;
    const ColliderSlot& a = colliders_[slotA];
    const ColliderSlot& b = colliders_[slotB];
    if (!pairMayMeet(a, b) || !shapesOverlap(a.world, b.world)) return;
    Contact contact;
    contact.a = idOf(std::min(slotA, slotB));
    contact.b = idOf(std::max(slotA, slotB));
    contact.trigger = a.isTrigger || b.isTrigger;
    fresh_.push_back(contact);
}

void PhysicsWorld::findContacts() {
    // Two colliders that did not change since the last step keep whatever
    // contact they had; only pairs with a changed side are tested again.
    found_.clear();
    for (const Contact& k : contacts_)
        if (!colliders_[k.a.index].dirty && !colliders_[k.b.index].dirty) found_.push_back(k);

    changed_.clear();
    unchanged_.clear();
    for (const SweepEntry& e : sweep_)
        if (e.takesPart) (e.dirty ? changed_ : unchanged_).push_back(e);

    fresh_.clear();
    // Changed against changed: a plain sweep.
    for (std::size_t i = 0; i < changed_.size(); ++i)
        for (std::size_t j = i + 1; j < changed_.size() && changed_[j].bounds.min.x <= changed_[i].bounds.max.x; ++j)
            if (overlapYZ(changed_[i].bounds, changed_[j].bounds)) testPair(changed_[i], changed_[j]);
    // Changed against unchanged: walk both lists in min.x order; whichever
    // entry starts first scans the other list over its own extent, so each
    // pair that overlaps along x is met exactly once.
    std::size_t u = 0, c = 0;
    while (u < unchanged_.size() && c < changed_.size()) {
        if (unchanged_[u].bounds.min.x <= changed_[c].bounds.min.x) {
            const SweepEntry& e = unchanged_[u++];
            for (std::size_t k = c; k < changed_.size() && changed_[k].bounds.min.x <= e.bounds.max.x; ++k)
                if (overlapYZ(e.bounds, changed_[k].bounds)) testPair(e, changed_[k]);
        } else {
            const SweepEntry& e = changed_[c++];
            for (std::size_t k = u; k < unchanged_.size() && unchanged_[k].bounds.min.x <= e.bounds.max.x; ++k)
                if (overlapYZ(e.bounds, unchanged_[k].bounds)) testPair(e, unchanged_[k]);
        }
    }

    std::sort(fresh_.begin(), fresh_.end());
    if (fresh_.empty()) return;
    // Merge in place from the back; found_ has room once resized.
    const std::size_t carried = found_.size();
    found_.resize(carried + fresh_.size());
    std::size_t out = found_.size(), left = carried, right = fresh_.size();
    while (right > 0) {
        if (left > 0 && fresh_[right - 1] < found_[left - 1]) found_[--out] = found_[--left];
        else found_[--out] = fresh_[--right];
    }
}

void PhysicsWorld::emitEvents() {
    auto emitBoth = [this](const Contact& c, ContactEventKind kind) {
        const ColliderSlot& a = colliders_[c.a.index];
        const ColliderSlot& b = colliders_[c.b.index];
        events_.push_back({kind, c.a, c.b, a.owner, b.owner, b.layer});
        events_.push_back({kind, c.b, c.a, b.owner, a.owner, a.layer});
    };
    // Both lists are sorted: walk them side by side, exits first.
    for (std::size_t o = 0, f = 0; o < contacts_.size();) {
        if (f < found_.size() && found_[f] < contacts_[o]) ++f;
        else if (f < found_.size() && found_[f] == contacts_[o]) ++o, ++f;
        else {
            if (contacts_[o].trigger) emitBoth(contacts_[o], ContactEventKind::TriggerExit);
            ++o;
        }
    }
    for (std::size_t o = 0, f = 0; f < found_.size();) {
        if (o < contacts_.size() && contacts_[o] < found_[f]) ++o;
        else if (o < contacts_.size() && contacts_[o] == found_[f]) ++o, ++f;
        else {
            const Contact& now = found_[f++];
            emitBoth(now, now.trigger ? ContactEventKind::TriggerEnter : ContactEventKind::CollisionEnter);
        }
    }
}

}  // namespace engine
