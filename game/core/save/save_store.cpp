/*
 * Keeps each record in a file of its own, with a .bak copy of the last file that decoded. A load
 * either refreshes that copy or, when the file is damaged, goes through recoverDamaged, which
 * moves the file aside and falls back on the copy. pendingAside_ carries unfinished work from load
 * to save: it names the files whose damaged content is still in place. Failures to write or
 * recover are printed to stderr and reach the caller only as false or an empty optional.
 */
#include "game/core/save/save_store.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace save {

// The name is also the stem of the .bak and .corrupt- names and the key in pendingAside_, so
// changing one orphans the files already on disk. These specialisations have to stand before the
// templates below use them.
template <> std::string_view fileNameOf<PreferenceData>() { return "preference.dat"; }
template <> std::string_view fileNameOf<EconomyData>() { return "economy.dat"; }
template <> std::string_view fileNameOf<PlayerData>() { return "playerdata.dat"; }
template <> std::string_view fileNameOf<SkillTreeSavedData>() { return "skillTree.dat"; }
template <> std::string_view fileNameOf<ChestData>() { return "chestData.dat"; }
template <> std::string_view fileNameOf<GameMetaData>() { return "gameMetaData.dat"; }
template <> std::string_view fileNameOf<BuildingSavedData>() { return "buildingData.dat"; }

SaveStore::SaveStore(std::string folder, engine::FileSystem& fs) : folder_(std::move(folder)), fs_(fs) {}

namespace {

// Has to be called right after the failing call, before anything else can change errno.
std::string errnoText() { return errno != 0 ? std::strerror(errno) : "unknown error"; }

}  // namespace

template <class R> bool SaveStore::save(const R& record) {
    const std::string name(fileNameOf<R>());
    // A damaged file that could not be set aside at load is set aside now, so
    // the new record does not overwrite the only copy of what it held.
    if (pendingAside_.count(name) != 0 && fs_.exists(pathOf(name))) {
        std::string target, error;
        if (moveAside(name, target, error)) {
            std::fprintf(stderr, "save: the damaged %s was moved aside as %s\n", pathOf(name).c_str(), target.c_str());
        } else {
            std::fprintf(stderr, "save: the damaged %s still could not be moved aside (%s); it is replaced by this save\n",
                         pathOf(name).c_str(), error.c_str());
        }
    }
    std::string error;
    // If the move above worked but this write fails, the name stays pending. The exists test then
    // keeps the next save from trying to move a file that is no longer there.
    if (engine::replaceFile(fs_, folder_, name, encode(record), flush_, &error)) {
        pendingAside_.erase(name);
        return true;
    }
    std::fprintf(stderr, "save: could not write %s: %s; the next save tries again\n", pathOf(name).c_str(), error.c_str());
    return false;
}

template <class R> std::optional<R> SaveStore::load() {
    const std::string name(fileNameOf<R>());
    const std::string path = pathOf(name);
    // A missing file means a fresh start (the player may have deleted the
    // files to begin again); the backup only stands in for a damaged file.
    if (!fs_.exists(path)) return std::nullopt;
    // An empty optional means the read failed, and the preset reason below stands. Otherwise
    // decode replaces it with its own.
    const auto bytes = fs_.readFile(path, kMaxFileBytes);
    std::string why = "cannot be read";
    std::optional<R> record = bytes ? decode<R>(*bytes, &why) : std::nullopt;
    if (record) {
        // Only a sound file replaces the backup. Failing to refresh it changes nothing else.
        engine::replaceFile(fs_, folder_, name + ".bak", *bytes, flush_);
        // Runs after the backup was written from the raw bytes, so whatever it does to the record
        // does not reach the backup.
        validateRecord(*record);
        return record;
    }
    recoverDamaged(name, why, record);
    if (record) validateRecord(*record);
    return record;
}

// Expects record to be empty and leaves the decoded backup in it, or nothing. The four ways out
// are: the file cannot be moved, there is no usable backup, the backup is restored, or it cannot
// be written back. In the first and last the caller still gets the backup's record if it decoded.
template <class R> void SaveStore::recoverDamaged(const std::string& name, const std::string& why, std::optional<R>& record) {
    const std::string path = pathOf(name);
    const auto backup = fs_.exists(path + ".bak") ? fs_.readFile(path + ".bak", kMaxFileBytes) : std::nullopt;
    std::string backupWhy = "there is none";
    // Tells three cases apart for the message: a backup that fails to decode, one that exists but
    // cannot be read, and none at all.
    if (backup) record = decode<R>(*backup, &backupWhy);
    else if (fs_.exists(path + ".bak")) backupWhy = "it cannot be read";
    const std::string using_ = record ? "its backup is used" : "no sound backup (" + backupWhy + "): defaults are used";

    std::string aside, error;
    if (!moveAside(name, aside, error)) {
        // A read-only folder: nothing can be moved or restored. The next save tries again.
        pendingAside_.insert(name);
        std::fprintf(stderr, "save: %s is damaged (%s); %s; it could not be moved aside (%s), the next save tries again\n",
                     path.c_str(), why.c_str(), using_.c_str(), error.c_str());
        return;
    }
    // The file is now gone from its place, so the next load takes the missing-file path until
    // something is saved.
    if (!record) {
        std::fprintf(stderr, "save: %s is damaged (%s); moved aside as %s; %s\n", path.c_str(), why.c_str(),
                     aside.c_str(), using_.c_str());
        return;
    }
    // The backup is present here, because record can only have been filled from it. Its bytes go
    // back as they were read, without a new encoding.
    if (engine::replaceFile(fs_, folder_, name, *backup, flush_, &error)) {
        std::fprintf(stderr, "save: %s is damaged (%s); moved aside as %s; restored from its backup\n", path.c_str(),
                     why.c_str(), aside.c_str());
        return;
    }
    // A full disk: the backup could not be put back. The damaged file goes
    // back in place so that a restart without a save finds the backup again
    // rather than a missing file; the next save sets it aside and writes.
    const bool back = fs_.rename(pathOf(aside), path);
    // Pending only if the damaged file is back in place; otherwise there is nothing for the next
    // save to move.
    if (back) pendingAside_.insert(name);
    std::fprintf(stderr, "save: %s is damaged (%s); its backup is used but could not be restored (%s); %s\n",
                 path.c_str(), why.c_str(), error.c_str(),
                 back ? "the next save tries again" : ("the damaged copy stays as " + aside).c_str());
}

