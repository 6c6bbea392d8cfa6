// The desktop loop: the window and its renderer, real frame times, sound and
// rumble; and the same loop on fixed frame times for --screenshot.
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/autoplay/autoplay_bot.h"
#include "app/feedback_services.h"
#include "app/frame_pacing.h"
#include "app/quit_signal.h"
#include "app/frame_stats.h"
#include "app/heap_meter.h"
#include "app/stats_overlay.h"
#include "app/run_input.h"
#include "app/run_loop.h"
#include "app/state_digest.h"
#include "engine/engine.h"
#include "engine/preferences.h"
#include "game/composition/game_scenes.h"
#include "engine/scene_render/render_gather_system.h"
#include "engine/scene_render/screen.h"
#include "engine/ui/input.h"
#include "engine/ui/ui_system.h"
#include "game/services/feedback_devices.h"
#include "platform/audio/sdl_audio_output.h"
#include "platform/audio/sdl_haptics.h"
#include "platform/render/render_scale_control.h"
#include "platform/render/renderer.h"
#include "platform/window.h"

namespace {

// While paused the loop still answers the window (and redraws what it showed),
// but no time passes in the game.
constexpr Uint32 kPausedPollMilliseconds = 50;

// The preference that fixes the render scale (0.25..1); absent or 0 = automatic.
constexpr const char* kRenderScalePreference = "renderScale";

struct RenderScaleChoice {
    bool automatic = true;
    float fixed = 1.0f;
    platform::RenderScaleControl control;
};

// The option wins over the preference. A capture draws at a fixed scale (1
// unless one is given), so its picture does not depend on the machine's speed.
RenderScaleChoice chooseRenderScale(const AppOptions& options, bool capture) {
    RenderScaleChoice c;
    float wanted = options.renderScale.value_or(engine::preferences().getFloat(kRenderScalePreference, 0.0f));
    if (!(wanted >= platform::kMinRenderScale && wanted <= 1.0f)) wanted = 0.0f;  // damaged or automatic
    c.automatic = wanted == 0.0f && !capture;
    c.fixed = wanted == 0.0f ? 1.0f : wanted;
    return c;
}

OverlayFigures overlayFigures(const FrameStats& stats, const platform::Renderer& renderer, bool automatic) {
    OverlayFigures f;
    f.mean = stats.recentMean();
    const platform::RenderCounters& c = renderer.counters();
    f.sceneWidth = c.sceneSize.x;
    f.sceneHeight = c.sceneSize.y;
    f.renderScale = renderer.settings().renderScale;
    f.renderScaleAutomatic = automatic;
    f.msaaSamples = c.sceneSamples;
    f.gameHeapBytes = static_cast<std::size_t>(std::max<std::int64_t>(0, heap_meter::liveBytes()));
    f.gpuBufferBytes = c.gpuBufferBytes;
    f.residentBytes = platform::readResidentMemory().currentBytes;
    return f;
}

}  // namespace

