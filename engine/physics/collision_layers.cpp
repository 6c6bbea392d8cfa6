/*
 * Keeps one mask per layer, in which bit b of row a says that layers a and b meet. setMeet writes
 * both rows, so a question gives the same answer whichever layer comes first.
 */
#include "engine/physics/collision_layers.h"

namespace engine {

namespace {
bool validLayer(int layer) { return layer >= 0 && layer < kLayerCount; }
}  // namespace

CollisionLayers::CollisionLayers() { reset(); }

void CollisionLayers::reset() {
    meets_.fill(kAllLayers);
}

void CollisionLayers::setMeet(int a, int b, bool meet) {
    // An out-of-range layer changes nothing here; meet answers false for one and meetMask an empty
    // mask.
    if (!validLayer(a) || !validLayer(b)) return;
    auto& rowA = meets_[static_cast<std::size_t>(a)];
    auto& rowB = meets_[static_cast<std::size_t>(b)];
    if (meet) {
        rowA |= layerBit(b);
        rowB |= layerBit(a);
    } else {
        rowA &= ~layerBit(b);
        rowB &= ~layerBit(a);
    }
}

bool CollisionLayers::meet(int a, int b) const {
    if (!validLayer(a) || !validLayer(b)) return false;
    return layerInMask(b, meets_[static_cast<std::size_t>(a)]);
}

LayerMask CollisionLayers::meetMask(int layer) const {
    return validLayer(layer) ? meets_[static_cast<std::size_t>(layer)] : LayerMask{0};
}

}  // namespace engine
