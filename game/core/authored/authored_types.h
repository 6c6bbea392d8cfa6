#pragma once
// The game's side of the authored fields: its enumerations by their names,
// its data records as asset kinds, and the catalogue that answers for asset
// ids and sprite, clip and material names.
#include <memory>
#include <string_view>

#include "engine/authored_fields.h"
#include "game/core/data/data_records.h"
#include "game/core/enums.h"

class GameDatabase;

// Records that fields may name by asset id (engine::AssetRef<EnemyData>, ...),
// each under its record name.
template <> struct engine::AssetKindName<EnemyData> { static constexpr std::string_view name = "EnemyData"; };
template <> struct engine::AssetKindName<EnemyKind> { static constexpr std::string_view name = "EnemyKind"; };
template <> struct engine::AssetKindName<ShooterData> { static constexpr std::string_view name = "ShooterData"; };
template <> struct engine::AssetKindName<PowerupData> { static constexpr std::string_view name = "PowerupData"; };
template <> struct engine::AssetKindName<TurretSpawnData> { static constexpr std::string_view name = "TurretSpawnData"; };
template <> struct engine::AssetKindName<TurretUnlockAreaData> { static constexpr std::string_view name = "TurretUnlockAreaData"; };
template <> struct engine::AssetKindName<WaveData> { static constexpr std::string_view name = "WaveData"; };
template <> struct engine::AssetKindName<EnemyBaseSetup> { static constexpr std::string_view name = "EnemyBaseSetup"; };
template <> struct engine::AssetKindName<RewardData> { static constexpr std::string_view name = "RewardData"; };
template <> struct engine::AssetKindName<SkillTreeData> { static constexpr std::string_view name = "SkillTreeData"; };
template <> struct engine::AssetKindName<PlayerDataSO> { static constexpr std::string_view name = "PlayerDataSO"; };
template <> struct engine::AssetKindName<PayloadData> { static constexpr std::string_view name = "PayloadData"; };

// Asset ids answered from the database, clip names from the game's sounds.
// Sprites and materials have no catalogue yet: every name is accepted.
class GameNameResolver : public engine::AuthoredNameResolver {
public:
    explicit GameNameResolver(std::shared_ptr<const GameDatabase> database) : database_(std::move(database)) {}
    const void* findAsset(std::string_view kind, std::string_view id) const override;
    bool hasNamed(engine::FieldKind kind, std::string_view name) const override;

private:
    std::shared_ptr<const GameDatabase> database_;
};
