#pragma once
// The --report file: what a run ended with, as JSON, for tests, bots and
// reviewers. Each section reads the game the way a player reads the screen;
// nothing here changes game state.
#include <cstdint>
#include <string>
#include <vector>

#include "app/state_digest.h"

#include <nlohmann/json.hpp>

namespace engine { class Engine; }

// What the loop itself knows about the run.
struct RunFacts {
    std::int64_t frames = 0;  // frames stepped (a paused window adds none)
    std::uint64_t stateHash = 0;  // stateDigest() after the last frame
    std::vector<StateHashLog::Entry> stateHashes;  // at each zone won
    std::string dataVersion;  // of the authored data the run read
    // The bot's figures when it played (--autoplay): the "autoplay" section.
    nlohmann::ordered_json autoplay = nullptr;
};

// The whole report: "scene", "frames", "gameSeconds", then one key per
// section (economy, buildings, ...); a section whose owner is absent in this
// scene is null.
nlohmann::ordered_json buildRunReport(engine::Engine& engine, const RunFacts& facts);

// Writes the report through a temporary file and a rename, so a reader never
// sees half a file. Returns false and says why on stderr when it cannot.
bool writeRunReport(const std::string& path, const nlohmann::ordered_json& report);
