/*
 * Answers for names found in authored fields: findAsset turns a record name and an asset id into a
 * pointer to the database record, and hasNamed checks clip names. The kind strings compared here
 * must match the AssetKindName strings in the header, because a kind that matches none gives
 * nullptr, just as an unknown id does.
 */
#include "game/core/authored/authored_types.h"

#include "game/core/data/game_database.h"

namespace {

template <class T> const void* findIn(const AssetTable<T>& table, std::string_view id) { return table.find(id); }

}  // namespace

const void* GameNameResolver::findAsset(std::string_view kind, std::string_view id) const {
    if (!database_) return nullptr;
    const GameDatabase& db = *database_;
    if (kind == "EnemyData") return findIn(db.enemyData(), id);
    if (kind == "EnemyKind") return findIn(db.enemyKinds(), id);
    if (kind == "ShooterData") return findIn(db.weapons(), id);
    if (kind == "PowerupData") return findIn(db.powerups(), id);
    if (kind == "TurretSpawnData") return findIn(db.turrets(), id);
    if (kind == "TurretUnlockAreaData") return findIn(db.turretPads(), id);
    if (kind == "WaveData") return findIn(db.waves(), id);
    if (kind == "EnemyBaseSetup") return findIn(db.enemyBases(), id);
    if (kind == "RewardData") return findIn(db.rewards(), id);
    if (kind == "SkillTreeData") return findIn(db.skillTrees(), id);
    // Player and payload are single records, not tables, so the id is compared with the record's
    // own.
    if (kind == "PlayerDataSO") return db.player().assetId == id ? &db.player() : nullptr;
    if (kind == "PayloadData") return db.payload().assetId == id ? &db.payload() : nullptr;
    return nullptr;
}

bool GameNameResolver::hasNamed(engine::FieldKind kind, std::string_view name) const {
    if (kind == engine::FieldKind::ClipRef) return enumFromName<Sound>(name).has_value();
    return true;
}
