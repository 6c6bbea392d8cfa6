#pragma once
#include <cstdint>

#include <memory>
#include <optional>
#include <string>

#include "app/options.h"
#include "app/run_report.h"

class SoundBank;
namespace engine { class Engine; }
namespace autoplay { class Bot; }

// Runs the game with these options and returns the process exit code.
int runGame(const AppOptions& options);

// What a headless run ended with.
struct HeadlessRun {
    int exitCode = 0;
    std::int64_t frames = 0;
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;
    std::uint64_t digest = 0;  // stateDigest() after the last frame
    int scene = 0;             // the first scene (a replay's own)
    // With --autoplay: what the bot did, as an --input script.
    std::string botScript;
};

// The scene with no window, no GL and no audio device: fixed 1/60 s frames
// as fast as the machine goes, recording audio and haptics bound in their
// place, on the silent sound bank (the real clips' names and lengths, so
// what they record is what a window would play). Seeds the gameplay stream from --seed (the default seed without).
HeadlessRun runHeadless(const AppOptions& options);

// True when a video device can be opened (a display, or SDL_VIDEODRIVER
// naming one such as "offscreen").
bool hasDisplay();
int runWindowed(const AppOptions& options);

// Seeds the gameplay stream as the options say (the default seed without --seed).
void applySeed(const AppOptions& options);

// Registers the scenes read from the asset folder of these options; prints
// every problem and returns false when a scene or template file is broken.
bool registerScenesOrSay(engine::Engine& engine, const AppOptions& options);

// Registers the scenes, creates the sound and vibration services and loads
// the first scene. Returns 0, or the exit code after printing why not (1: the
// scene files are broken, 2: the scene is not part of the build).
int startFirstScene(engine::Engine& engine, const AppOptions& options, const SoundBank& bank);

// Writes the --report file when the options ask for one; false when it could
// not be written (the reason is on stderr). Fills in the facts' data version.
bool writeReportIfAsked(const AppOptions& options, engine::Engine& engine, RunFacts facts);

// The bot when the options ask for it (--autoplay), else nothing.
std::unique_ptr<autoplay::Bot> makeBotIfAsked(const AppOptions& options);
