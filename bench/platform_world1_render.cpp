// World 1 as the game draws it: the real scene file, its follow camera on
// the hero, the HUD, offscreen at 1280x720, at render scales 1, 0.75 and
// 0.5 (the last argument, in hundredths). Each iteration is one whole frame:
// the game's step (which builds the render frame), drawing, and waiting for
// the GPU (glFinish), so frames per second is what the loop could reach
// without vsync. Reported separately: allocations per warm frame in the
// step and in drawing. For a software GL pin the cores and its threads:
//   LP_NUM_THREADS=2 taskset -c 0,1 build/release/bench/bench_platform_world1_render
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/allocation_counter.h"
#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/scene_render/render_gather_system.h"
#include "engine/scene_render/screen.h"
#include "engine/static_reset.h"
#include "engine/ui/input.h"
#include "engine/ui/ui_system.h"
#include "game/composition/game_scenes.h"
#include "game/core/save/save_load_manager.h"
#include "game/services/audio_services_setup.h"
#include "game/services/feedback_devices.h"
#include "game/services/sound_bank.h"
#include "platform/gl/gl_api.h"
#include "platform/render/renderer.h"
#include "platform/window.h"
#include "bench/support/bench_display.h"

namespace {

constexpr int kWorld1Scene = 3;

void BM_World1Frame(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto display = bench::openDisplay(state);
    if (!display) return;
    auto& window = display->window;
    auto& renderer = display->renderer;
    platform::RenderSettings settings;
    settings.renderScale = static_cast<float>(state.range(0)) / 100.0f;
    renderer->setSettings(settings);

    const auto saves = std::filesystem::temp_directory_path() / "bench-world1-saves";
    std::filesystem::remove_all(saves);
    std::filesystem::create_directories(saves);
    engine::setDataFolderOverride(saves);
    SaveLoadManager::SetDataFolder(saves.string());
    {
        engine::Engine engine(std::make_unique<engine::FixedFrameClock>(1.0 / 60.0));
        registerGameScenes(engine, defaultAssetFolder());
        FeedbackDevices::installRecordingAudio();
        FeedbackDevices::installRecordingHaptics();
        createAudioManager(engine, audioSetupFrom(SoundBank::silent()));
        createVibrationManager(engine);
        engine::RenderGatherSystem& gather = engine::RenderGatherSystem::of(engine);
        gather.setBuildsFrames(true);
        engine::UiSystem& ui = engine::UiSystem::of(engine);
        const glm::ivec2 size{window->drawableWidth(), window->drawableHeight()};
        engine::Screen::setSize(glm::vec2(size));
        engine::InputState idle;
        idle.drawableSize = size;
        idle.windowSize = size;
        engine.scenes().loadScene(kWorld1Scene);
        auto frame = [&] {
            engine::feedInput(engine, idle);
            engine.step();
        };
        // Warm: the scene settles, pools fill, shaders and buffers reach their sizes.
        for (int i = 0; i < 240; ++i) {
            frame();
            renderer->draw(gather.frame(), size, {&ui.canvasList()});
        }
        platform::gl::api.Finish();
        std::size_t stepAllocations = 0, drawAllocations = 0;
        double stepSeconds = 0.0, drawSeconds = 0.0;
        for (auto _ : state) {
            const std::size_t a0 = bench_support::allocations();
            const auto t0 = std::chrono::steady_clock::now();
            frame();
            const std::size_t a1 = bench_support::allocations();
            const auto t1 = std::chrono::steady_clock::now();
            renderer->draw(gather.frame(), size, {&ui.canvasList()});
            drawAllocations += bench_support::allocations() - a1;
            platform::gl::api.Finish();
            const auto t2 = std::chrono::steady_clock::now();
            stepAllocations += a1 - a0;
            stepSeconds += std::chrono::duration<double>(t1 - t0).count();
            drawSeconds += std::chrono::duration<double>(t2 - t1).count();
        }
        const auto n = static_cast<double>(state.iterations());
        state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
        state.counters["stepMs"] = stepSeconds * 1000.0 / n;
        state.counters["drawMs"] = drawSeconds * 1000.0 / n;
        state.counters["allocsStep"] = static_cast<double>(stepAllocations) / n;
        state.counters["allocsDraw"] = static_cast<double>(drawAllocations) / n;
        state.counters["drawCalls"] = renderer->counters().drawCalls;
        state.counters["meshes"] = static_cast<double>(gather.frame().meshes.size());
        state.counters["gpuMB"] = static_cast<double>(renderer->counters().gpuBufferBytes) / (1024.0 * 1024.0);
    }
    SaveLoadManager::Reset();
    engine::resetStatics();
    std::filesystem::remove_all(saves);
}
BENCHMARK(BM_World1Frame)->Arg(100)->Arg(75)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
