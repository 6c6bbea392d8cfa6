#include <algorithm>

#include "engine/physics/physics_world.h"

namespace engine {

const std::vector<ContactEvent>& PhysicsWorld::step(float dt) {
    events_.clear();
    integrateBodies(dt);
    followBodies();
    for (auto& c : colliders_)
        if (c.alive && c.boundsStale) refresh(c);
    sortSweepOrder();
    findContacts();
    emitEvents();
    contacts_.swap(found_);
    for (auto& c : colliders_) c.dirty = false;
    return events_;
}

// The order is kept from step to step, so with coherent motion the insertion
// sort does close to linear work.
void PhysicsWorld::sortSweepOrder() {
    for (std::size_t i = 1; i < sweepOrder_.size(); ++i) {
        const std::uint32_t moving = sweepOrder_[i];
        const float key = colliders_[moving].bounds.min.x;
        std::size_t j = i;
        while (j > 0 && colliders_[sweepOrder_[j - 1]].bounds.min.x > key) {
            sweepOrder_[j] = sweepOrder_[j - 1];
            --j;
        }
        sweepOrder_[j] = moving;
    }
}

bool PhysicsWorld::pairMayMeet(const ColliderSlot& a, const ColliderSlot& b) const {
    if (!a.owner.isNone() && a.owner == b.owner) return false;
    if (!a.body.isNone() && a.body == b.body) return false;
    if (!layers_.meet(a.layer, b.layer)) return false;
    if (!a.isTrigger && !b.isTrigger && a.body.isNone() && b.body.isNone()) return false;
    return true;
}

bool PhysicsWorld::hadContact(const Contact& c) const {
    return std::binary_search(contacts_.begin(), contacts_.end(), c);
}

void PhysicsWorld::findContacts() {
    found_.clear();
    const std::size_t n = sweepOrder_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t ia = sweepOrder_[i];
        const ColliderSlot& a = colliders_[ia];
        if (!takesPart(a)) continue;
        const float reach = a.bounds.max.x;
        for (std::size_t j = i + 1; j < n; ++j) {
            const std::uint32_t ib = sweepOrder_[j];
            const ColliderSlot& b = colliders_[ib];
            if (b.bounds.min.x > reach) break;
            if (!takesPart(b) || !a.bounds.overlaps(b.bounds) || !pairMayMeet(a, b)) continue;
            Contact contact;
            contact.a = idOf(std::min(ia, ib));
            contact.b = idOf(std::max(ia, ib));
            contact.trigger = a.isTrigger || b.isTrigger;
            // Two colliders that did not change since the last step keep
            // whatever contact state they had.
            const bool touching = (!a.dirty && !b.dirty) ? hadContact(contact) : shapesOverlap(a.world, b.world);
            if (touching) found_.push_back(contact);
        }
    }
    std::sort(found_.begin(), found_.end());
}

void PhysicsWorld::emitEvents() {
    auto emitBoth = [this](const Contact& c, ContactEventKind kind) {
        const ColliderSlot& a = colliders_[c.a.index];
        const ColliderSlot& b = colliders_[c.b.index];
        events_.push_back({kind, c.a, c.b, a.owner, b.owner, b.layer});
        events_.push_back({kind, c.b, c.a, b.owner, a.owner, a.layer});
    };
    for (const Contact& old : contacts_)
        if (old.trigger && !std::binary_search(found_.begin(), found_.end(), old))
            emitBoth(old, ContactEventKind::TriggerExit);
    for (const Contact& now : found_)
        if (!hadContact(now))
            emitBoth(now, now.trigger ? ContactEventKind::TriggerEnter : ContactEventKind::CollisionEnter);
}

}  // namespace engine