// NAME.corrupt-<yyyymmdd-hhmmss>, then -002, -003 ... within the same second.
// A new name always sorts after every kept one, even when the clock went
// back, so the newest copies are the last ones in name order.
bool SaveStore::moveAside(const std::string& name, std::string& target, std::string& error) {
    const std::string prefix = name + ".corrupt-";
    const engine::CivilTime t = engine::DateTime::now().civil();
    char stamp[32];
    // Fixed-width fields with the largest unit first make name order the same as time order, which
    // the sort below relies on.
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year % 10000, t.month, t.day, t.hour, t.minute,
                  t.second);
    std::vector<std::string> kept;
    for (const std::string& entry : fs_.list(folder_))
        if (entry.compare(0, prefix.size(), prefix) == 0) kept.push_back(entry);
    std::sort(kept.begin(), kept.end());
    target = prefix + stamp;
    // True within the same second or after the clock went back. The new name then borrows the
    // stamp of the newest copy and counts on from it: after 20240301-101500 comes
    // 20240301-101500-002, then -003, even if the clock now reads an hour earlier.
    if (!kept.empty() && kept.back() >= target) {
        const std::string& newest = kept.back();
        constexpr std::size_t kStampLength = 15;  // yyyymmdd-hhmmss
        const std::string base = newest.substr(0, std::min(newest.size(), prefix.size() + kStampLength));
        // A name without a suffix counts as the first, so the next is -002. Text that atoi cannot
        // read gives 0 and is raised to 1.
        int sequence = 1;
        if (newest.size() > base.size() + 1 && newest[base.size()] == '-')
            sequence = std::max(1, std::atoi(newest.c_str() + base.size() + 1));
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "-%03d", sequence + 1);
        target = base + suffix;
    }
    // Cleared so that an old error is not reported if rename fails without setting errno.
    errno = 0;
    if (!fs_.rename(pathOf(name), pathOf(target))) {
        error = errnoText();
        return false;
    }
    kept.push_back(target);
    // Removes the oldest names first, and only after the rename succeeded. With a limit of 3 and
    // five names, i = 0 and 1 go. Adding to i instead of subtracting from size() avoids unsigned
    // wrap-around when there are fewer names than the limit.
    for (std::size_t i = 0; i + kKeptCorruptFiles < kept.size(); ++i) fs_.remove(pathOf(kept[i]));
    return true;
}

// The backup has to go as well: if a record saved later were damaged before a load refreshed the
// backup, the deleted one would return. Copies moved aside earlier stay.
template <class R> void SaveStore::remove() {
    const std::string path = pathOf(fileNameOf<R>());
    if (fs_.exists(path)) fs_.remove(path);
    if (fs_.exists(path + ".bak")) fs_.remove(path + ".bak");
}

// Only looks: it moves nothing, leaves the backup as it is and does not call validateRecord. why
// is written only for a damaged file, and may be null.
template <class R> FileHealth SaveStore::check(std::string* why) {
    const std::string path = pathOf(fileNameOf<R>());
    if (!fs_.exists(path)) return FileHealth::Missing;
    const auto bytes = fs_.readFile(path, kMaxFileBytes);
    std::string error = "cannot be read";
    if (bytes && decode<R>(*bytes, &error)) return FileHealth::Sound;
    if (why != nullptr) *why = error;
    return FileHealth::Damaged;
}

// The template bodies live in this file, so other files can link only against the instantiations
// listed here. A new record needs these four lines, a fileNameOf specialisation and an entry in
// both functions below; recoverDamaged comes along through load.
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

// The views point at string literals, so they stay valid for the whole run.
const std::vector<std::string_view>& allFileNames() {
    static const std::vector<std::string_view> names = {
        fileNameOf<PreferenceData>(), fileNameOf<EconomyData>(), fileNameOf<PlayerData>(),
        fileNameOf<SkillTreeSavedData>(), fileNameOf<ChestData>(), fileNameOf<GameMetaData>(),
        fileNameOf<BuildingSavedData>()};
    return names;
}

// Turns a run-time name into the matching record type by exact comparison. An unknown name also
// gives Missing, but with a reason in why, which check leaves untouched for a file that is merely
// absent.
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
