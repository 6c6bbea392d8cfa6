// Frame cost of the renderer offscreen at 1280x720: 1000 lit objects, 200
// particles and a HUD-like canvas with world-space bars and text; and the
// start-up time from nothing to the first finished frame.
// Run with SDL_VIDEODRIVER=offscreen on a machine without a display.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/gl/gl_api.h"
#include "platform/render/renderer.h"
#include "tools/render_demo/render_demo.h"
#include "platform/window.h"
#include "bench/support/bench_display.h"

namespace {

// Waits for the GPU (or llvmpipe's threads) so the time covers the whole frame.
void finishFrame() { platform::gl::api.Finish(); }

void BM_RenderFrame(benchmark::State& state) {
    auto display = bench::openDisplay(state);
    if (!display) return;
    auto& window = display->window;
    auto& renderer = display->renderer;
    glm::ivec2 size{window->drawableWidth(), window->drawableHeight()};
    engine::RenderFrame frame;
    platform::DemoSceneOptions options;
    // range(0) is the total number of lit objects; the demo scene's own count towards it.
    platform::buildDemoFrame(frame, size, {0, 0, true, 0.0f});
    options.extraObjects = std::max(0, static_cast<int>(state.range(0)) - static_cast<int>(frame.meshes.size()));
    options.particles = static_cast<int>(state.range(1));
    // The frame is built once: this measures drawing, not the game filling the list.
    platform::buildDemoFrame(frame, size, options);
    for (auto _ : state) {
        renderer->draw(frame, size);
        finishFrame();
        window->present();
    }
    state.counters["meshes"] = static_cast<double>(frame.meshes.size());
    state.counters["particles"] = static_cast<double>(frame.particles.size());
    state.counters["drawCalls"] = renderer->stats().meshDrawCalls;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderFrame)->Args({1000, 200})->Args({0, 40})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        std::string error;
        auto window = platform::Window::open(bench::displayConfig(), &error);
        if (!window) {
            state.SkipWithError(error.c_str());
            return;
        }
        auto renderer = platform::Renderer::create(window->isGles(), &error);
        if (!renderer) {
            state.SkipWithError(error.c_str());
            return;
        }
        glm::ivec2 size{window->drawableWidth(), window->drawableHeight()};
        engine::RenderFrame frame;
        platform::buildDemoFrame(frame, size, {944, 200, true, 0.0f});
        renderer->draw(frame, size);
        finishFrame();
        window->present();
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
