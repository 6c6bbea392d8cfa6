#pragma once
// What drives a run, set up before its first frame: the --input script or
// the --replay recording (checked against this game's data and the saves it
// starts from), and the --record file.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/input_recorder.h"
#include "app/input_script.h"
#include "app/options.h"

struct RunInput {
    std::optional<InputScript> script;
    std::unique_ptr<InputRecorder> recorder;
    // A replay's screen: the run lays itself out as the recorded one did.
    std::optional<glm::ivec2> screen;
    int exitCode = 0;  // 2: a script or recording that cannot be played; 1: --record cannot write
};

// Reads --input or --replay and opens --record. A replay sets `options`'
// seed and scene from its header. On a problem it prints why and sets
// exitCode. Call it with the data folder already chosen.
RunInput prepareRunInput(AppOptions& options);

// A fingerprint of the files a run reads from the data folder at start (the
// seven saves, the preference store, the kept notifications); missing files
// count as missing. Sixteen hex digits.
std::string savesFingerprint(const std::filesystem::path& dataFolder);
