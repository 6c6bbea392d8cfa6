/*
 * Passes the saves, loads and the delete on to one process-wide SaveStore, with the record type
 * choosing the file. SetDataFolder has to come first: store() holds a null pointer until then, and
 * the helpers below test for it before each use.
 */
#include "game/core/save/save_load_manager.h"

#include "engine/static_reset.h"

std::unique_ptr<save::SaveStore>& SaveLoadManager::store() {
    static std::unique_ptr<save::SaveStore> instance;
    // The store keeps a reference to the file system it was given (often a
    // test's own); the static reset must forget it with everything else.
    static const engine::StaticResetToken resetToken = engine::registerStaticReset([] { instance.reset(); });
    (void)resetToken;
    return instance;
}

// The new store is built before the old one is destroyed. Pointers obtained earlier from Store()
// dangle after this, and fs has to outlive the store.
void SaveLoadManager::SetDataFolder(std::string folder, engine::FileSystem& fs) {
    store() = std::make_unique<save::SaveStore>(std::move(folder), fs);
}
void SaveLoadManager::Reset() { store().reset(); }
save::SaveStore* SaveLoadManager::Store() { return store().get(); }

// The bool from SaveStore::save is dropped here, so a caller cannot tell a failed write from a
// good one.
template <class R> void SaveLoadManager::saveRecord(const R& record) {
    if (store()) store()->save(record);
}
// An empty result covers both a store that was not set up and a record that could not be had.
template <class R> std::optional<R> SaveLoadManager::loadRecord() {
    return store() ? store()->load<R>() : std::nullopt;
}

void SaveLoadManager::SavePreference(const PreferenceData& data) { saveRecord(data); }
void SaveLoadManager::SaveEconomyData(const EconomyData& data) { saveRecord(data); }
void SaveLoadManager::SavePlayerData(const PlayerData& playerData) { saveRecord(playerData); }
void SaveLoadManager::SaveSkillTreeData(const SkillTreeSavedData& data) { saveRecord(data); }
void SaveLoadManager::SaveChestData(const ChestData& data) { saveRecord(data); }
void SaveLoadManager::SaveGameMetaData(const GameMetaData& data) { saveRecord(data); }
void SaveLoadManager::SaveBuildingData(const BuildingSavedData& data) { saveRecord(data); }

std::optional<PreferenceData> SaveLoadManager::LoadPreferenceData() { return loadRecord<PreferenceData>(); }
std::optional<EconomyData> SaveLoadManager::LoadEconomyData() { return loadRecord<EconomyData>(); }
std::optional<PlayerData> SaveLoadManager::LoadPlayerData() { return loadRecord<PlayerData>(); }
std::optional<SkillTreeSavedData> SaveLoadManager::LoadSkillTreeData() { return loadRecord<SkillTreeSavedData>(); }
std::optional<ChestData> SaveLoadManager::LoadChestData() { return loadRecord<ChestData>(); }
std::optional<GameMetaData> SaveLoadManager::LoadGameMetaData() { return loadRecord<GameMetaData>(); }
std::optional<BuildingSavedData> SaveLoadManager::LoadBuildingSavedData() { return loadRecord<BuildingSavedData>(); }

// Takes the backup along with the file, so the old buildings cannot come back through a later
// recovery.
void SaveLoadManager::DeleteBuildingSavedData() {
    if (store()) store()->remove<BuildingSavedData>();
}
