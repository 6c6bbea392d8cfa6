#pragma once
// The version of the authored data a run reads: a hash over the files of the
// asset folder's data, scene, template and animation folders (their paths
// and their bytes). A recording carries it, so a replay against changed
// data refuses instead of drifting; --version and the report show it.
#include <filesystem>
#include <string>

// Sixteen hex digits. Computed once per folder and process (the files are
// read at start-up anyway and never change while the game runs).
const std::string& dataVersion(const std::filesystem::path& assetFolder);
