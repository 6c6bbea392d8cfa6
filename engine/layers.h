#pragma once
// Physics layers by name. "Default" is 0; the game defines the others (up to
// 32 in all) before anything names them. Masks are bit sets of layers.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int kMaxLayers = 32;
    static constexpr int kDefault = 0;
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

    // -1 for an unknown name.
    static int nameToLayer(std::string_view name);
    // Empty for an unused index.
    static std::string_view layerToName(int layer);
    // Adds the name at the first free index (or returns its index if it is
    // known); -1 when all 32 are taken.
    static int define(std::string_view name);
    // Unknown names add nothing to the mask.
    static std::uint32_t mask(std::initializer_list<std::string_view> names);
    static constexpr std::uint32_t bit(int layer) { return layer >= 0 && layer < kMaxLayers ? (1u << layer) : 0u; }
    // Back to "Default" alone (also done by resetStatics()).
    static void reset();
};

// A set of layers as a field: files write it as a list of layer names
// (["Default", "Water"]), checked against the names defined.
struct LayerSet {
    std::uint32_t bits = 0;
    bool operator==(const LayerSet&) const = default;
};

}  // namespace engine
