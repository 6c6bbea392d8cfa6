#pragma once
// The tuning loaded for this run. Installing it also lets the data-asset
// fields of scene and template files (engine::AssetRef) resolve to these
// records, so a component reads its authored PlayerDataSO or ShooterData
// straight from the field.
#include <filesystem>
#include <memory>

#include "engine/animation/animator_controller_registry.h"
#include "game/core/data/data_problems.h"

class GameDatabase;

class GameData {
public:
    // The installed database, or nullptr.
    static const GameDatabase* Get();
    static std::shared_ptr<const GameDatabase> Shared();
    // Installs `database` (nullptr removes it) with its name resolver.
    static void Install(std::shared_ptr<const GameDatabase> database);
    // The animator controllers loaded with it (empty when none were).
    static const engine::AnimatorControllerRegistry& Controllers();
    static void InstallControllers(engine::AnimatorControllerRegistry controllers);
    // Loads <assetDir>/data and installs it; on any problem installs nothing
    // and returns the report.
    static DataCheckReport LoadAndInstall(const std::filesystem::path& assetDir);
};
