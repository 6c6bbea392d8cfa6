// payload-siege: parses the command line, sets up the data folder and the
// random seed, and runs the frame loop headless or in a window.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/asset_folder.h"
#include "app/data_version.h"
#include "app/options.h"
#include "app/run_loop.h"
#include "app/scene_list.h"

int main(int argc, char** argv) {
    const ParsedOptions parsed = parseOptions(
        std::vector<std::string>(argv, argv + argc), [] { return describeSceneFiles(findAssetFolder(std::nullopt)); },
        [](const std::optional<std::string>& assets) {
            const std::optional<std::filesystem::path> chosen = assets ? std::optional<std::filesystem::path>(*assets) : std::nullopt;
            return dataVersion(findAssetFolder(chosen));
        });
    if (parsed.exitCode) {
        std::fputs(parsed.message.c_str(), *parsed.exitCode == 0 ? stdout : stderr);
        return *parsed.exitCode;
    }
    return runGame(parsed.options);
}
