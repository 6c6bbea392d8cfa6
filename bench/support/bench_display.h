#pragma once
// The window and renderer the rendering benchmarks draw into: 1280x720, no
// vsync, no frame cap, no multisampling, no high-DPI scaling, so figures
// measure our drawing and nothing the display adds.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/render/renderer.h"
#include "platform/window.h"

namespace bench {

inline platform::WindowConfig displayConfig() {
    platform::WindowConfig config;
    config.width = 1280;
    config.height = 720;
    config.vsync = false;
    config.frameCapHz = 0.0;
    config.msaaSamples = 0;
    config.highDpi = false;
    return config;
}

struct Display {
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::Renderer> renderer;
};

// Opens both, or marks the benchmark skipped with the reason.
inline std::optional<Display> openDisplay(benchmark::State& state) {
    std::string error;
    Display d;
    d.window = platform::Window::open(displayConfig(), &error);
    if (!d.window) {
        state.SkipWithError(error.c_str());
        return std::nullopt;
    }
    d.renderer = platform::Renderer::create(d.window->isGles(), &error);
    if (!d.renderer) {
        state.SkipWithError(error.c_str());
        return std::nullopt;
    }
    return d;
}

}  // namespace bench
