/*
 * Names the fight's physics layers and sets which pairs of them meet. Apply defines the names
 * first, because it then looks up their indices, and walks every layer index to write the pair
 * rules.
 */
#include "game/combat/game_layers.h"

#include "engine/layers.h"
#include "engine/physics/physics_system.h"

namespace game_layers {

void Define() {
    // Enemy and groundHole go first, since scene files count on their indices 1 and 2.
    engine::Layers::define(kEnemy);
    engine::Layers::define(kGroundHole);
    engine::Layers::define(kPlayer);
    engine::Layers::define(kPlayerRange);
    engine::Layers::define(kProjectile);
    engine::Layers::define(kEnemyBase);
    engine::Layers::define(kPayloadRange);
    engine::Layers::define(kItem);
}

void Apply(engine::PhysicsSystem& physics) {
    Define();
    const int player = engine::Layers::nameToLayer(kPlayer);
    const int range = engine::Layers::nameToLayer(kPlayerRange);
    const int shot = engine::Layers::nameToLayer(kProjectile);
    const int enemy = engine::Layers::nameToLayer(kEnemy);
    const int base = engine::Layers::nameToLayer(kEnemyBase);
    const int payloadRange = engine::Layers::nameToLayer(kPayloadRange);
    const int item = engine::Layers::nameToLayer(kItem);
    for (int layer = 0; layer < engine::Layers::kMaxLayers; ++layer) {
        physics.setLayersMeet(range, layer, layer == enemy || layer == base);
        physics.setLayersMeet(payloadRange, layer, layer == enemy);
        // Switches off only shots against the hero, other shots and the hero's range; apart from
        // items and the payload's range, other pairs keep their setting.
        if (layer == player || layer == shot || layer == range) physics.setLayersMeet(shot, layer, false);
        physics.setLayersMeet(item, layer, layer == player);
    }
    physics.setLayersMeet(enemy, enemy, false);
}

}  // namespace game_layers
