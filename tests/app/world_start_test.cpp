// A world started straight from the command line on a fresh data folder
// saves as one reached from the menu does: the seven files, every one sound.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/run_loop.h"
#include "engine/data_folder.h"
#include "engine/static_reset.h"
#include "game/core/save/save_store.h"

namespace {

TEST(WorldStart, ADirectWorldRunOnAFreshFolderWritesTheSevenFiles) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ps-world-start-" + std::to_string(::getpid())) / "fresh";
    std::filesystem::remove_all(folder.parent_path());
    AppOptions o;
    o.headless = true;
    o.scene = 3;
    o.frames = 60;
    o.dataDir = folder.string();
    EXPECT_EQ(runGame(o), 0);
    engine::clearDataFolderOverride();
    save::SaveStore store(folder.string());
    for (const std::string_view name : save::allFileNames()) {
        std::string why;
        EXPECT_EQ(save::checkFile(store, name, &why), save::FileHealth::Sound) << name << ": " << why;
    }
    engine::resetStatics();
    std::filesystem::remove_all(folder.parent_path());
}

}  // namespace
