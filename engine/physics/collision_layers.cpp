#include "engine/physics/collision_layers.h"

namespace engine {

namespace {
bool validLayer(int layer) { return layer >= 0 && layer < kLayerCount; }
}  // namespace

CollisionLayers::CollisionLayers() { reset(); }

void CollisionLayers::reset() {
    for (auto& n : names_) n.clear();
    names_[0] = "Default";
    meets_.fill(kAllLayers);
}

void CollisionLayers::setName(int layer, std::string name) {
    if (validLayer(layer)) names_[static_cast<std::size_t>(layer)] = std::move(name);
}

const std::string& CollisionLayers::name(int layer) const {
    static const std::string none;
    return validLayer(layer) ? names_[static_cast<std::size_t>(layer)] : none;
}

int CollisionLayers::indexOf(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (names_[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

LayerMask CollisionLayers::maskOf(std::initializer_list<std::string_view> names) const {
    LayerMask mask = 0;
    for (auto n : names) mask |= layerBit(indexOf(n));
    return mask;
}

void CollisionLayers::setMeet(int a, int b, bool meet) {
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
