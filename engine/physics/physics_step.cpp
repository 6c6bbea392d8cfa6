#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/physics/physics_world.h"

namespace engine {

const std::vector<ContactEvent>& PhysicsWorld::step(float dt) {
    events_.clear();
    integrateBodies(dt);
    landBodies();
    followBodies();
    gatherChanges();
    gridUpdate();
    findContacts();
    emitEvents();
    contacts_.swap(found_);
    for (const std::uint32_t slot : dirty_) {
        colliders_[slot].dirty = false;
        hot_[slot].dirty = false;
    }
    dirty_.clear();
    keepHeadroom();
    return events_;
}

// Buffers grow ahead of need, so a world whose contact count wanders a little
// around its working size does not allocate step after step.
void PhysicsWorld::keepHeadroom() {
    auto roomy = [](auto& v, std::size_t need) {
        if (v.capacity() < need + need / 2) v.reserve(2 * need);
    };
    const std::size_t contacts = contacts_.size();
    roomy(contacts_, contacts);
    roomy(found_, contacts);
    roomy(fresh_, contacts);
    roomy(events_, events_.size());
}

// Only the slots marked since the last step are looked at: a settled world
// costs nothing per collider.
void PhysicsWorld::gatherChanges() {
    std::sort(dirty_.begin(), dirty_.end());
    dirty_.erase(std::unique(dirty_.begin(), dirty_.end()), dirty_.end());
    std::erase_if(dirty_, [this](std::uint32_t slot) { return !colliders_[slot].alive; });
    for (const std::uint32_t slot : dirty_) {
        ColliderSlot& c = colliders_[slot];
        if (c.boundsStale) refresh(c);
        hot_[slot] = HotSlot{c.bounds, slot, takesPart(c), true};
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
// Branch-free: the candidate loops test many boxes that mostly miss.
inline bool overlapX(const Aabb& a, const Aabb& b) { return (a.min.x <= b.max.x) & (b.min.x <= a.max.x); }
inline bool overlapYZ(const Aabb& a, const Aabb& b) {
    return (a.min.y <= b.max.y) & (b.min.y <= a.max.y) & (a.min.z <= b.max.z) & (b.min.z <= a.max.z);
}
}  // namespace

void PhysicsWorld::testPair(const HotSlot& ea, const HotSlot& eb) {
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
        if (!hot_[k.a.index].dirty && !hot_[k.b.index].dirty) found_.push_back(k);

    changed_.clear();
    for (const std::uint32_t slot : dirty_)
        if (hot_[slot].takesPart) changed_.push_back(slot);

    fresh_.clear();
    for (const std::uint32_t c : changed_) {
        const HotSlot& hc = hot_[c];
        const CellRange& rc = slotCells_[c];
        // A pair of two changed colliders is left to the lower slot.
        auto consider = [&](std::uint32_t k) {
            const HotSlot& hk = hot_[k];
            if (k == c || (hk.dirty && k < c)) return;
            if (overlapX(hc.bounds, hk.bounds) && overlapYZ(hc.bounds, hk.bounds)) testPair(hc, hk);
        };
        if (rc.huge) {
            for (std::uint32_t k = 0; k < hot_.size(); ++k)
                if (hot_[k].takesPart) consider(k);
            continue;
        }
        // Only the buckets of the layers this collider meets.
        for (LayerMask layers = layers_.meetMask(colliders_[c].layer) & gridLayers_; layers; layers &= layers - 1) {
            const int layer = std::countr_zero(layers);
            const LayerMask bit = layerBit(layer);
            for (int x = rc.x0; x <= rc.x1; ++x)
                for (int z = rc.z0; z <= rc.z1; ++z)
                    for (const GridEntry& e : buckets_[bucketOf(x, z, layer)]) {
                        if (e.layerBit != bit) continue;  // another key sharing the bucket
                        const std::uint32_t k = e.slot;
                        const CellRange& rk = slotCells_[k];
                        // Only in the first cell both cover (which also drops
                        // the other cells that share this bucket).
                        if (x != std::max(rc.x0, rk.x0) || z != std::max(rc.z0, rk.z0) || x > rk.x1 || z > rk.z1)
                            continue;
                        consider(k);
                    }
        }
        for (const std::uint32_t h : hugeSlots_) consider(h);
    }

    // One collider whose cells share a bucket can be met twice.
    std::sort(fresh_.begin(), fresh_.end());
    fresh_.erase(std::unique(fresh_.begin(), fresh_.end()), fresh_.end());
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
