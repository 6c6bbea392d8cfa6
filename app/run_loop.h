#pragma once
#include "app/options.h"

namespace engine { class Engine; }

// Runs the game with these options and returns the process exit code.
int runGame(const AppOptions& options);

// True when a video device can be opened (a display, or SDL_VIDEODRIVER
// naming one such as "offscreen").
bool hasDisplay();
int runWindowed(const AppOptions& options);

// Registers the scenes read from the asset folder of these options; prints
// every problem and returns false when a scene or template file is broken.
bool registerScenesOrSay(engine::Engine& engine, const AppOptions& options);
