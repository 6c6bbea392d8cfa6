#pragma once
// --map FILE.png [--world N]: a top-down picture of a world's layout, drawn
// in software from the world's scene file.
#include <string>

#include "app/map_canvas.h"
#include "app/options.h"
#include "game/world/world_layout.h"

// Draws the layout (areas, borders, gates, pads, spawn points, buildings,
// domes, the payload's track, the mother base, labels and a legend).
MapCanvas DrawWorldLayout(const WorldLayout& layout, const std::string& title);

// Reads world N's scene from the asset folder, builds it without running
// it and writes the map. Returns the exit code (0 written, 1 on a problem,
// which is printed).
int runMap(const AppOptions& options);
