#include "app/run_loop.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>

#include "app/asset_folder.h"
#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/statics.h"
#include "game/core/data/game_database.h"
#include "game/core/game_scenes.h"

namespace {

// A headless run with no frame count is the demo: one simulated minute.
constexpr std::int64_t kHeadlessDemoFrames = 60 * 60;

int runHeadless(const AppOptions& options) {
    engine::Engine engine(std::make_unique<engine::FixedFrameClock>(1.0 / 60.0));
    if (!registerScenesOrSay(engine, options)) return 1;
    if (!engine.scenes().hasScene(options.scene)) {
        std::fprintf(stderr, "Scene %d is not part of this build yet.\n", options.scene);
        return 2;
    }
    engine.scenes().loadScene(options.scene);

    const std::int64_t frames = options.frames.value_or(kHeadlessDemoFrames);
    const auto start = std::chrono::steady_clock::now();
    for (std::int64_t i = 0; i < frames; ++i) engine.step();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("Headless: %lld frames, %.2f simulated seconds in %.3f s of real time (scene %d).\n",
                static_cast<long long>(frames), engine.time().time(), wall, engine.scenes().activeSceneIndex());
    return 0;
}

}  // namespace

bool registerScenesOrSay(engine::Engine& engine, const AppOptions& options) {
    try {
        registerGameScenes(engine, findAssetFolder(options.assetDir));
        return true;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "The scene files are broken:\n%s", error.what());
        return false;
    }
}

int runDataCheck(const AppOptions& options) {
    const auto folder = findAssetFolder(options.assetDir);
    const DataCheckReport report = checkGameData(folder);
    if (!report.ok()) {
        std::fputs(report.text().c_str(), stderr);
        std::fprintf(stderr, "%zu problem(s) in the game data in %s\n", report.problems.size(), folder.c_str());
        return 1;
    }
    std::printf("Game data OK (%s)\n", folder.c_str());
    return 0;
}

int runGame(const AppOptions& options) {
    if (options.checkData) return runDataCheck(options);
    if (options.seed) engine::seedRandom(*options.seed);
    if (options.dataDir) engine::setDataFolderOverride(*options.dataDir);

    int code = 0;
    if (options.headless) {
        code = runHeadless(options);
    } else if (!hasDisplay()) {
        std::puts("No display found: running headless.");
        code = runHeadless(options);
    } else {
        code = runWindowed(options);
    }
    engine::preferences().flush();
    engine::resetStatics();
    return code;
}
