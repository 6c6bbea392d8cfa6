/*
 * Does whole-file reads and writes through POSIX calls, and builds on them a replacement of one
 * file by another. Each operation opens its own descriptor and closes it before returning, so
 * nothing is held between calls and failures come back as return values. replaceFile works only
 * through the interface it is given: write the temporary, rename it over the target, then flush
 * the folder, in that order.
 */
#include "engine/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

class PosixFileSystem final : public FileSystem {
public:
    bool exists(const std::string& path) override {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0;
    }

    std::optional<std::vector<std::uint8_t>> readFile(const std::string& path, std::size_t maxBytes) override {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return std::nullopt;
        std::vector<std::uint8_t> bytes;
        std::uint8_t chunk[16384];
        bool ok = true;
        // One read may return less than a chunk, so only a result of 0 marks the end. A call
        // interrupted by a signal is simply repeated.
        while (true) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) { ok = false; break; }
            if (n == 0) break;
            // Tested before the append, so the buffer never outgrows the limit. With maxBytes
            // 20000, reads of 16384 and 3616 bytes pass; one byte more fails the whole read.
            if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) { ok = false; break; }
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        ::close(fd);
        if (!ok) return std::nullopt;
        return bytes;
    }

    bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes, bool flush) override {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        std::size_t done = 0;
        bool ok = true;
        // write may accept only part of the data; `done` marks where the next call resumes. Empty
        // input skips the loop and leaves an empty file.
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            // Zero counts as failure too, otherwise a write without progress would loop forever.
            if (n <= 0) { ok = false; break; }
            done += static_cast<std::size_t>(n);
        }
        if (ok && flush && ::fsync(fd) != 0) ok = false;
        // close runs even after a failed write, to release the descriptor, and its own error
        // counts because some file systems report a write error only here.
        if (::close(fd) != 0) ok = false;
        return ok;
    }

    bool rename(const std::string& from, const std::string& to) override { return ::rename(from.c_str(), to.c_str()) == 0; }
    bool remove(const std::string& path) override { return ::unlink(path.c_str()) == 0; }

    bool flushFolder(const std::string& folder) override {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        const bool ok = ::fsync(fd) == 0;
        ::close(fd);
        return ok;
    }

    std::vector<std::string> list(const std::string& folder) override {
        std::vector<std::string> names;
        DIR* dir = ::opendir(folder.c_str());
        // A folder that can't be opened gives the same empty list as an empty one.
        if (dir == nullptr) return names;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(dir);
        // readdir promises no order, so sorting keeps the result repeatable.
        std::sort(names.begin(), names.end());
        return names;
    }
};

}  // namespace

FileSystem& systemFileSystem() {
    static PosixFileSystem fs;
    return fs;
}

bool replaceFile(FileSystem& fs, const std::string& folder, const std::string& name,
                 const std::vector<std::uint8_t>& bytes, bool flush, std::string* error) {
    const std::string target = folder + "/" + name;
    const std::string temporary = target + ".tmp";
    // Cleared so that a step failing without setting errno doesn't report an older error's text.
    errno = 0;
    const auto failed = [&](const char* step) {
        // Saved first, because removing the temporary may overwrite errno.
        const int savedErrno = errno;
        fs.remove(temporary);
        if (error != nullptr)
            *error = std::string(step) + " failed" + (savedErrno != 0 ? std::string(": ") + std::strerror(savedErrno) : "");
        return false;
    };
    if (!fs.writeFile(temporary, bytes, flush)) return failed("writing the temporary file");
    if (!fs.rename(temporary, target)) return failed("renaming the temporary file");
    // The new file is in place; a failed folder flush only weakens durability
    // across a power cut, so it is reported but the save counts as done.
    if (flush && !fs.flushFolder(folder) && error != nullptr) *error = "flushing the folder failed";
    return true;
}

}  // namespace engine
