#pragma once
// The loaded, immutable tuning of the whole game, queried by id. Built only by
// loadGameData, which refuses to build it when any problem was found.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller_registry.h"
#include "game/core/data/data_problems.h"
#include "game/core/data/data_records.h"
#include "game/core/data/json_reader.h"
#include "game/core/world_table.h"

// Records of one kind in file order, with a look-up by asset id.
template <class T> class AssetTable {
public:
    const std::vector<T>& all() const { return items_; }
    const T* find(std::string_view assetId) const {
        const auto found = index_.find(assetId);
        return found != index_.end() ? &items_[found->second] : nullptr;
    }
    void add(T item) {
        index_.emplace(item.assetId, items_.size());
        items_.push_back(std::move(item));
    }

private:
    std::vector<T> items_;
    std::map<std::string, std::size_t, std::less<>> index_;
};

class GameDatabase {
public:
    const AssetTable<EnemyData>& enemyData() const { return enemyData_; }
    const AssetTable<EnemyKind>& enemyKinds() const { return enemyKinds_; }
    const AssetTable<ShooterData>& weapons() const { return weapons_; }
    const AssetTable<PowerupData>& powerups() const { return powerups_; }
    const AssetTable<TurretSpawnData>& turrets() const { return turrets_; }
    const AssetTable<TurretUnlockAreaData>& turretPads() const { return turretPads_; }
    const AssetTable<WaveData>& waves() const { return waves_; }
    const AssetTable<EnemyBaseSetup>& enemyBases() const { return enemyBases_; }
    const AssetTable<RewardData>& rewards() const { return rewards_; }
    const AssetTable<SkillTreeData>& skillTrees() const { return skillTrees_; }
    const PlayerDataSO& player() const { return player_; }
    const PayloadData& payload() const { return payload_; }
    const SkillCellPrices& skillCellPrices() const { return skillCellPrices_; }
    const std::vector<WorldRewardList>& worldRewardLists() const { return worldRewardLists_; }

    const ShooterData* weaponById(std::int32_t weaponId) const;
    const PowerupData* powerupOfType(POWERUP_TYPE type) const;
    const TurretSpawnData* turretOfType(TURRET_TYPE type) const;
    const SkillTreeData* skillTreeOfType(SKILL_TREE_TYPE type) const;
    // The enemy kind's tuning record (nothing for an unknown kind).
    const EnemyData* enemyDataOfKind(std::string_view enemyKindId) const;
    // The reward of a zone. Worlds are read as the per-world tables are (ids of
    // 1 or less are world 1, ids past the last world the last one); an area id
    // past the last zone reads the last zone's reward, below 1 the first's.
    const RewardData& rewardForZone(std::int32_t worldId, std::int32_t areaId) const;
    // The victory screen's reward list of a world (same world fallback).
    std::vector<const RewardData*> worldRewards(std::int32_t worldId) const;
    // The enemy bases of a zone in file order.
    std::vector<const EnemyBaseSetup*> enemyBasesOfZone(std::int32_t worldId, std::int32_t areaId) const;

private:
    friend class GameDatabaseBuilder;
    AssetTable<EnemyData> enemyData_;
    AssetTable<EnemyKind> enemyKinds_;
    AssetTable<ShooterData> weapons_;
    AssetTable<PowerupData> powerups_;
    AssetTable<TurretSpawnData> turrets_;
    AssetTable<TurretUnlockAreaData> turretPads_;
    AssetTable<WaveData> waves_;
    AssetTable<EnemyBaseSetup> enemyBases_;
    AssetTable<RewardData> rewards_;
    AssetTable<SkillTreeData> skillTrees_;
    std::vector<WorldRewardList> worldRewardLists_;
    PlayerDataSO player_;
    PayloadData payload_;
    SkillCellPrices skillCellPrices_;
    RewardData noReward_;
};

// The parsed data files by file name (e.g. "weapons.json").
using DataDocuments = std::map<std::string, Json, std::less<>>;

// The files the data consists of, under <asset dir>/data.
const std::vector<std::string>& dataFileNames();

// Reads and parses every data file; missing, unreadable and malformed files,
// and files that do not belong to the data, are reported.
DataDocuments readDataDocuments(const std::filesystem::path& assetDir, DataCheckReport& report);

struct GameDataLoadResult {
    std::unique_ptr<const GameDatabase> database;  // null when any problem was found
    DataCheckReport report;
    // The animator controllers under <asset dir>/animation (loading from a folder only).
    engine::AnimatorControllerRegistry animatorControllers;
};

// With `controllers`, the names the data gives animator controllers are checked against them.
GameDataLoadResult loadGameData(const DataDocuments& documents, DataCheckReport report = {},
                                const engine::AnimatorControllerRegistry* controllers = nullptr);
GameDataLoadResult loadGameData(const std::filesystem::path& assetDir);

// checkGameData, the check of everything under an asset folder (scene and
// template files too), is in game/composition/game_data_check.h: it needs
// every component type registered.
