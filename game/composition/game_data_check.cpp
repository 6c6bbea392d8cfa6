#include "game/composition/game_data_check.h"

#include <memory>

#include "game/composition/component_types.h"
#include "game/core/authored/authored_types.h"
#include "game/core/authored/scene_files.h"
#include "game/core/data/game_database.h"

DataCheckReport checkGameData(const std::filesystem::path& assetDir) {
    registerGameComponentTypes();
    GameDataLoadResult data = loadGameData(assetDir);
    // With the database built, the asset ids named in the scene files are
    // checked against it too.
    const std::shared_ptr<const GameDatabase> database(std::move(data.database));
    const GameNameResolver names(database);
    const DataCheckReport authored = checkAuthoredContent(assetDir, database ? &names : nullptr);
    DataCheckReport report = std::move(data.report);
    report.problems.insert(report.problems.end(), authored.problems.begin(), authored.problems.end());
    return report;
}
