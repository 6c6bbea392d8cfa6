#pragma once
// The few file operations saving needs, behind an interface so tests can make
// any one of them fail.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual bool exists(const std::string& path) = 0;
    // Nothing when the file is missing or cannot be read. Files larger than
    // `maxBytes` count as unreadable (nothing we save comes near it).
    virtual std::optional<std::vector<std::uint8_t>> readFile(const std::string& path, std::size_t maxBytes) = 0;
    // Creates or truncates, writes everything and, when `flush`, forces the
    // data to storage before returning.
    virtual bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes, bool flush) = 0;
    // Replaces `to` if it exists.
    virtual bool rename(const std::string& from, const std::string& to) = 0;
    virtual bool remove(const std::string& path) = 0;
    // Forces the folder's entries (a rename) to storage.
    virtual bool flushFolder(const std::string& folder) = 0;
    // Names (not paths) of the folder's entries, sorted.
    virtual std::vector<std::string> list(const std::string& folder) = 0;
};

// The real file system (POSIX calls).
FileSystem& systemFileSystem();

// Writes `bytes` to `folder/name` so that a crash at any moment leaves either
// the old file or the new one: a temporary file in the same folder, flushed,
// renamed over the old one, then the folder flushed. `flush` false skips both
// flushes (tests and benchmarks). On failure the old file is untouched, the
// temporary removed and `error` says which step failed.
bool replaceFile(FileSystem& fs, const std::string& folder, const std::string& name,
                 const std::vector<std::uint8_t>& bytes, bool flush, std::string* error = nullptr);

}  // namespace engine
