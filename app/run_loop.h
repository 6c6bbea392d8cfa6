#pragma once
#include "app/options.h"

// Runs the game with these options and returns the process exit code.
int runGame(const AppOptions& options);

// True when a video device can be opened (a display, or SDL_VIDEODRIVER
// naming one such as "offscreen").
bool hasDisplay();
int runWindowed(const AppOptions& options);
