#include "app/run_loop.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/statics.h"
#include "game/core/game_scenes.h"

namespace {

// A headless run with no frame count is the demo: one simulated minute.
constexpr std::int64_t kHeadlessDemoFrames = 60 * 60;

int runHeadless(const AppOptions& options) {
    engine::Engine engine(std::make_unique<engine::FixedFrameClock>(1.0 / 60.0));
    registerGameScenes(engine);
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

int runGame(const AppOptions& options) {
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
