#pragma once
// The physics layers the fight adds to the built-in ones, and which of them
// meet: the hero's detection sphere meets enemies and enemy bases only (never pads, items
// or borders), the payload's range meets enemies only, shots never meet the hero nor each other; enemy bases have
// a layer of their own, so walking into one is no enemy's touch. Units never
// meet units and lying items meet only the hero: nothing listens to those
// contacts, and in a crowd of a thousand units or a field of dropped tokens
// their pairs would be most of the physics step.
namespace engine { class PhysicsSystem; }

namespace game_layers {
// The first two keep the indices scene files were written with.
inline constexpr const char* kEnemy = "Enemy";            // 1
inline constexpr const char* kGroundHole = "groundHole";  // 2
inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kPlayerRange = "PlayerRange";
inline constexpr const char* kProjectile = "Projectile";
inline constexpr const char* kEnemyBase = "EnemyBase";
// The payload's range: it meets the enemies' layer only.
inline constexpr const char* kPayloadRange = "PayloadRange";
inline constexpr const char* kItem = "Item";  // coins and tokens lying in the world
// Names the layers (safe to call again; resetStatics forgets them).
void Define();
// Sets the matrix of these layers in the system.
void Apply(engine::PhysicsSystem& physics);
}  // namespace game_layers
