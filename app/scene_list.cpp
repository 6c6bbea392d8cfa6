/*
 * Builds a one-line list of scenes by parsing the JSON files in a folder and sorting them through
 * a map keyed on build index.
 */
#include "app/scene_list.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <system_error>

std::string describeSceneFiles(const std::filesystem::path& assetFolder) {
    std::map<int, std::string> scenes;
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened yields no entries, so the
    // result is an empty string.
    for (const auto& entry : std::filesystem::directory_iterator(assetFolder / "scenes", ec)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const nlohmann::json j = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
        if (!j.is_object() || !j.contains("buildIndex") || !j["buildIndex"].is_number_integer()) continue;
        // Two files with the same index leave one entry, the one visited last.
        scenes[j["buildIndex"].get<int>()] = j.value("name", entry.path().stem().string());
    }
    std::string text;
    for (const auto& [index, name] : scenes) text += (text.empty() ? "" : ", ") + std::to_string(index) + " " + name;
    return text;
}
