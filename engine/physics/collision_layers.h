#pragma once
// The authored layer table: up to 32 named layers and the symmetric matrix of
// which layers meet at all. Every pair meets until the data says otherwise.
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/physics/physics_types.h"

namespace engine {

class CollisionLayers {
public:
    CollisionLayers();

    void setName(int layer, std::string name);
    const std::string& name(int layer) const;
    // -1 when no layer has that name.
    int indexOf(std::string_view name) const;
    // Unknown names contribute nothing.
    LayerMask maskOf(std::initializer_list<std::string_view> names) const;

    void setMeet(int a, int b, bool meet);
    bool meet(int a, int b) const;
    LayerMask meetMask(int layer) const;

    void reset();

private:
    std::array<std::string, kLayerCount> names_;
    std::array<LayerMask, kLayerCount> meets_{};
};

}  // namespace engine
