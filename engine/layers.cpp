/*
 * Keeps one shared table of layer names in which the index is the layer number. Lookups,
 * definitions and masks reach it through names(), which builds it on first use. An empty entry
 * marks a free slot, which is why an empty name is refused.
 */
#include "engine/layers.h"

#include <array>

#include "engine/static_reset.h"

namespace engine {
namespace {
std::array<std::string, Layers::kMaxLayers>& names() {
    static std::array<std::string, Layers::kMaxLayers> table = [] {
        std::array<std::string, Layers::kMaxLayers> t;
        t[0] = "Default";
        // The initialiser runs once, so the reset is registered once.
        registerStaticReset([] { Layers::reset(); });
        return t;
    }();
    return table;
}
}  // namespace

int Layers::nameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    auto& t = names();
    for (int i = 0; i < kMaxLayers; ++i) {
        if (t[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

std::string_view Layers::layerToName(int layer) {
    if (layer < 0 || layer >= kMaxLayers) return {};
    return names()[static_cast<std::size_t>(layer)];
}

int Layers::define(std::string_view name) {
    if (name.empty()) return -1;
    if (int known = nameToLayer(name); known >= 0) return known;
    auto& t = names();
    for (int i = 0; i < kMaxLayers; ++i) {
        if (t[static_cast<std::size_t>(i)].empty()) {
            t[static_cast<std::size_t>(i)] = std::string(name);
            return i;
        }
    }
    return -1;
}

std::uint32_t Layers::mask(std::initializer_list<std::string_view> list) {
    std::uint32_t m = 0;
    // An unknown name gives -1, which bit() turns into 0. Layers 0 and 4 together give 1 | 16 =
    // 17.
    for (auto n : list) m |= bit(nameToLayer(n));
    return m;
}

void Layers::reset() {
    auto& t = names();
    // Views from layerToName point into these strings, so they must not be kept across a reset.
    for (auto& n : t) n.clear();
    t[0] = "Default";
}

}  // namespace engine
