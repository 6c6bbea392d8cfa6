/*
 * Picks the per-user folder for saved data and creates it on demand with owner-only rights. The
 * path comes from the override if one is set, otherwise from the environment, and is worked out
 * afresh on each request. dataFolder() then builds the missing levels, narrows the rights of an
 * existing default folder, and returns the path even when that failed. The override and the flag
 * that limits the failure message to one are shared state, cleared together by resetDataFolder().
 */
#include "engine/data_folder.h"

#include "engine/static_reset.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

constexpr const char* kFolderName = "payload-siege";
constexpr auto kOwnerOnly = std::filesystem::perms::owner_all;

std::optional<std::filesystem::path> g_override;
bool g_reportedFailure = false;

// The error_code overload keeps a missing or unreadable path from throwing; it counts as no
// folder. Symbolic links are followed, so a link to a folder passes.
bool isDirectory(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}

}  // namespace

std::filesystem::path defaultDataFolderFor(const char* xdgDataHome, const char* home) {
    // A variable that is set but empty counts as unset. With "data" (relative) and home "/home/a"
    // the result is /home/a/.local/share/payload-siege.
    if (xdgDataHome != nullptr && xdgDataHome[0] != '\0') {
        std::filesystem::path xdg{xdgDataHome};
        if (xdg.is_absolute()) return xdg / kFolderName;
    }
    if (home != nullptr && home[0] != '\0') {
        return std::filesystem::path{home} / ".local" / "share" / kFolderName;
    }
    std::error_code ec;
    auto cwd = std::filesystem::current_path(ec);
    return (ec ? std::filesystem::path{"."} : cwd) / ".payload-siege";
}

std::filesystem::path dataFolderPath() {
    if (g_override) return *g_override;
    return defaultDataFolderFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

bool ensurePrivateFolder(const std::filesystem::path& folder, std::string* error) {
    if (folder.empty()) {
        if (error) *error = "empty folder name";
        return false;
    }
    // Walk down from the root and create each missing level with mkdir's
    // own mode, so no folder ever exists with wider rights, not even for a
    // moment (create_directories + permissions would leave a window).
    std::filesystem::path current;
    for (const auto& part : folder.lexically_normal()) {
        if (part.empty()) continue;  // trailing separator
        current /= part;
        if (isDirectory(current)) continue;
        // EEXIST is not a failure yet: another process may have made this level since the check
        // above, or a plain file may hold the name. The isDirectory test below tells the two
        // apart.
        if (::mkdir(current.c_str(), 0700) != 0 && errno != EEXIST) {
            if (error) *error = current.string() + ": " + std::strerror(errno);
            return false;
        }
        if (!isDirectory(current)) {
            if (error) *error = current.string() + ": exists and is not a folder";
            return false;
        }
    }
    return true;
}

// Both the override and the once-only failure message are static state: the
// first use of either joins the reset.
namespace {
void joinStaticReset() {
    static const bool registered = (registerStaticReset(resetDataFolder), true);
    (void)registered;
}
}  // namespace

std::filesystem::path dataFolder() {
    joinStaticReset();
    const auto folder = dataFolderPath();
    std::string error;
    bool ok = ensurePrivateFolder(folder, &error);
    if (ok && !g_override) {
        std::error_code ec;
        auto status = std::filesystem::status(folder, ec);
        // A bit outside 0700 triggers the tightening: 0755 leaves 0055, so the rights are
        // replaced, while 0500 leaves nothing and stays as it is.
        if (!ec && (status.permissions() & ~kOwnerOnly) != std::filesystem::perms::none) {
            std::filesystem::permissions(folder, kOwnerOnly, std::filesystem::perm_options::replace, ec);
            if (ec) {
                ok = false;
                error = folder.string() + ": cannot make it owner-only: " + ec.message();
            }
        }
    }
    if (!ok && !g_reportedFailure) {
        g_reportedFailure = true;
        std::fprintf(stderr, "payload-siege: cannot prepare the data folder (%s); progress will not be saved\n",
                     error.c_str());
    }
    return folder;
}

void setDataFolderOverride(std::filesystem::path folder) {
    joinStaticReset();
    g_override = std::move(folder);
}
void clearDataFolderOverride() { g_override.reset(); }
std::optional<std::filesystem::path> dataFolderOverride() { return g_override; }

void resetDataFolder() {
    g_override.reset();
    g_reportedFailure = false;
}

}  // namespace engine
