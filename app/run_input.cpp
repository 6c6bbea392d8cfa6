/*
 * Prepares a run's input before the first frame and ties recordings to the state they started
 * from. The save files are hashed into a fingerprint, which --record stores in its header and
 * --replay compares with the current one. A replay that passes the checks overwrites the seed and
 * scene in the caller's options, so seeding and scene loading must come after this step.
 */
#include "app/run_input.h"

#include <cstdio>
#include <fstream>

#include "app/asset_folder.h"
#include "app/data_version.h"
#include "app/fnv_hash.h"
#include "engine/data_folder.h"
#include "engine/preferences.h"
#include "game/core/notification_keeper.h"
#include "game/core/save/save_store.h"

std::string savesFingerprint(const std::filesystem::path& dataFolder) {
    std::vector<std::string> names;
    // Joining a folder with a name that starts with a slash would drop the folder, so the slashes
    // go first.
    for (std::string_view name : save::allFileNames()) {
        while (!name.empty() && name.front() == '/') name.remove_prefix(1);
        names.emplace_back(name);
    }
    names.emplace_back(engine::kPreferenceFileName);
    names.emplace_back(NotificationKeeper::kFileName);
    Fnv64 hash;
    // The hash depends on the order of the names: reordering the list changes the fingerprint, and
    // recordings holding the old one are refused.
    for (const std::string& name : names) {
        hash.bytes(name);
        // Only what the game could read as a file: a folder or a device in a
        // file's place is counted as missing (reading it would throw or hang).
        std::error_code error;
        std::ifstream in;
        if (std::filesystem::is_regular_file(dataFolder / name, error)) in.open(dataFolder / name, std::ios::binary);
        if (!in) {
            hash.word(~0ULL);  // missing, unlike empty
            continue;
        }
        std::string bytes;
        // The last read usually falls short and fails, yet gcount() still counts its bytes: a
        // 5000-byte file gives 4096, then 904, then 0, which ends the loop.
        char buffer[4096];
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        // The length goes in ahead of the contents, so the end of one file cannot blur into the
        // name hashed next.
        hash.word(bytes.size());
        hash.bytes(bytes);
    }
    return hexOf(hash.value);
}

namespace {

// The replay's header against this game: the same data and the same saves,
// or the run would drift from the recorded one. Says why not on stderr.
bool replayCanPlay(const std::string& path, const RecordingHeader& header, const std::string& data, const std::string& saves) {
    if (header.dataVersion != data) {
        std::fprintf(stderr,
                     "--replay %s: it was recorded with other game data (data version %s; this game's data is %s), "
                     "so it would not play the same run. Not played.\n",
                     path.c_str(), header.dataVersion.c_str(), data.c_str());
        return false;
    }
    // A header without a saves fingerprint skips this check and plays on whatever saves are there.
    if (!header.saves.empty() && header.saves != saves) {
        std::fprintf(stderr,
                     "--replay %s: the recorded run started from other save files than those in %s, so it would "
                     "not play the same run. Not played: replay it into a copy of the saves it started from, or "
                     "into an empty folder (--data-dir) if it started from none.\n",
                     path.c_str(), engine::dataFolderPath().c_str());
        return false;
    }
    return true;
}

}  // namespace

// If both --replay and --input are given, the replay wins and the script file is not opened.
RunInput prepareRunInput(AppOptions& options) {
    RunInput input;
    const std::string& data = dataVersion(findAssetFolder(options.assetDir));
    // Read ahead of the run, so a recording's header describes the saves it started from, not
    // those it leaves.
    const std::string saves = savesFingerprint(engine::dataFolderPath());
    std::string error;
    if (options.replayFile) {
        input.script = InputScript::Load(*options.replayFile, error);
        if (!input.script) {
            std::fprintf(stderr, "--replay %s\n", error.c_str());
            input.exitCode = 2;
            return input;
        }
        const std::optional<RecordingHeader>& header = input.script->header();
        if (!header) {
            std::fprintf(stderr,
                         "--replay %s: not a recording (its first line must hold the seed and the data's version, "
                         "as --record writes it); play a hand-written script with --input.\n",
                         options.replayFile->c_str());
            input.exitCode = 2;
            return input;
        }
        if (!replayCanPlay(*options.replayFile, *header, data, saves)) {
            input.exitCode = 2;
            input.script.reset();
            return input;
        }
        // These replace any --seed and --scene from the command line.
        options.seed = header->seed;
        options.scene = header->scene;
        input.screen = header->screen;
    } else if (options.inputFile) {
        input.script = InputScript::Load(*options.inputFile, error);
        if (!input.script) {
            std::fprintf(stderr, "--input %s\n", error.c_str());
            input.exitCode = 2;
            return input;
        }
    }
    // Comes after the replay branch, so recording during a replay stores the replay's own seed and
    // scene.
    if (options.recordFile) {
        RecordingHeader header;
        header.seed = options.seed;
        header.dataVersion = data;
        header.scene = options.scene;
        header.saves = saves;
        input.recorder = InputRecorder::Open(*options.recordFile, header, error);
        if (!input.recorder) {
            std::fprintf(stderr, "%s\n", error.c_str());
            // A loaded script stays in place here, so callers must test exitCode, not the script.
            input.exitCode = 1;
        }
    }
    return input;
}
