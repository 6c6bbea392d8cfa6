/*
 * Holds the installed game database and animator controllers for the whole program and swaps them
 * when new data is loaded. Both live in function-local statics, created on first use, that
 * register a reset to empty them. Installing a database also replaces the engine's authored-name
 * resolver, so the two always change together here.
 */
#include "game/core/game_data.h"

#include "engine/authored_fields.h"
#include "engine/static_reset.h"
#include "game/core/authored/authored_types.h"
#include "game/core/data/game_database.h"

namespace {
std::shared_ptr<const GameDatabase>& installed() {
    static std::shared_ptr<const GameDatabase> database;
    static const engine::StaticResetToken token = engine::registerStaticReset([] { database.reset(); });
    (void)token;
    return database;
}
engine::AnimatorControllerRegistry& controllers() {
    static engine::AnimatorControllerRegistry registry;
    static const engine::StaticResetToken token = engine::registerStaticReset([] { registry.clear(); });
    (void)token;
    return registry;
}
}  // namespace

const engine::AnimatorControllerRegistry& GameData::Controllers() { return controllers(); }
void GameData::InstallControllers(engine::AnimatorControllerRegistry registry) { controllers() = std::move(registry); }

// The raw pointer is null before an install and does not keep the database alive; Shared does.
const GameDatabase* GameData::Get() { return installed().get(); }
std::shared_ptr<const GameDatabase> GameData::Shared() { return installed(); }

void GameData::Install(std::shared_ptr<const GameDatabase> database) {
    // The copy here leaves the parameter intact, so the next line can still test and move it. A
    // null database also removes the resolver.
    installed() = database;
    engine::setAuthoredNameResolver(database ? std::make_shared<GameNameResolver>(std::move(database)) : nullptr);
}

DataCheckReport GameData::LoadAndInstall(const std::filesystem::path& assetDir) {
    GameDataLoadResult result = loadGameData(assetDir);
    // If loading gives no database, the earlier data stays installed and only the report is
    // returned.
    if (result.database) {
        Install(std::shared_ptr<const GameDatabase>(std::move(result.database)));
        InstallControllers(std::move(result.animatorControllers));
    }
    return std::move(result.report);
}
