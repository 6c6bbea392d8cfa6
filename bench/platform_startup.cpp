// Start-up time to the first frame, the way payload-siege starts: the sound
// bank built on a worker while the window, the GL context and the renderer
// come up, then the audio device and the audio and vibration services, the
// scenes read from their files, scene 0 and one frame drawn and presented. Offscreen (SDL_VIDEODRIVER=offscreen) unless a display is named.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <future>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/scene_render/render_gather_system.h"
#include "engine/scene_render/screen.h"
#include "engine/static_reset.h"
#include "engine/ui/input.h"
#include "engine/ui/ui_system.h"
#include "app/demo/start_up_showcase.h"
#include "game/composition/game_scenes.h"
#include "game/services/audio_services_setup.h"
#include "game/services/feedback_devices.h"
#include "game/services/sound_bank.h"
#include "platform/audio/sdl_audio_output.h"
#include "platform/render/renderer.h"
#include "platform/window.h"

namespace {

void useOffscreenWithoutDisplay() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
}

platform::WindowConfig appWindow() {
    platform::WindowConfig config;
    config.width = 1280;
    config.height = 720;
    config.frameCapHz = 0.0;
    config.vsync = false;  // a swap must not wait for the display in a measurement
    return config;
}

// Everything a started game holds, so the benchmark can end it untimed.
struct Started {
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::Renderer> renderer;
    std::unique_ptr<engine::Engine> engine;
    engine::InputState input;
    ~Started() {
        engine.reset();
        FeedbackDevices::installRecordingAudio();  // closes the audio device
        renderer.reset();
        window.reset();
        engine::resetStatics();
    }
};

void BM_StartToFirstFrame(benchmark::State& state) {
    useOffscreenWithoutDisplay();
    for (auto _ : state) {
        auto run = std::make_unique<Started>();
        std::future<SoundBank> sounds = std::async(std::launch::async, &SoundBank::synthesise);
        std::string error;
        run->window = platform::Window::open(appWindow(), &error);
        if (!run->window) {
            state.SkipWithError(("no window: " + error).c_str());
            return;
        }
        run->renderer = platform::Renderer::create(run->window->isGles(), &error);
        run->engine = std::make_unique<engine::Engine>(std::make_unique<engine::FixedFrameClock>(1.0 / 60.0));
        FeedbackDevices::installAudio(platform::openAudioOutput(&FeedbackDevices::realClock, nullptr));
        engine::RenderGatherSystem& gather = engine::RenderGatherSystem::of(*run->engine);
        gather.setBuildsFrames(true);
        registerGameScenes(*run->engine, defaultAssetFolder(), addStartUpShowcase);
        createAudioManager(*run->engine, audioSetupFrom(sounds.get()));
        createVibrationManager(*run->engine);
        run->engine->scenes().loadScene(0);
        run->window->pollEvents(run->input);
        const glm::ivec2 size{run->window->drawableWidth(), run->window->drawableHeight()};
        engine::Screen::setSize(glm::vec2(size));
        engine::feedInput(*run->engine, run->input);
        run->engine->step();
        engine::RenderFrame& frame = gather.frame();
        frame.canvas = engine::UiSystem::of(*run->engine).canvasList();
        run->renderer->draw(frame, size);
        run->window->present();
        state.PauseTiming();  // ending the game is not start-up
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// The window, the context and the renderer alone (shaders, glyph atlas).
void BM_OpenWindowAndRenderer(benchmark::State& state) {
    useOffscreenWithoutDisplay();
    for (auto _ : state) {
        std::string error;
        auto window = platform::Window::open(appWindow(), &error);
        if (!window) {
            state.SkipWithError(("no window: " + error).c_str());
            return;
        }
        auto renderer = platform::Renderer::create(window->isGles(), &error);
        benchmark::DoNotOptimize(renderer.get());
    }
}
BENCHMARK(BM_OpenWindowAndRenderer)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