bool hasDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool named = driver && *driver;
    if (!named && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        // Named but unusable (a typo, a driver this SDL lacks): say so rather
        // than quietly running without a window.
        if (named) std::fprintf(stderr, "Payload Siege: video driver '%s' cannot be used: %s\n", driver, SDL_GetError());
        return false;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

int runWindowed(const AppOptions& given) {
    AppOptions options = given;  // a replay brings its own seed and scene
    const bool capture = options.screenshot.has_value();
    RunInput input = prepareRunInput(options);
    if (input.exitCode != 0) return input.exitCode;
    // A run that is recorded or replayed steps fixed 1/60 s frames (paced to
    // real time), so the replay repeats it frame for frame.
    const bool fixedSteps = options.recordFile || options.replayFile;
    applySeed(options);
    // The sound bank is built on a worker while the window and the GL
    // context come up; nothing waits for it.
    beginSoundBank();

    platform::WindowConfig config;
    config.width = options.windowSize ? options.windowSize->x : 1280;
    config.height = options.windowSize ? options.windowSize->y : 720;
    if (input.screen && !options.windowSize) {
        config.width = input.screen->x;  // the recorded run's screen, for its taps
        config.height = input.screen->y;
    }
    // The engine's clock paces the frames (targetFrameRate); a capture runs
    // as fast as it can on fixed frame times, so frame N is the same every time.
    config.frameCapHz = 0.0;
    config.vsync = !capture;
    // Multisampling, where it pays, is the renderer's scene target's: the
    // window's own framebuffer never needs it (the interface is smoothed by
    // its shader) and must not have it when the scene is scaled into it.
    config.msaaSamples = 0;
    std::string error;
    auto window = platform::Window::open(config, &error);
    if (!window) {
        std::fprintf(stderr, "Could not open a window: %s\n", error.c_str());
        return 1;
    }
    auto renderer = platform::Renderer::create(window->isGles(), &error);
    if (!renderer) {
        std::fprintf(stderr, "Could not start the renderer: %s\n", error.c_str());
        return 1;
    }

    // Whatever happens below, the devices are handed back before the window
    // closes; the sources the scene still holds then go quiet.
    struct HandBackDevices {
        ~HandBackDevices() {
            FeedbackDevices::installRecordingAudio();
            FeedbackDevices::installRecordingHaptics();
        }
    } handBack;

    RealFrameClock* realClock = nullptr;
    std::unique_ptr<engine::FrameClock> clock;
    if (capture) {
        clock = std::make_unique<engine::FixedFrameClock>(1.0 / 60.0);
    } else {
        auto real = std::make_unique<RealFrameClock>(fixedSteps);
        realClock = real.get();  // owned by the engine below, which outlives every use
        clock = std::move(real);
    }
    engine::Engine engine(std::move(clock));
    engine.time().setTargetFrameRate(60);

    FeedbackDevices::installAudio(platform::openAudioOutput(&FeedbackDevices::realClock));
    auto rumble = std::make_unique<platform::SdlHaptics>(&FeedbackDevices::realClock);
    platform::SdlHaptics& haptics = *rumble;  // FeedbackDevices keeps it until handBack
    FeedbackDevices::installHaptics(std::move(rumble));

    engine::InputState windowInput;
    engine::RenderGatherSystem& gather = engine::RenderGatherSystem::of(engine);
    gather.setBuildsFrames(true);
    engine::UiSystem& ui = engine::UiSystem::of(engine);
    // The first frame does not wait for the bank: the game starts on the
    // silent stand-ins and the real clips go in as soon as they are made.
    const SoundBank* readyBank = soundBankIfReady();
    bool bankInstalled = readyBank != nullptr;
    if (const int code = startFirstScene(engine, options, readyBank ? *readyBank : SoundBank::silent()); code != 0) return code;

    RenderScaleChoice scaleChoice = chooseRenderScale(options, capture);
    platform::RenderSettings settings;
    settings.renderScale = scaleChoice.automatic ? scaleChoice.control.scale() : scaleChoice.fixed;
    renderer->setSettings(settings);

    std::unique_ptr<autoplay::Bot> bot = makeBotIfAsked(options);
    PauseGate pause(FeedbackDevices::audio(), realClock);
    FrameStats stats;
    StatsOverlay overlay;
    using Clock = std::chrono::steady_clock;
    const auto runStart = Clock::now();
    auto frameStart = runStart;
    double firstFrameSeconds = 0.0;
    bool hadGamepad = false;
    int code = 0;
    std::int64_t stepped = 0;
    StateHashLog hashes;
    for (std::int64_t n = 1;; ++n) {
        const std::uint64_t allocationsBefore = heap_meter::allocations();
        window->pollEvents(windowInput);
        // Esc is the game's back button (it closes the top popup or opens the
        // settings); the window's close button quits at once, as every
        // change is already saved.
        if (windowInput.quitRequested || quitSignalled()) break;
        const bool toggled = windowInput.wasPressed(engine::Key::F3);
        if (toggled) overlay.toggle();
        if (!bankInstalled) {
            if (const SoundBank* bank = soundBankIfReady()) bankInstalled = installSoundBank(*bank);
        }
        if (windowInput.gamepad.connected != hadGamepad) {
            hadGamepad = windowInput.gamepad.connected;
            haptics.refreshControllers();
        }
        const glm::ivec2 framebuffer{window->drawableWidth(), window->drawableHeight()};
        engine::Screen::setSize(glm::vec2(framebuffer));
        FrameSample sample;
        bool steppedNow = false;
        const auto simStart = Clock::now();
        if (pause.shouldStep(windowInput.paused && !capture)) {
            engine::InputState fed = windowInput;
            if (input.script) input.script->Apply(stepped + 1, fed);
            if (bot) bot->drive(engine, stepped + 1, fed);
            if (input.recorder) input.recorder->Observe(stepped + 1, fed);
            engine::feedInput(engine, fed);
            engine.step();
            ++stepped;
            hashes.afterStep(engine, stepped);
            steppedNow = true;
        } else {
            SDL_Delay(kPausedPollMilliseconds);
            --n;  // a paused loop is not a frame of the game
        }
        const auto drawStart = Clock::now();
        const double paceSleep = realClock != nullptr && steppedNow ? realClock->lastSleepSeconds() : 0.0;
        sample.simulationSeconds = std::chrono::duration<double>(drawStart - simStart).count() - paceSleep;

        engine::RenderFrame& frame = gather.frame();
        frame.uiScale = window->uiScale();
        // A few times a second is enough to read, and keeps the figures steady.
        if (overlay.visible() && (toggled || n % 15 == 0)) overlay.update(overlayFigures(stats, *renderer, scaleChoice.automatic), frame.uiScale);
        renderer->draw(frame, framebuffer, {&ui.canvasList(), overlay.visible() ? &overlay.canvas() : nullptr});
        const auto drawEnd = Clock::now();
        const platform::RenderCounters& counters = renderer->counters();
        sample.drawSeconds = std::chrono::duration<double>(drawEnd - drawStart).count() - counters.fenceWaitSeconds;
        sample.drawCalls = counters.drawCalls;
        if (capture && n == options.frames.value_or(1)) {
            if (!renderer->writeScreenshot(*options.screenshot, &error)) {
                std::fprintf(stderr, "Could not write the screenshot: %s\n", error.c_str());
                code = 1;
            }
            break;
        }
        window->present();
        const auto frameEnd = Clock::now();
        if (n == 1 && steppedNow) firstFrameSeconds = std::chrono::duration<double>(frameEnd - runStart).count();
        sample.waitSeconds = counters.fenceWaitSeconds + paceSleep + std::chrono::duration<double>(frameEnd - drawEnd).count();
        sample.frameSeconds = std::chrono::duration<double>(frameEnd - frameStart).count();
        frameStart = frameEnd;
        sample.allocations = heap_meter::allocations() - allocationsBefore;
        if (steppedNow) {
            stats.add(sample);
            if (stats.frames() % 30 == 0) {
                stats.noteMemory(static_cast<std::size_t>(std::max<std::int64_t>(0, heap_meter::liveBytes())),
                                 counters.gpuBufferBytes);
            }
            if (scaleChoice.automatic) {
                // The display's own wait is not work: only what the game and the driver did counts.
                const double busy = sample.simulationSeconds + sample.drawSeconds + counters.fenceWaitSeconds;
                const float next = scaleChoice.control.update(busy);
                if (next != renderer->settings().renderScale) {
                    settings.renderScale = next;
                    renderer->setSettings(settings);
                }
            }
        }
        if (options.frames && n >= *options.frames) break;
        if (bot && bot->finished()) break;
    }
    if (input.recorder) {
        input.recorder->Close();
        if (!input.recorder->ok()) {
            std::fprintf(stderr, "--record %s: the recording could not be written in full.\n", options.recordFile->c_str());
            if (code == 0) code = 1;
        }
    }
    RunFacts facts{stepped, stateDigest(engine), hashes.entries(), {}};
    if (bot) facts.autoplay = bot->report(engine.time().time());
    if (!writeReportIfAsked(options, engine, std::move(facts)) && code == 0) code = 1;
    finishSoundBank();
    if (options.statsFile) {
        StatsContext context;
        context.mode = capture ? "screenshot" : "window";
        context.scene = options.scene;
        context.simulatedSeconds = engine.time().time();
        context.wallSeconds = std::chrono::duration<double>(Clock::now() - runStart).count();
        context.renderScale = renderer->settings().renderScale;
        context.renderScaleAutomatic = scaleChoice.automatic;
        context.msaaSamples = renderer->counters().sceneSamples;
        context.glRenderer = renderer->rendererName();
        context.firstFrameSeconds = firstFrameSeconds;
        if (!writeStatsFile(*options.statsFile, stats, context, &error)) {
            std::fprintf(stderr, "Could not write the statistics: %s\n", error.c_str());
            if (code == 0) code = 1;
        }
    }
    return code;
}
