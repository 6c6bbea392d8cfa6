#include "app/run_loop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <exception>
#include <memory>

#include "app/asset_folder.h"
#include "app/data_version.h"
#include "app/run_input.h"
#include "app/autoplay/autoplay_bot.h"
#include "app/map_command.h"
#include "app/feedback_services.h"
#include "app/quit_signal.h"
#include "app/run_report.h"
#include "app/frame_stats.h"
#include "app/heap_meter.h"
#include "app/state_digest.h"
#include "engine/scene_render/screen.h"
#include "engine/ui/input.h"
#include "engine/ui/ui_system.h"
#include "engine/physics/physics_system.h"
#include "game/composition/game_data_check.h"
#include "game/services/feedback_devices.h"
#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/static_reset.h"
#include "game/core/data/game_database.h"
#include "game/composition/game_scenes.h"

namespace {

// A headless run with no frame count is the demo: one simulated minute.
constexpr std::int64_t kHeadlessDemoFrames = 60 * 60;
// The bot plays until its goal; a run that never gets there still ends
// (six hours of game time).
constexpr std::int64_t kAutoplayFrameCap = 60 * 60 * 60 * 6;

}  // namespace

void applySeed(const AppOptions& options) {
    if (options.seed) {
        engine::seedRandom(*options.seed);
    } else {
        engine::resetRandom();
    }
}

HeadlessRun runHeadless(const AppOptions& given) {
    HeadlessRun run;
    AppOptions options = given;  // a replay brings its own seed and scene
    RunInput input = prepareRunInput(options);
    if (input.exitCode != 0) {
        run.exitCode = input.exitCode;
        return run;
    }
    applySeed(options);
    run.scene = options.scene;
    engine::Engine engine(std::make_unique<engine::FixedFrameClock>(1.0 / 60.0));
    // No device at all: the recording stand-ins hear and feel everything
    // (without writing the sounds down: nobody reads them, and a whole run
    // would keep every one).
    FeedbackDevices::installRecordingAudio().setKeepsCalls(false);
    FeedbackDevices::installRecordingHaptics();
    // The interface routes input headless too: the HUD's stick is the hero's.
    engine::UiSystem::of(engine);
    run.exitCode = startFirstScene(engine, options, SoundBank::silent());
    if (run.exitCode != 0) return run;

    std::unique_ptr<autoplay::Bot> bot = makeBotIfAsked(options);
    run.frames = options.frames.value_or(bot ? kAutoplayFrameCap : kHeadlessDemoFrames);
    const auto start = std::chrono::steady_clock::now();
    // Nobody at the controls, on a screen the size the window would have
    // (--window, else the window's default), so scripted taps, the
    // interface's layout and the cameras agree with a windowed run. A
    // replay is laid out as the recorded run was, so its taps land on the
    // same buttons.
    engine::InputState idle;
    idle.drawableSize = input.screen ? *input.screen : options.windowSize.value_or(glm::ivec2(engine::Screen::kDefaultSize));
    engine::Screen::setSize(glm::vec2(idle.drawableSize));
    StateHashLog hashes;
    FrameStats stats;
    const bool measure = options.statsFile.has_value();
    std::int64_t stepped = 0;
    for (; stepped < run.frames && !quitSignalled() && !(bot && bot->finished()); ++stepped) {
        const auto frameStart = measure ? std::chrono::steady_clock::now() : start;
        const std::uint64_t allocationsBefore = heap_meter::allocations();
        engine::InputState fed = idle;
        if (input.script) input.script->Apply(stepped + 1, fed);
        if (bot) bot->drive(engine, stepped + 1, fed);
        if (input.recorder) input.recorder->Observe(stepped + 1, fed);
        engine::feedInput(engine, fed);
        const auto stepStart = measure ? std::chrono::steady_clock::now() : start;
        const std::uint64_t stepAllocationsBefore = heap_meter::allocations();
        engine.step();
        const std::uint64_t stepAllocations = heap_meter::allocations() - stepAllocationsBefore;
        const auto stepEnd = measure ? std::chrono::steady_clock::now() : start;
        hashes.afterStep(engine, stepped + 1);
        if (measure) {
            FrameSample sample;
            // The game's step alone; the frame also holds the bot's look at
            // the world and the state hash.
            sample.simulationSeconds = std::chrono::duration<double>(stepEnd - stepStart).count();
            sample.frameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();
            // The game's own: the bot's look at the world and its script are not the game's frame.
            sample.allocations = bot ? stepAllocations : heap_meter::allocations() - allocationsBefore;
            stats.add(sample);
            if (stats.frames() % 60 == 0) {
                stats.noteMemory(static_cast<std::size_t>(std::max<std::int64_t>(0, heap_meter::liveBytes())), 0);
            }
        }
    }
    run.frames = stepped;
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.simulatedSeconds = engine.time().time();
    run.digest = stateDigest(engine);
    if (input.recorder) {
        input.recorder->Close();
        if (!input.recorder->ok()) {
            std::fprintf(stderr, "--record %s: the recording could not be written in full.\n", options.recordFile->c_str());
            run.exitCode = 1;
        }
    }
    if (bot) run.botScript = bot->script().Text();
    RunFacts facts{run.frames, run.digest, hashes.entries(), {}};
    if (bot) facts.autoplay = bot->report(engine.time().time());
    if (!writeReportIfAsked(options, engine, std::move(facts))) run.exitCode = 1;
    if (measure) {
        stats.noteMemory(static_cast<std::size_t>(std::max<std::int64_t>(0, heap_meter::liveBytes())), 0);
        StatsContext context;
        context.mode = "headless";
        context.scene = options.scene;
        context.simulatedSeconds = run.simulatedSeconds;
        context.wallSeconds = run.wallSeconds;
        std::string error;
        if (!writeStatsFile(*options.statsFile, stats, context, &error)) {
            std::fprintf(stderr, "Could not write the statistics: %s\n", error.c_str());
            run.exitCode = 1;
        }
    }
    return run;
}

