#pragma once
// The save files of one data folder: crash-safe writes, a backup of the last
// file that loaded cleanly, and recovery from damaged files.
#include <cstdint>
#include <optional>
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
    // that). A sound file is copied to NAME.bak. A file that cannot be read as
    // the record is moved aside to NAME.corrupt-<time> and the backup is tried
    // (and put back in place when sound); a missing file with a sound backup
    // is restored from it too. Nothing when neither gives a record: the
    // caller then saves its defaults.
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
    void moveAside(const std::string& name);

    std::string folder_;
    engine::FileSystem& fs_;
    bool flush_ = true;
};

// Which of the seven files `name` is, for tools: sound, damaged or missing.
FileHealth checkFile(SaveStore& store, std::string_view name, std::string* why = nullptr);
// The seven file names in the order the game creates them (building file last).
const std::vector<std::string_view>& allFileNames();

}  // namespace save
