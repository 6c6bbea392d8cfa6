// The animated test scene in a window, or offscreen into a PNG:
//   SDL_VIDEODRIVER=offscreen anim-demo --frames 200 --screenshot out.png
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "demo_scene.h"
#include "engine/engine.h"
#include "engine/input_state.h"
#include "engine/scene_render/render_gather_system.h"
#include "engine/scene_render/screen.h"
#include "engine/static_reset.h"
#include "platform/render/renderer.h"
#include "platform/window.h"

// Returns 2 for bad arguments, 1 when the window, the renderer or the screenshot fails, and 0
// after a normal end. A frame count of 0 runs until the user quits.
int main(int argc, char** argv) {
    int frames = 0, width = 1280, height = 720;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last without its value fails this test and falls through to the usage
        // text.
        const bool hasValue = i + 1 < argc;
        if (arg == "--frames" && hasValue) {
            frames = std::atoi(argv[++i]);
        } else if (arg == "--screenshot" && hasValue) {
            screenshot = argv[++i];
        } else if (arg == "--size" && hasValue) {
            // Both numbers are needed: "800x600" fills two values and passes, "800" fills one and
            // exits with 2.
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) return 2;
        } else {
            std::fprintf(stderr, "usage: anim-demo [--frames N] [--screenshot FILE] [--size WxH]\n");
            return 2;
        }
    }
    // The picture is taken on the frame whose number equals the count, so an endless run would
    // never write it.
    if (!screenshot.empty() && frames <= 0) frames = 1;

    platform::WindowConfig config;
    config.title = "Payload Siege - animation";
    config.width = width;
    config.height = height;
    std::string error;
    auto window = platform::Window::open(config, &error);
    if (!window) {
        std::fprintf(stderr, "anim-demo: %s\n", error.c_str());
        return 1;
    }
    auto renderer = platform::Renderer::create(window->isGles(), &error);
    if (!renderer) {
        std::fprintf(stderr, "anim-demo: %s\n", error.c_str());
        return 1;
    }

    engine::resetStatics();
    // Fixed 60 Hz steps: the same frames every run, screenshots included.
    auto eng = std::make_unique<engine::Engine>();
    auto& gather = engine::RenderGatherSystem::of(*eng);
    gather.setBuildsFrames(true);
    buildAnimationDemo(*eng);

    engine::InputState input;
    for (int n = 1; frames == 0 || n <= frames; ++n) {
        window->pollEvents(input);
        if (input.quitRequested || input.wasPressed(engine::Key::Escape)) break;
        const glm::ivec2 fb{window->drawableWidth(), window->drawableHeight()};
        // Set before the step, so components that ask for the screen size see this frame's value.
        engine::Screen::setSize(glm::vec2(fb));
        // While paused the scene stands still but the last frame is still drawn, and n goes on
        // counting towards the limit.
        if (!input.paused) eng->step();
        gather.frame().uiScale = input.uiScale;
        renderer->draw(gather.frame(), fb);
        // Written after draw and before present, while the finished picture has not yet been
        // handed to the window.
        if (!screenshot.empty() && n == frames && !renderer->writeScreenshot(screenshot, &error)) {
            std::fprintf(stderr, "anim-demo: %s\n", error.c_str());
            return 1;
        }
        window->present();
    }
    // The engine is destroyed here while the renderer and the window still exist.
    eng.reset();
    return 0;
}