bool registerScenesOrSay(engine::Engine& engine, const AppOptions& options) {
    try {
        registerGameScenes(engine, findAssetFolder(options.assetDir));
        return true;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "The scene files are broken:\n%s", error.what());
        return false;
    }
}

int startFirstScene(engine::Engine& engine, const AppOptions& options, const SoundBank& bank) {
    if (!registerScenesOrSay(engine, options)) return 1;
    if (!engine.scenes().hasScene(options.scene)) {
        std::fprintf(stderr, "Scene %d is not part of this build yet.\n", options.scene);
        return 2;
    }
    createFeedbackServices(engine, bank);
    // Triggers, walls and the hero's mover need the physics of the scene.
    if (!engine.findSystem<engine::PhysicsSystem>()) engine.addSystem(std::make_unique<engine::PhysicsSystem>());
    engine.scenes().loadScene(options.scene);
    return 0;
}

bool writeReportIfAsked(const AppOptions& options, engine::Engine& engine, RunFacts facts) {
    if (!options.report) return true;
    facts.dataVersion = dataVersion(findAssetFolder(options.assetDir));
    return writeRunReport(*options.report, buildRunReport(engine, facts));
}

std::unique_ptr<autoplay::Bot> makeBotIfAsked(const AppOptions& options) {
    if (!options.autoplay) return nullptr;
    auto bot = std::make_unique<autoplay::Bot>(autoplay::Goal::Parse(options.until).value_or(autoplay::Goal{}));
    const char* trace = std::getenv("PS_AUTOPLAY_TRACE");
    bot->setTrace(trace && *trace && std::string_view(trace) != "0");
    return bot;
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
    if (options.mapFile) return runMap(options);
    if (options.dataDir) engine::setDataFolderOverride(*options.dataDir);

    installQuitSignals();
    int code = 0;
    const auto headless = [&options] {
        const HeadlessRun run = runHeadless(options);
        if (run.exitCode == 0) {
            std::printf("Headless: %lld frames, %.2f simulated seconds in %.3f s of real time (scene %d, state %016llx).\n",
                        static_cast<long long>(run.frames), run.simulatedSeconds, run.wallSeconds, run.scene,
                        static_cast<unsigned long long>(run.digest));
        }
        return run.exitCode;
    };
    if (options.headless) {
        code = headless();
    } else if (!hasDisplay()) {
        if (options.screenshot) {
            std::fputs("--screenshot needs a display (or SDL_VIDEODRIVER=offscreen).\n", stderr);
            code = 1;
        } else {
            std::puts("No display found: running headless.");
            code = headless();
        }
    } else {
        code = runWindowed(options);
    }
    engine::preferences().flush();
    engine::resetStatics();
    return code;
}
