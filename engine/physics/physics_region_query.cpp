// The static-solid region query that character movers use.
#include <algorithm>
#include <bit>

#include "engine/physics/physics_world.h"

namespace engine {

void PhysicsWorld::staticSolidsNear(const Aabb& box, LayerMask mask, std::vector<ColliderId>& out) {
    out.clear();
    auto wanted = [&](std::uint32_t slot) {
        ColliderSlot& c = colliders_[slot];
        if (!takesPart(c) || c.isTrigger || !c.body.isNone() || !layerInMask(c.layer, mask)) return false;
        if (c.boundsStale) refresh(c);
        return c.bounds.overlaps(box);
    };
    // Colliders changed since the last step may be filed under old cells (or
    // not yet filed): they are looked at one by one, and skipped in the grid.
    for (const std::uint32_t slot : dirty_)
        if (slot < colliders_.size() && wanted(slot)) out.push_back(idOf(slot));
    const CellRange range = cellsOf(box);
    const bool gridUsable = !buckets_.empty() && !range.huge;
    if (!gridUsable) {
        // No grid yet, or a query wider than the grid pays for: a plain scan.
        for (std::uint32_t slot = 0; slot < colliders_.size(); ++slot)
            if (!colliders_[slot].dirty && wanted(slot)) out.push_back(idOf(slot));
    } else {
        for (LayerMask layers = mask & gridLayers_; layers; layers &= layers - 1) {
            const int layer = std::countr_zero(layers);
            const LayerMask bit = layerBit(layer);
            for (int x = range.x0; x <= range.x1; ++x)
                for (int z = range.z0; z <= range.z1; ++z)
                    for (const GridEntry& e : buckets_[bucketOf(x, z, layer)]) {
                        if (!e.staticSolid || e.layerBit != bit) continue;
                        const std::uint32_t slot = e.slot;
                        const CellRange& cells = slotCells_[slot];
                        // Counted only in the first cell both cover (a bucket
                        // may also hold other cells that hash alike).
                        if (x != std::max(range.x0, cells.x0) || z != std::max(range.z0, cells.z0) ||
                            x > cells.x1 || z > cells.z1)
                            continue;
                        if (!colliders_[slot].dirty && wanted(slot)) out.push_back(idOf(slot));
                    }
        }
        for (const std::uint32_t slot : hugeSlots_)
            if (!colliders_[slot].dirty && wanted(slot)) out.push_back(idOf(slot));
    }
    // Slot order, whatever order the grid held them in; a dirty slot may be
    // listed more than once.
    std::sort(out.begin(), out.end(), [](ColliderId a, ColliderId b) { return a.index < b.index; });
    out.erase(std::unique(out.begin(), out.end(), [](ColliderId a, ColliderId b) { return a.index == b.index; }),
              out.end());
}

}  // namespace engine
