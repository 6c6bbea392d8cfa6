#pragma once
#include <filesystem>
#include <optional>

// Where the authored data is: the --assets folder when given, else the copy
// installed beside the executable (<prefix>/share/payload-siege/assets), else
// the source tree's (development builds).
std::filesystem::path findAssetFolder(const std::optional<std::filesystem::path>& chosen);
