#pragma once
// The application's private data folder: save files and the preference
// store live here. Default: $XDG_DATA_HOME/payload-siege, else
// ~/.local/share/payload-siege. The app's --data-dir and the tests set an
// override instead. Folders we create are owner-only (0700): the saves are
// the player's business, not other local users'.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The default location from the two environment values (either may be
// null). A relative XDG_DATA_HOME is ignored, as the XDG rules ask. With
// no usable HOME either, a ".payload-siege" folder in the working directory.
std::filesystem::path defaultDataFolderFor(const char* xdgDataHome, const char* home);

// The folder in use: the override if set, else the default from the
// environment. Does not touch the disk.
std::filesystem::path dataFolderPath();

// As dataFolderPath(), and makes sure the folder exists. Missing folders
// (parents included) are created 0700; the default folder itself is also
// tightened to 0700 if it exists with wider rights. An override that
// already exists keeps its rights (it is the user's folder). A failure is
// reported once on stderr; the path is returned anyway and later file
// writes fail on their own.
std::filesystem::path dataFolder();

// Creates `folder` and its missing parents owner-only; true if it exists as
// a folder afterwards. `error` receives a readable reason on failure.
bool ensurePrivateFolder(const std::filesystem::path& folder, std::string* error = nullptr);

void setDataFolderOverride(std::filesystem::path folder);
void clearDataFolderOverride();
std::optional<std::filesystem::path> dataFolderOverride();

// No override, and the failure message may show again; engine::resetStatics()
// runs it too.
void resetDataFolder();

}  // namespace engine
