#pragma once
// A lit test scene with world UI and a HUD-like canvas: what the app shows
// before the game's own scenes exist, the render tests' fixture and the
// benchmark's load. Also a small loop that opens a window and shows it.
#include <glm/vec2.hpp>
#include <string>

#include "engine/render/render_frame.h"

namespace platform {

struct DemoSceneOptions {
    int extraObjects = 0;     // more lit props scattered around (benchmarks)
    int particles = 40;
    bool hud = true;
    float time = 0.0f;        // seconds; animates the props
};

// Fills `frame` (cleared first) for a framebuffer of the given size.
void buildDemoFrame(engine::RenderFrame& frame, glm::ivec2 framebuffer, const DemoSceneOptions& options);

struct DemoRunOptions {
    int width = 1280, height = 720;
    int frames = 0;               // 0 = until the window closes
    std::string screenshotPath;   // written after the last frame when set
    bool vsync = true;
    int msaaSamples = 4;
    bool preferGles = false;
};

// Opens a window, shows the demo scene (WASD/arrows/stick move the camera
// target, Escape quits) and returns a process exit code.
int runRenderDemo(const DemoRunOptions& options);

}  // namespace platform
