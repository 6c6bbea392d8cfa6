#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"

namespace engine {

const std::vector<ContactEvent>& PhysicsWorld::step(float dt) {
    events_.clear();
    integrateBodies(dt);
    followBodies();
    // One sequential pass gathers what the broad phase reads per slot into a
    // small dense array, so the later random accesses stay in cache.
    hot_.resize(colliders_.size());
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        ColliderSlot& c = colliders_[i];
        if (!c.alive) continue;
        if (c.boundsStale) refresh(c);
        hot_[i] = SweepEntry{c.bounds, static_cast<std::uint32_t>(i), takesPart(c), c.dirty};
    }
    updateSweep();
    findContacts();
    emitEvents();
    contacts_.swap(found_);
    for (auto& c : colliders_) c.dirty = false;
    return events_;
}

void PhysicsWorld::updateSweep() {
    for (SweepEntry& e : sweep_) e = hot_[e.slot];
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
inline bool overlapX(const Aabb& a, const Aabb& b) { return (a.min.x <= b.max.x) & (b.min.x <= a.max.x); }
inline bool overlapYZ(const Aabb& a, const Aabb& b) {
    return (a.min.y <= b.max.y) & (b.min.y <= a.max.y) & (a.min.z <= b.max.z) & (b.min.z <= a.max.z);
}
}  // namespace

PhysicsWorld::CellRange PhysicsWorld::cellsOf(const Aabb& b) const {
    constexpr float kLimit = 1e6f;  // keeps far-off or broken bounds inside int range
    const float perCell = 1.0f / cellSize_;
    auto cell = [perCell](float v) {
        float c = v * perCell;
        if (!(c > -kLimit)) c = -kLimit;
        if (!(c < kLimit)) c = kLimit;
        const int i = static_cast<int>(c);  // truncates toward zero
        return c < static_cast<float>(i) ? i - 1 : i;
    };
    CellRange r{cell(b.min.x), cell(b.min.z), cell(b.max.x), cell(b.max.z), false};
    constexpr long long kMaxCells = 64;
    r.huge = (static_cast<long long>(r.x1) - r.x0 + 1) * (static_cast<long long>(r.z1) - r.z0 + 1) > kMaxCells;
    return r;
}

std::uint32_t PhysicsWorld::bucketOf(int x, int z) const {
    const std::uint32_t h = (static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(z) * 19349663u);
    return h & bucketMask_;
}

// Counting sort of the changed colliders into hashed ground cells: no
// allocation once the vectors have grown to the busiest step's size.
void PhysicsWorld::buildChangedGrid() {
    changedCells_.resize(changed_.size());
    hugeChanged_.clear();
    std::size_t total = 0;
    for (std::uint32_t i = 0; i < changed_.size(); ++i) {
        const CellRange r = cellsOf(changed_[i].bounds);
        changedCells_[i] = r;
        if (r.huge) hugeChanged_.push_back(i);
        else total += static_cast<std::size_t>(r.x1 - r.x0 + 1) * static_cast<std::size_t>(r.z1 - r.z0 + 1);
    }
    std::uint32_t buckets = 64;
    while (buckets < 2 * total) buckets *= 2;
    bucketMask_ = buckets - 1;
    bucketStart_.assign(buckets + 1, 0);
    bucketItems_.resize(total);
    auto forEachCell = [this](std::uint32_t i, auto&& fn) {
        const CellRange& r = changedCells_[i];
        if (r.huge) return;
        for (int x = r.x0; x <= r.x1; ++x)
            for (int z = r.z0; z <= r.z1; ++z) fn(bucketOf(x, z));
    };
    for (std::uint32_t i = 0; i < changed_.size(); ++i) forEachCell(i, [this](std::uint32_t b) { ++bucketStart_[b + 1]; });
    for (std::uint32_t b = 1; b <= buckets; ++b) bucketStart_[b] += bucketStart_[b - 1];
    // Fill using each bucket's start as its cursor, then shift the starts back.
    for (std::uint32_t i = 0; i < changed_.size(); ++i)
        forEachCell(i, [this, i](std::uint32_t b) { bucketItems_[bucketStart_[b]++] = i; });
    for (std::uint32_t b = buckets; b > 0; --b) bucketStart_[b] = bucketStart_[b - 1];
    bucketStart_[0] = 0;
}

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
        if (!hot_[k.a.index].dirty && !hot_[k.b.index].dirty) found_.push_back(k);

    changed_.clear();
    unchanged_.clear();
    for (const SweepEntry& e : sweep_)
        if (e.takesPart) (e.dirty ? changed_ : unchanged_).push_back(e);

    buildChangedGrid();
    fresh_.clear();
    const SweepEntry* changed = changed_.data();
    const CellRange* changedCells = changedCells_.data();
    const std::uint32_t* items = bucketItems_.data();
    const std::uint32_t* starts = bucketStart_.data();

    // Visits the changed colliders sharing a cell with range r; each pair is
    // taken only in the first cell both cover, and `after` limits changed
    // against changed to one order.
    auto visitGrid = [&](const SweepEntry& e, const CellRange& r, std::size_t after) {
        for (int x = r.x0; x <= r.x1; ++x)
            for (int z = r.z0; z <= r.z1; ++z) {
                const std::uint32_t bucket = bucketOf(x, z);
                for (std::uint32_t i = starts[bucket]; i < starts[bucket + 1]; ++i) {
                    const std::uint32_t k = items[i];
                    // Two cells of one collider may share a bucket; its entries sit together.
                    if (k < after || (i > starts[bucket] && items[i - 1] == k)) continue;
                    const CellRange& o = changedCells[k];
                    // Another cell hashed into the same bucket, or a cell met before.
                    if (x != std::max(r.x0, o.x0) || z != std::max(r.z0, o.z0)) continue;
                    if (x > o.x1 || z > o.z1) continue;
                    if (overlapX(e.bounds, changed[k].bounds) && overlapYZ(e.bounds, changed[k].bounds))
                        testPair(e, changed[k]);
                }
            }
    };
    auto testAgainstAllChanged = [&](const SweepEntry& e, std::size_t from) {
        for (std::size_t k = from; k < changed_.size(); ++k)
            if (overlapX(e.bounds, changed[k].bounds) && overlapYZ(e.bounds, changed[k].bounds)) testPair(e, changed[k]);
    };

    for (std::size_t i = 0; i < changed_.size(); ++i) {
        const CellRange& r = changedCells[i];
        if (r.huge) {
            testAgainstAllChanged(changed[i], i + 1);
            continue;
        }
        visitGrid(changed[i], r, i + 1);
        // Huge ones earlier in the list met this one in their own pass.
        for (const std::uint32_t h : hugeChanged_)
            if (h > i && overlapX(changed[i].bounds, changed[h].bounds) && overlapYZ(changed[i].bounds, changed[h].bounds))
                testPair(changed[i], changed[h]);
    }
    for (const SweepEntry& e : unchanged_) {
        const CellRange r = cellsOf(e.bounds);
        if (r.huge) {
            testAgainstAllChanged(e, 0);
            continue;
        }
        visitGrid(e, r, 0);
        for (const std::uint32_t h : hugeChanged_)
            if (overlapX(e.bounds, changed[h].bounds) && overlapYZ(e.bounds, changed[h].bounds)) testPair(e, changed[h]);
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
