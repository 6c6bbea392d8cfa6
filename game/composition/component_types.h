#pragma once
// The one place that puts every component type of the game (and the
// engine's own) and every enumeration of enums.h in the process-wide
// registry, so scene and template files can name them. Each subsystem
// describes its own types' fields; this root decides which are registered.
// Safe to call again.
void registerGameComponentTypes();
