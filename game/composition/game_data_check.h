#pragma once
// The check behind `payload-siege --check-data`.
#include <filesystem>

#include "game/core/data/data_problems.h"

// Registers every component type, then checks all data under assetDir (the
// folder holding data/, animation/, templates/ and scenes/) and lists every
// problem found.
DataCheckReport checkGameData(const std::filesystem::path& assetDir);
