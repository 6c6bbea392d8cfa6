// The desktop loop: an SDL2 window, real frame times, close on quit.
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "app/run_loop.h"
#include "engine/engine.h"
#include "game/core/game_scenes.h"

namespace {

// Measures real frame times and sleeps to honour the target frame rate.
class RealFrameClock final : public engine::FrameClock {
public:
    double nextFrameSeconds(int targetFrameRate) override {
        using clock = std::chrono::steady_clock;
        auto now = clock::now();
        if (targetFrameRate > 0) {
            const auto frame = std::chrono::duration<double>(1.0 / targetFrameRate);
            const auto due = last_ + std::chrono::duration_cast<clock::duration>(frame);
            if (now < due) {
                std::this_thread::sleep_until(due);
                now = clock::now();
            }
        }
        const double seconds = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        return seconds;
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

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
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "Could not start the video system: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Payload Siege", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "Could not open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }

    engine::Engine engine(std::make_unique<RealFrameClock>());
    engine.time().setTargetFrameRate(60);
    int code = 0;
    if (!registerScenesOrSay(engine, options)) {
        code = 1;
    } else if (!engine.scenes().hasScene(options.scene)) {
        std::fprintf(stderr, "Scene %d is not part of this build yet.\n", options.scene);
        code = 2;
    } else {
        engine.scenes().loadScene(options.scene);
        bool running = true;
        std::int64_t frame = 0;
        while (running) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                if (event.type == SDL_QUIT) running = false;
            }
            engine.step();
            if (options.frames && ++frame >= *options.frames) running = false;
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}
