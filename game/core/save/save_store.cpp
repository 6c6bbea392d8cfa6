#include "game/core/save/save_store.h"

#include <cstdio>

namespace save {

template <> std::string_view fileNameOf<PreferenceData>() { return "preference.dat"; }
template <> std::string_view fileNameOf<EconomyData>() { return "economy.dat"; }
template <> std::string_view fileNameOf<PlayerData>() { return "playerdata.dat"; }
template <> std::string_view fileNameOf<SkillTreeSavedData>() { return "skillTree.dat"; }
template <> std::string_view fileNameOf<ChestData>() { return "chestData.dat"; }
template <> std::string_view fileNameOf<GameMetaData>() { return "gameMetaData.dat"; }
template <> std::string_view fileNameOf<BuildingSavedData>() { return "buildingData.dat"; }

SaveStore::SaveStore(std::string folder, engine::FileSystem& fs) : folder_(std::move(folder)), fs_(fs) {}

template <class R> bool SaveStore::save(const R& record) {
    const std::string name(fileNameOf<R>());
    std::string error;
    if (engine::replaceFile(fs_, folder_, name, encode(record), flush_, &error)) return true;
    std::fprintf(stderr, "save: could not write %s: %s\n", pathOf(name).c_str(), error.c_str());
    return false;
}

template <class R> std::optional<R> SaveStore::load() {
    const std::string name(fileNameOf<R>());
    const std::string path = pathOf(name);
    if (!fs_.exists(path)) {
        // Only a file removed behind the game's back gets here with a backup
        // left (remove() takes both); the backup is the last good record.
        const auto backup = fs_.exists(path + ".bak") ? fs_.readFile(path + ".bak", kMaxFileBytes) : std::nullopt;
        std::optional<R> restored = backup ? decode<R>(*backup) : std::nullopt;
        if (!restored) return std::nullopt;
        std::fprintf(stderr, "save: %s is missing; restored from its backup\n", path.c_str());
        engine::replaceFile(fs_, folder_, name, *backup, flush_);
        validateRecord(*restored);
        return restored;
    }
    const auto bytes = fs_.readFile(path, kMaxFileBytes);
    std::string why = "cannot be read";
    std::optional<R> record = bytes ? decode<R>(*bytes, &why) : std::nullopt;
    if (record) {
        // The backup is a convenience; failing to refresh it changes nothing else.
        engine::replaceFile(fs_, folder_, name + ".bak", *bytes, flush_);
    } else {
        std::fprintf(stderr, "save: %s is damaged (%s); moved aside\n", path.c_str(), why.c_str());
        moveAside(name);
        const auto backup = fs_.readFile(path + ".bak", kMaxFileBytes);
        if (backup) record = decode<R>(*backup);
        if (record) engine::replaceFile(fs_, folder_, name, *backup, flush_);
    }
    if (record) validateRecord(*record);
    return record;
}

void SaveStore::moveAside(const std::string& name) {
    const std::string prefix = name + ".corrupt-";
    const engine::CivilTime t = engine::DateTime::now().civil();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    std::string target = prefix + stamp;
    for (int n = 2; fs_.exists(pathOf(target)); ++n) target = prefix + stamp + "-" + std::to_string(n);
    if (!fs_.rename(pathOf(name), pathOf(target))) {
        fs_.remove(pathOf(name));  // cannot keep it, but it must not shadow the backup
        return;
    }
    std::vector<std::string> kept;
    for (const std::string& entry : fs_.list(folder_))
        if (entry.compare(0, prefix.size(), prefix) == 0) kept.push_back(entry);
    // Names sort by time (same-second suffixes sort after their base name
    // for up to 9 files, far more than are kept).
    for (std::size_t i = 0; i + kKeptCorruptFiles < kept.size(); ++i) fs_.remove(pathOf(kept[i]));
}

template <class R> void SaveStore::remove() {
    const std::string path = pathOf(fileNameOf<R>());
    if (fs_.exists(path)) fs_.remove(path);
    if (fs_.exists(path + ".bak")) fs_.remove(path + ".bak");
}

template <class R> FileHealth SaveStore::check(std::string* why) {
    const std::string path = pathOf(fileNameOf<R>());
    if (!fs_.exists(path)) return FileHealth::Missing;
    const auto bytes = fs_.readFile(path, kMaxFileBytes);
    std::string error = "cannot be read";
    if (bytes && decode<R>(*bytes, &error)) return FileHealth::Sound;
    if (why != nullptr) *why = error;
    return FileHealth::Damaged;
}

template bool SaveStore::save<PreferenceData>(const PreferenceData&);
template std::optional<PreferenceData> SaveStore::load<PreferenceData>();
template void SaveStore::remove<PreferenceData>();
template FileHealth SaveStore::check<PreferenceData>(std::string*);
template bool SaveStore::save<EconomyData>(const EconomyData&);
template std::optional<EconomyData> SaveStore::load<EconomyData>();
template void SaveStore::remove<EconomyData>();
template FileHealth SaveStore::check<EconomyData>(std::string*);
template bool SaveStore::save<PlayerData>(const PlayerData&);
template std::optional<PlayerData> SaveStore::load<PlayerData>();
template void SaveStore::remove<PlayerData>();
template FileHealth SaveStore::check<PlayerData>(std::string*);
template bool SaveStore::save<SkillTreeSavedData>(const SkillTreeSavedData&);
template std::optional<SkillTreeSavedData> SaveStore::load<SkillTreeSavedData>();
template void SaveStore::remove<SkillTreeSavedData>();
template FileHealth SaveStore::check<SkillTreeSavedData>(std::string*);
template bool SaveStore::save<ChestData>(const ChestData&);
template std::optional<ChestData> SaveStore::load<ChestData>();
template void SaveStore::remove<ChestData>();
template FileHealth SaveStore::check<ChestData>(std::string*);
template bool SaveStore::save<GameMetaData>(const GameMetaData&);
template std::optional<GameMetaData> SaveStore::load<GameMetaData>();
template void SaveStore::remove<GameMetaData>();
template FileHealth SaveStore::check<GameMetaData>(std::string*);
template bool SaveStore::save<BuildingSavedData>(const BuildingSavedData&);
template std::optional<BuildingSavedData> SaveStore::load<BuildingSavedData>();
template void SaveStore::remove<BuildingSavedData>();
template FileHealth SaveStore::check<BuildingSavedData>(std::string*);

const std::vector<std::string_view>& allFileNames() {
    static const std::vector<std::string_view> names = {
        fileNameOf<PreferenceData>(), fileNameOf<EconomyData>(), fileNameOf<PlayerData>(),
        fileNameOf<SkillTreeSavedData>(), fileNameOf<ChestData>(), fileNameOf<GameMetaData>(),
        fileNameOf<BuildingSavedData>()};
    return names;
}

FileHealth checkFile(SaveStore& store, std::string_view name, std::string* why) {
    if (name == fileNameOf<PreferenceData>()) return store.check<PreferenceData>(why);
    if (name == fileNameOf<EconomyData>()) return store.check<EconomyData>(why);
    if (name == fileNameOf<PlayerData>()) return store.check<PlayerData>(why);
    if (name == fileNameOf<SkillTreeSavedData>()) return store.check<SkillTreeSavedData>(why);
    if (name == fileNameOf<ChestData>()) return store.check<ChestData>(why);
    if (name == fileNameOf<GameMetaData>()) return store.check<GameMetaData>(why);
    if (name == fileNameOf<BuildingSavedData>()) return store.check<BuildingSavedData>(why);
    if (why != nullptr) *why = "not a save file name";
    return FileHealth::Missing;
}

}  // namespace save
