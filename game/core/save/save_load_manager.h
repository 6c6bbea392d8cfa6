#pragma once
// The game's file service: one save and one load per record, on the data
// folder given at start-up. Loads return nothing when there is no usable
// record (the caller then builds and saves its defaults); saves never fail
// loudly (see SaveStore).
#include <memory>
#include <optional>
#include <string>

#include "game/core/save/save_store.h"

class SaveLoadManager {
public:
    static void SetDataFolder(std::string folder, engine::FileSystem& fs = engine::systemFileSystem());
    // Forgets the folder; until SetDataFolder is called again, saves and loads do nothing.
    static void Reset();
    static save::SaveStore* Store();

    static void SavePreference(const PreferenceData& data);
    static void SaveEconomyData(const EconomyData& data);
    static void SavePlayerData(const PlayerData& playerData);
    static void SaveSkillTreeData(const SkillTreeSavedData& data);
    static void SaveChestData(const ChestData& data);
    static void SaveGameMetaData(const GameMetaData& data);
    static void SaveBuildingData(const BuildingSavedData& data);

    static std::optional<PreferenceData> LoadPreferenceData();
    static std::optional<EconomyData> LoadEconomyData();
    static std::optional<PlayerData> LoadPlayerData();
    static std::optional<SkillTreeSavedData> LoadSkillTreeData();
    static std::optional<ChestData> LoadChestData();
    static std::optional<GameMetaData> LoadGameMetaData();
    static std::optional<BuildingSavedData> LoadBuildingSavedData();

    static void DeleteBuildingSavedData();

private:
    template <class R> static void saveRecord(const R& record);
    template <class R> static std::optional<R> loadRecord();
    static std::unique_ptr<save::SaveStore>& store();
};
