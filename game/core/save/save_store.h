#pragma once
// The save files of one data folder: crash-safe writes, a backup of the last
// file that loaded cleanly, and recovery from damaged files.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/file_system.h"
#include "game/core/save/save_codec.h"

namespace save {

// "preference.dat", "economy.dat", ... for each record.
template <class R> std::string_view fileNameOf();

enum class FileHealth { Sound, Damaged, Missing };

class SaveStore {
public:
    static constexpr std::size_t kMaxFileBytes = 16u << 20;
    static constexpr std::size_t kKeptCorruptFiles = 3;

    explicit SaveStore(std::string folder, engine::FileSystem& fs = engine::systemFileSystem());

    // Writes the record's file (temporary file, rename over, folder flushed).
    // On failure the old file stays, the record in memory is untouched, one
    // line goes to stderr and false is returned; the next save simply tries again.
    template <class R> bool save(const R& record);

    // The stored record, range-checked (the file itself is not rewritten for
    // that). A sound file is copied to NAME.bak. A file that is present but
    // cannot be read as the record is moved aside to NAME.corrupt-<time> and
    // the backup is used (and put back in place). Nothing when the file is
    // missing or neither gives a record: the caller then saves its defaults.
    // Each damaged file gets one line on stderr saying what was done.
    template <class R> std::optional<R> load();
    // The stored record, or `makeDefault()` saved at once.
    template <class R, class MakeDefault> R loadOrCreate(MakeDefault makeDefault) {
        if (auto loaded = load<R>()) return std::move(*loaded);
        R fresh = makeDefault();
        save(fresh);
        return fresh;
    }
    // Removes the file and its backup; nothing happens when they are missing.
    template <class R> void remove();
    // Reads without repairing anything.
    template <class R> FileHealth check(std::string* why = nullptr);

    // Flushing to storage is on by default; tests and benchmarks may turn it off.
    void setFlush(bool flush) { flush_ = flush; }
    const std::string& folder() const { return folder_; }
    std::string pathOf(std::string_view name) const { return folder_ + "/" + std::string(name); }

private:
    // Renames the file to a fresh NAME.corrupt-<time> and keeps the three
    // newest such copies. False, with the reason, when the rename fails.
    bool moveAside(const std::string& name, std::string& target, std::string& error);
    template <class R> void recoverDamaged(const std::string& name, const std::string& why, std::optional<R>& record);
    // Damaged files not yet set aside; the next save of each sets it aside first.
    std::set<std::string> pendingAside_;

    std::string folder_;
    engine::FileSystem& fs_;
    bool flush_ = true;
};

// Which of the seven files `name` is, for tools: sound, damaged or missing.
FileHealth checkFile(SaveStore& store, std::string_view name, std::string* why = nullptr);
// The seven file names in the order the game creates them (building file last).
const std::vector<std::string_view>& allFileNames();

}  // namespace save
