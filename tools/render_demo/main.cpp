// The renderer's test scene in a window, or offscreen into a PNG:
//   SDL_VIDEODRIVER=offscreen render-demo --frames 3 --screenshot out.png
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/render_demo/render_demo.h"

// Turns the arguments into options and returns the demo's exit code, or 2 for bad arguments.
int main(int argc, char** argv) {
    platform::DemoRunOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option missing its value as the last argument matches no branch and prints the usage
        // text.
        bool hasValue = i + 1 < argc;
        if (arg == "--frames" && hasValue) {
            options.frames = std::atoi(argv[++i]);
        } else if (arg == "--screenshot" && hasValue) {
            options.screenshotPath = argv[++i];
        } else if (arg == "--size" && hasValue) {
            // Width and height must both parse, as in "1280x720".
            if (std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2) return 2;
        } else if (arg == "--gles") {
            options.preferGles = true;
        } else if (arg == "--no-vsync") {
            options.vsync = false;
        } else {
            std::fprintf(stderr, "usage: render-demo [--frames N] [--screenshot FILE] [--size WxH] [--gles] [--no-vsync]\n");
            return 2;
        }
    }
    // The screenshot belongs to the last counted frame, so an endless run is cut to one frame.
    if (!options.screenshotPath.empty() && options.frames <= 0) options.frames = 1;
    return platform::runRenderDemo(options);
}
