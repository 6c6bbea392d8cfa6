#pragma once
// The authored layer collision matrix: which of the 32 layers meet at all
// (symmetric). Every pair meets until the data says otherwise. Layer names
// live in engine::Layers (engine/layers.h).
#include <array>

#include "engine/physics/physics_types.h"

namespace engine {

class CollisionLayers {
public:
    CollisionLayers();

    void setMeet(int a, int b, bool meet);
    bool meet(int a, int b) const;
    LayerMask meetMask(int layer) const;

    void reset();

private:
    std::array<LayerMask, kLayerCount> meets_{};
};

}  // namespace engine
