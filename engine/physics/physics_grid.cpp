// The broad phase's ground grid: which cells each collider covers, kept up to
// date for the colliders that changed.
#include <algorithm>

#include "engine/physics/physics_world.h"

namespace engine {

namespace {
constexpr std::size_t kInitialBuckets = 1024;
constexpr long long kMaxCells = 64;  // more and the collider goes to the side list
}  // namespace

void PhysicsWorld::setCellSize(float size) {
    cellSize_ = size > 0.01f ? size : 0.01f;
    // Forget every registration; the next step files everything anew.
    buckets_.clear();
    hugeSlots_.clear();
    slotCells_.assign(slotCells_.size(), CellRange{});
    gridEntries_ = 0;
    gridSlotsByLayer_.fill(0);
    gridLayers_ = 0;
    for (auto& c : colliders_)
        if (c.alive) markDirty(c);
}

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
    CellRange r;
    r.x0 = cell(b.min.x);
    r.z0 = cell(b.min.z);
    r.x1 = cell(b.max.x);
    r.z1 = cell(b.max.z);
    r.huge = (static_cast<long long>(r.x1) - r.x0 + 1) * (static_cast<long long>(r.z1) - r.z0 + 1) > kMaxCells;
    r.registered = true;
    return r;
}

PhysicsWorld::CellRange PhysicsWorld::registrationOf(const ColliderSlot& c, const Aabb& bounds) const {
    CellRange r = cellsOf(bounds);
    r.layer = c.layer;
    r.staticSolid = !c.isTrigger && c.body.isNone();
    return r;
}

// Multiply-shift hashing: the top bits of the mixed product spread
// neighbouring cells evenly over the table.
std::uint32_t PhysicsWorld::bucketOf(int x, int z, int layer) const {
    const std::uint64_t cell = (std::uint64_t{static_cast<std::uint32_t>(x)} << 32) | static_cast<std::uint32_t>(z);
    const std::uint64_t key = cell + static_cast<std::uint64_t>(layer) * 0xD6E8FEB86659FD93ull;
    return static_cast<std::uint32_t>((key * 0x9E3779B97F4A7C15ull) >> bucketShift_);
}

void PhysicsWorld::countGridLayer(int layer, int delta) {
    if (layer < 0 || layer >= kLayerCount) return;
    std::uint32_t& n = gridSlotsByLayer_[static_cast<std::size_t>(layer)];
    n = static_cast<std::uint32_t>(static_cast<int>(n) + delta);
    if (n) gridLayers_ |= layerBit(layer);
    else gridLayers_ &= ~layerBit(layer);
}

void PhysicsWorld::gridInsert(std::uint32_t slot, const CellRange& cells) {
    if (buckets_.empty()) gridRebuild(kInitialBuckets);
    slotCells_[slot] = cells;
    if (cells.huge) {
        hugeSlots_.push_back(slot);
        return;
    }
    const GridEntry entry{slot, layerBit(cells.layer), cells.staticSolid};
    for (int x = cells.x0; x <= cells.x1; ++x)
        for (int z = cells.z0; z <= cells.z1; ++z) buckets_[bucketOf(x, z, cells.layer)].push_back(entry);
    countGridLayer(cells.layer, +1);
    gridEntries_ += static_cast<std::size_t>(cells.x1 - cells.x0 + 1) * static_cast<std::size_t>(cells.z1 - cells.z0 + 1);
    if (gridEntries_ > 2 * buckets_.size()) gridRebuild(buckets_.size() * 2);
}

void PhysicsWorld::gridRemove(std::uint32_t slot) {
    if (slot >= slotCells_.size() || !slotCells_[slot].registered) return;
    const CellRange cells = slotCells_[slot];
    slotCells_[slot] = CellRange{};
    if (cells.huge) {
        std::erase(hugeSlots_, slot);
        return;
    }
    for (int x = cells.x0; x <= cells.x1; ++x)
        for (int z = cells.z0; z <= cells.z1; ++z) {
            auto& bucket = buckets_[bucketOf(x, z, cells.layer)];
            auto it = std::find_if(bucket.begin(), bucket.end(), [slot](const GridEntry& e) { return e.slot == slot; });
            if (it == bucket.end()) continue;
            *it = bucket.back();
            bucket.pop_back();
        }
    gridEntries_ -= static_cast<std::size_t>(cells.x1 - cells.x0 + 1) * static_cast<std::size_t>(cells.z1 - cells.z0 + 1);
    countGridLayer(cells.layer, -1);
}

// Growing the table allocates; a world that has reached its size does not.
void PhysicsWorld::gridRebuild(std::size_t bucketCount) {
    buckets_.assign(bucketCount, {});
    bucketShift_ = 64;
    for (std::size_t n = bucketCount; n > 1; n >>= 1) --bucketShift_;
    // Room for the usual crowd of a cell, so movers crossing cells do not
    // allocate in a settled world.
    for (auto& b : buckets_) b.reserve(16);
    gridEntries_ = 0;
    for (std::uint32_t slot = 0; slot < slotCells_.size(); ++slot) {
        const CellRange& cells = slotCells_[slot];
        if (!cells.registered || cells.huge) continue;
        const GridEntry entry{slot, layerBit(cells.layer), cells.staticSolid};
        for (int x = cells.x0; x <= cells.x1; ++x)
            for (int z = cells.z0; z <= cells.z1; ++z) buckets_[bucketOf(x, z, cells.layer)].push_back(entry);
        gridEntries_ += static_cast<std::size_t>(cells.x1 - cells.x0 + 1) * static_cast<std::size_t>(cells.z1 - cells.z0 + 1);
    }
}

void PhysicsWorld::gridUpdate() {
    slotCells_.resize(colliders_.size());
    for (const std::uint32_t slot : dirty_) {
        const HotSlot& h = hot_[slot];
        const CellRange wanted = h.takesPart ? registrationOf(colliders_[slot], h.bounds) : CellRange{};
        if (wanted == slotCells_[slot]) continue;
        gridRemove(slot);
        if (wanted.registered) gridInsert(slot, wanted);
    }
}

}  // namespace engine
