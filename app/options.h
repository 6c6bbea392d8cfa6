#pragma once
// The command line of payload-siege. Parsing never exits the process itself:
// the caller decides, so a wrong option gets its message and exit code 2.
#include <glm/vec2.hpp>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct AppOptions {
    bool headless = false;
    std::optional<std::int64_t> frames;  // stop after this many frames
    std::optional<std::string> dataDir;
    std::optional<std::uint64_t> seed;
    int scene = 0;
    bool checkData = false;  // check the authored data and exit
    std::optional<std::string> assetDir;
    // --map FILE.png: draw world `mapWorld`'s layout into FILE and exit.
    std::optional<std::string> mapFile;
    int mapWorld = 1;
    // Write frame `frames` of the window as a PNG here, then exit (needs --frames).
    std::optional<std::string> screenshot;
    // --report FILE.json: what the run ended with, written at exit (also on
    // Esc, the window's close button and SIGTERM).
    std::optional<std::string> report;
    // --render-scale: the share of the window the 3D scene is drawn at
    // (0.25..1); 0 = chosen from the measured frame time. Unset: the
    // preference, else automatic.
    std::optional<float> renderScale;
    // --window WxH: the window's size in pixels (default 1280x720); a headless
    // run lays its interface out and places scripted taps on a screen this size.
    std::optional<glm::ivec2> windowSize;
    // --stats FILE.json: the run's frame-time percentiles, memory and
    // allocations, written at exit.
    std::optional<std::string> statsFile;
    // --input FILE: scripted stick and taps (see input_script.h).
    std::optional<std::string> inputFile;
    // --record FILE: the run's input, in the --input format after a header
    // (see input_recorder.h).
    std::optional<std::string> recordFile;
    // --replay FILE: a recording played back; its header gives the seed and
    // the first scene and is checked against the data and the saves.
    std::optional<std::string> replayFile;
    // --autoplay: the bot plays (app/autoplay/), until --until says.
    bool autoplay = false;
    std::string until = "world-complete";
};

struct ParsedOptions {
    AppOptions options;
    // Set when the program should stop right away with this code (0 after
    // --help or --version, 2 after a bad option); `message` is printed.
    std::optional<int> exitCode;
    std::string message;
};

// `scenes` names the scenes of this build for --help (e.g. "0 Bootstrap, 3
// World1"); it is only called when help is asked for.
using SceneLister = std::function<std::string()>;
// Gives the data version of an asset folder (the --assets one, or the default
// when null) for --version; only called when the version is asked for.
using DataVersionReader = std::function<std::string(const std::optional<std::string>& assetFolder)>;
ParsedOptions parseOptions(const std::vector<std::string>& args, const SceneLister& scenes = {},
                           const DataVersionReader& dataVersion = {});
