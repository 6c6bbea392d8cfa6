/*
 * Turns the command line into AppOptions, or into an exit code and a message when the run should
 * stop there. Options are declared on a CLI11 app with validators and needs/excludes rules, parsed
 * in one go, then copied to the result. Some are bound straight to the result; the others land in
 * locals and are copied only if they were given, so that leaving one out differs from giving it a
 * value. Rules that CLI11 is not asked to check, such as empty file names, follow the parse.
 * Messages are returned, not printed.
 */
#include <cstdio>
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <sstream>

#include "app/autoplay/autoplay_goal.h"
#include "engine/build_info.h"
#include "game/core/world_table.h"

namespace {

// The value given to `name` (as "--name V" or "--name=V"), when it is there.
std::optional<std::string> valueOf(const std::vector<std::string>& args, const std::string& name) {
    // Starts at 1 to pass over the program name; the first match wins.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == name && i + 1 < args.size()) return args[i + 1];
        // The "=" belongs to the prefix: "--assets=data" gives "data", while a longer option that
        // merely starts with the same letters does not match.
        if (args[i].rfind(name + "=", 0) == 0) return args[i].substr(name.size() + 1);
    }
    return std::nullopt;
}

}  // namespace

// args is the whole argv, program name first. An exitCode in the result tells the caller to print
// message and return that code; with none set, options are ready to run. Both callbacks may be
// empty functions, and they are called only when the help or version text needs them.
ParsedOptions parseOptions(const std::vector<std::string>& args, const SceneLister& scenes, const DataVersionReader& dataVersion) {
    ParsedOptions result;
    AppOptions& o = result.options;

    CLI::App app{"Payload Siege: a 3D action and base-building game.", "payload-siege"};
    // The data's version is read from the files: only when it is asked for.
    std::string version(engine::gameVersion());
    // The version text has to be ready before the parse, when assetDir is not filled in yet, so
    // --assets is looked up in the raw arguments.
    if (dataVersion && std::find(args.begin(), args.end(), "--version") != args.end())
        version += "\ndata version " + dataVersion(valueOf(args, "--assets"));
    app.set_version_flag("--version", version);
    app.add_flag("--headless", o.headless, "Run with no window, no GL and no audio device (fixed 1/60 s frames)");
    std::int64_t frames = 0;
    auto* framesOpt = app.add_option("--frames", frames, "Stop after N frames")
                          ->check(CLI::Validator(
                              [](std::string& value) -> std::string {
                                  try {
                                      std::size_t used = 0;
                                      // The number must reach the end of the text, so "12abc" (2
                                      // of 5 characters) is refused as well as "0". Text that is
                                      // no number, or one too large, makes stoll throw and ends at
                                      // the same message.
                                      if (std::stoll(value, &used) > 0 && used == value.size()) return {};
                                  } catch (const std::exception&) {
                                  }
                                  return "expected a whole number of frames above 0, got '" + value + "'";
                              },
                              "N"));
    std::string dataDir;
    auto* dataOpt = app.add_option("--data-dir", dataDir, "Folder for saves and preferences");
    std::uint64_t seed = 0;
    auto* seedOpt = app.add_option("--seed", seed, "Seed of the gameplay random generator")
                        ->check(CLI::Validator(
                            [](std::string& value) -> std::string {
                                // Digits only, which keeps out a minus sign; 20 digits is the
                                // length of the largest 64-bit value.
                                const bool digits = !value.empty() && value.size() <= 20 &&
                                                    value.find_first_not_of("0123456789") == std::string::npos;
                                return digits ? std::string{} : "expected a whole number from 0 up, got '" + value + "'";
                            },
                            "N"));
    // Only the scenes that exist: reading their files is left for when help is shown.
    const bool helpAsked = std::find_if(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; }) != args.end();
    std::string sceneHelp = "Build index of the first scene";
    if (helpAsked && scenes) {
        const std::string list = scenes();
        sceneHelp += list.empty() ? " (no scene files found)" : " (in this build: " + list + ")";
    }
    app.add_option("--scene", o.scene, sceneHelp)
        ->check(CLI::Range(worlds::kBootstrapScene, worlds::kLastScene));

    app.add_flag("--check-data", o.checkData, "Check every authored data file, list each problem found, and exit");
    std::string assetDir;
    auto* assetOpt = app.add_option("--assets", assetDir, "Folder of the authored data (default: the installed or source copy)")
                         ->check(CLI::ExistingDirectory);

    std::string mapFile;
    auto* mapOpt = app.add_option("--map", mapFile, "Draw a world's layout, seen from above, into this PNG file and exit");
    app.add_option("--world", o.mapWorld, "The world --map draws (1 to " + std::to_string(worlds::kCount) + ")")->check(CLI::Range(1, worlds::kCount))->needs(mapOpt);

    std::string screenshot;
    auto* shotOpt = app.add_option("--screenshot", screenshot,
                                   "Write frame N (of --frames N) as a PNG to FILE and exit; works with SDL_VIDEODRIVER=offscreen")
                        ->type_name("FILE")
                        ->needs(framesOpt);
    // excludes works both ways, so the two are refused together in either order. The rule is set
    // here because it needs shotOpt to exist.
    app.get_option("--headless")->excludes(shotOpt);
    std::string inputFile;
    auto* inputOpt = app.add_option("--input", inputFile, "Scripted stick and taps, one JSON object a line")
                         ->type_name("FILE")
                         ->check(CLI::ExistingFile);
    std::string recordFile;
    auto* recordOpt = app.add_option("--record", recordFile,
                                     "Write the run's input (stick, taps, back) to FILE in the --input format, "
                                     "after a line with the seed and the data's version")
                          ->type_name("FILE");
    std::string replayFile;
    // The recording brings its own input and seed, hence the excludes for --input and --seed.
    // --scene is refused after the parse instead, with a message of its own.
    auto* replayOpt = app.add_option("--replay", replayFile,
                                     "Play a --record file back with its seed and first scene; refused when it was "
                                     "recorded with other game data or from other saves")
                          ->type_name("FILE")
                          ->check(CLI::ExistingFile)
                          ->excludes(inputOpt)
                          ->excludes(seedOpt);
    auto* autoplayOpt = app.add_flag("--autoplay", o.autoplay,
                                     "A bot plays as a person would, through the stick and taps (headless: as fast as the machine goes)");
    autoplayOpt->excludes(inputOpt)->excludes(replayOpt);
    app.add_option("--until", o.until,
                   "How far --autoplay plays: world-complete (default), zone:N (zone N of the world won) or minutes:M (game time)")
        ->type_name("GOAL")
        ->needs(autoplayOpt)
        ->check(CLI::Validator(
            [](std::string& value) -> std::string {
                // Parse serves only as a yes or no here; its result is dropped.
                return autoplay::Goal::Parse(value) ? std::string{}
                                                    : "expected world-complete, zone:N or minutes:M, got '" + value + "'";
            },
            ""));
    std::string report;
    auto* reportOpt = app.add_option("--report", report,
                                     "Write what the run ended with (scene, frames, game time, coins, buildings...) as JSON to FILE at exit")
                          ->type_name("FILE");

    std::string renderScale;
    auto* scaleOpt = app.add_option("--render-scale", renderScale,
                                    "Share of the window the 3D scene is drawn at, 0.25 to 1, or 'auto' to follow the frame time "
                                    "(default: the saved setting, else auto)")
                         ->type_name("auto|X")
                         ->check(CLI::Validator(
                             [](std::string& value) -> std::string {
                                 if (value == "auto") return {};
                                 try {
                                     std::size_t used = 0;
                                     const float v = std::stof(value, &used);
                                     // "0.5x" is refused because the number ends after 3 of 4
                                     // characters, and "nan" because it fails both comparisons.
                                     if (used == value.size() && v >= 0.25f && v <= 1.0f) return {};
                                 } catch (const std::exception&) {
                                 }
                                 return "expected 'auto' or a number from 0.25 to 1, got '" + value + "'";
                             },
                             ""));
    std::string windowSize;
    auto* windowOpt = app.add_option("--window", windowSize, "Size of the window in pixels, and of the screen of a headless run (default 1280x720; 1080x1920 is a portrait phone)")
                          ->type_name("WxH")
                          ->check(CLI::Validator(
                              [](std::string& value) -> std::string {
                                  int w = 0, h = 0;
                                  char x = 0;
                                  // "1280x720" gives 1280, 'x' and 720, which is three
                                  // conversions; "1280x" gives two and is refused.
                                  if (std::sscanf(value.c_str(), "%d%c%d", &w, &x, &h) == 3 && (x == 'x' || x == 'X') && w >= 160 &&
                                      h >= 160 && w <= 8192 && h <= 8192)
                                      return {};
                                  return "expected WIDTHxHEIGHT (160 to 8192 each), got '" + value + "'";
                              },
                              ""));
    std::string statsFile;
    auto* statsOpt = app.add_option("--stats", statsFile,
                                    "At exit, write the run's frame-time percentiles, peak memory and allocations per frame to FILE.json")
                         ->type_name("FILE.json");

    // CLI11 wants argv order without the program name, reversed.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    // Reversing put the program name last: {prog, --seed, 5} became {5, --seed, prog}, and the pop
    // drops prog.
    if (!reversed.empty()) reversed.pop_back();
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        std::ostringstream out, err;
        // CLI11 throws for --help and --version too, with code 0. exit writes the text into these
        // streams in place of the console, and any other code becomes 2.
        const int code = app.exit(e, out, err);
        result.exitCode = code == 0 ? 0 : 2;
        result.message = out.str() + err.str();
        return result;
    }
    // An option tests true only if it was given, so without --frames the local's 0 does not reach
    // o.frames.
    if (*framesOpt) o.frames = frames;
    if (*reportOpt) o.report = report;
    if (*inputOpt) o.inputFile = inputFile;
    if (*recordOpt) {
        // No validator looks at this name, so an empty one is caught here. --data-dir, --map,
        // --screenshot and --stats get the same check below.
        if (recordFile.empty()) {
            result.exitCode = 2;
            result.message = "--record: the file name is empty\n";
            return result;
        }
        o.recordFile = recordFile;
    }
    if (*replayOpt) {
        // --scene writes straight into o.scene and its option pointer is not kept, so count tells
        // whether it was given.
        if (app.count("--scene") > 0) {
            result.exitCode = 2;
            result.message = "--replay: the recording gives the first scene; leave out --scene\n";
            return result;
        }
        o.replayFile = replayFile;
        // Comparing resolved paths catches two spellings of one file, such as "run.txt" and
        // "./run.txt". The weak form is used because the file to record may not exist yet.
        // o.recordFile has to be set above before this test.
        if (o.recordFile && std::filesystem::weakly_canonical(*o.recordFile) == std::filesystem::weakly_canonical(replayFile)) {
            result.exitCode = 2;
            result.message = "--record would write over the --replay file it plays\n";
            return result;
        }
    }
    if (*dataOpt) {
        if (dataDir.empty()) {
            result.exitCode = 2;
            result.message = "--data-dir: the folder name is empty\n";
            return result;
        }
        o.dataDir = dataDir;
    }
    if (*seedOpt) o.seed = seed;
    if (*assetOpt) o.assetDir = assetDir;
    if (*mapOpt) {
        if (mapFile.empty()) {
            result.exitCode = 2;
            result.message = "--map: the file name is empty\n";
            return result;
        }
        o.mapFile = mapFile;
    }
    if (*shotOpt) {
        if (screenshot.empty()) {
            result.exitCode = 2;
            result.message = "--screenshot: the file name is empty\n";
            return result;
        }
        o.screenshot = screenshot;
    }
    if (*windowOpt) {
        int w = 0, h = 0;
        char x = 0;
        // The validator has already accepted this text in the same format, so the number of
        // conversions is not checked again.
        std::sscanf(windowSize.c_str(), "%d%c%d", &w, &x, &h);
        o.windowSize = glm::ivec2(w, h);
    }
    // 0 stands for auto and cannot clash with a given scale, since the validator lets nothing
    // below 0.25 through.
    if (*scaleOpt) o.renderScale = renderScale == "auto" ? 0.0f : std::stof(renderScale);
    if (*statsOpt) {
        if (statsFile.empty()) {
            result.exitCode = 2;
            result.message = "--stats: the file name is empty\n";
            return result;
        }
        o.statsFile = statsFile;
    }
    // exitCode is still unset here, which is the caller's sign to go on and run.
    return result;
}
