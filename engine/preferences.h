#pragma once
// The small key-value preference store (ints, floats, strings). Changes
// live in memory until flush(), which the game calls after the writes that
// must survive (the last unlocked area, tutorial steps). The file sits in
// the data folder under a name no save file uses, and is replaced
// atomically (temp file, fsync, rename), so a crash leaves either the old
// or the new contents. A damaged file is reported once on stderr, moved
// aside as "<name>.damaged" and the store starts empty.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

inline constexpr std::string_view kPreferenceFileName = "player-prefs.txt";

class PreferenceStore {
public:
    using Value = std::variant<std::int32_t, float, std::string>;
    // A larger file is not read (it counts as damaged): the store holds a
    // few switches and names, and the file lies where anyone may put any
    // size of file, or a device that never ends.
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    // A store in memory only; flush() does nothing until open().
    PreferenceStore() = default;
    // Opens (and loads) the given file.
    explicit PreferenceStore(std::filesystem::path file) { open(std::move(file)); }

    // Binds to `file` and loads it, dropping what is in memory.
    void open(std::filesystem::path file);
    // Reads the bound file again, dropping unflushed changes (a "restart").
    void reload();
    const std::filesystem::path& file() const { return file_; }

    // A value stored under another type reads as the fallback, as if absent.
    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;

    void setInt(std::string_view key, std::int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Writes the file if anything changed since the last load or flush.
    // False (and one line on stderr) when the write failed; the changes
    // stay in memory and the next flush tries again.
    bool flush();
    bool hasUnsavedChanges() const { return dirty_; }

    // The file text for the given entries, and its parser (exposed for the
    // tests and the save tool). parse() returns false and a reason for a
    // damaged text.
    static std::string serialize(const std::map<std::string, Value, std::less<>>& entries);
    static bool parse(std::string_view text, std::map<std::string, Value, std::less<>>& entries,
                      std::string& reason);

private:
    void set(std::string_view key, Value value);
    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> entries_;
    bool dirty_ = false;
};

// The game's store, opened on first use in the current data folder.
PreferenceStore& preferences();
// Drops the game's store without flushing; the next preferences() opens it
// again from the data folder in force then. engine::resetStatics() runs it too.
void resetPreferences();

}  // namespace engine
