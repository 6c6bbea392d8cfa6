#pragma once
// The scenes an asset folder holds, for --help: "0 Bootstrap, 3 World1".
#include <filesystem>
#include <string>

// Build index and name of every readable scene file in <assets>/scenes, by
// index; files that do not parse are left out (--check-data reports them).
std::string describeSceneFiles(const std::filesystem::path& assetFolder);
