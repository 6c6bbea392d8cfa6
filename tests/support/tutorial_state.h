#pragma once
// A data folder saved as a player's who has finished the world tutorial.
// Tests about other things start from it: the tutorial's steps hold the
// turret and attack pads until their turn and drop a field of tokens, which
// a test of the fight or the pads does not expect.
#include <filesystem>

#include "engine/preferences.h"

namespace testsupport {

inline void storeTutorialFinished(const std::filesystem::path& dataFolder) {
    std::filesystem::create_directories(dataFolder);
    engine::PreferenceStore store(dataFolder / engine::kPreferenceFileName);
    store.setInt("isTutorialFinished", 1);
    store.flush();
    engine::resetPreferences();  // the game's store reads the file again
}

}  // namespace testsupport
