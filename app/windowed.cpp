// The desktop loop: the window and its renderer, real frame times, sound and
// rumble; and the same loop on fixed frame times for --screenshot.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/feedback_services.h"
#include "app/frame_pacing.h"
#include "app/quit_signal.h"
#include "app/run_loop.h"
#include "engine/engine.h"
#include "game/core/game_scenes.h"
#include "engine/scene_render/render_gather_system.h"
#include "engine/scene_render/screen.h"
#include "engine/ui/input.h"
#include "engine/ui/ui_system.h"
#include "game/services/feedback_devices.h"
#include "platform/audio/sdl_audio_output.h"
#include "platform/audio/sdl_haptics.h"
#include "platform/render/renderer.h"
#include "platform/window.h"

namespace {

// While paused the loop still answers the window (and redraws what it showed),
// but no time passes in the game.
constexpr Uint32 kPausedPollMilliseconds = 50;

}  // namespace

bool hasDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool named = driver && *driver;
    if (!named && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

int runWindowed(const AppOptions& options) {
    const bool capture = options.screenshot.has_value();
    applySeed(options);
    // The sound bank is built on a worker while the window and the GL
    // context come up, which take about as long.
    beginSoundBank();

    platform::WindowConfig config;
    config.width = 1280;
    config.height = 720;
    // The engine's clock paces the frames (targetFrameRate); a capture runs
    // as fast as it can on fixed frame times, so frame N is the same every time.
    config.frameCapHz = 0.0;
    config.vsync = !capture;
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
        auto real = std::make_unique<RealFrameClock>();
        realClock = real.get();  // owned by the engine below, which outlives every use
        clock = std::move(real);
    }
    engine::Engine engine(std::move(clock));
    engine.time().setTargetFrameRate(60);

    FeedbackDevices::installAudio(platform::openAudioOutput(&FeedbackDevices::realClock));
    auto rumble = std::make_unique<platform::SdlHaptics>(&FeedbackDevices::realClock);
    platform::SdlHaptics& haptics = *rumble;  // FeedbackDevices keeps it until handBack
    FeedbackDevices::installHaptics(std::move(rumble));

    engine::InputState input;
    engine::RenderGatherSystem& gather = engine::RenderGatherSystem::of(engine);
    gather.setBuildsFrames(true);
    engine::UiSystem& ui = engine::UiSystem::of(engine);
    if (const int code = startFirstScene(engine, options); code != 0) return code;

    PauseGate pause(FeedbackDevices::audio(), realClock);
    bool hadGamepad = false;
    int code = 0;
    std::int64_t stepped = 0;
    for (std::int64_t n = 1;; ++n) {
        window->pollEvents(input);
        if (input.quitRequested || input.wasPressed(engine::Key::Escape) || quitSignalled()) break;
        if (input.gamepad.connected != hadGamepad) {
            hadGamepad = input.gamepad.connected;
            haptics.refreshControllers();
        }
        const glm::ivec2 framebuffer{window->drawableWidth(), window->drawableHeight()};
        engine::Screen::setSize(glm::vec2(framebuffer));
        if (pause.shouldStep(input.paused && !capture)) {
            engine::feedInput(engine, input);
            engine.step();
            ++stepped;
        } else {
            SDL_Delay(kPausedPollMilliseconds);
            --n;  // a paused loop is not a frame of the game
        }

        engine::RenderFrame& frame = gather.frame();
        frame.canvas = ui.canvasList();
        frame.uiScale = window->uiScale();
        renderer->draw(frame, framebuffer);
        if (capture && n == options.frames.value_or(1)) {
            if (!renderer->writeScreenshot(*options.screenshot, &error)) {
                std::fprintf(stderr, "Could not write the screenshot: %s\n", error.c_str());
                code = 1;
            }
            break;
        }
        window->present();
        if (options.frames && n >= *options.frames) break;
    }
    if (!writeReportIfAsked(options, engine, stepped) && code == 0) code = 1;
    return code;
}
