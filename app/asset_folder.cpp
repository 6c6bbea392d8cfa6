/*
 * Returns the chosen folder just as given, otherwise whatever defaultAssetFolder() answers.
 */
#include "app/asset_folder.h"

#include "game/composition/game_scenes.h"

std::filesystem::path findAssetFolder(const std::optional<std::filesystem::path>& chosen) {
    if (chosen) return *chosen;
    return defaultAssetFolder();
}
