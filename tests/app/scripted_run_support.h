#pragma once
// World 1 headless under a scripted stick, as the app tests drive it: a
// route of stops turned into `--input` lines, and a fixture that runs the
// game in a folder of its own and reads back its `--report`.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "headless_run_support.h"

namespace scripted_run {

namespace fs = std::filesystem;

inline constexpr float kHeroSpeed = 3.0f;  // a new hero's speed

struct Stop {
    float x, z;         // where to walk (world units)
    float waitSeconds;  // how long to stand there
    // Set: instead of walking, tap this point of the 1080x1920 reference
    // that `--input` taps are given in, then wait.
    std::optional<glm::vec2> tap = std::nullopt;
};

// The stick that walks along (dx, dz) in the world: the hero turns the
// stick 45 degrees about the vertical, so the script turns it back.
inline std::vector<float> stickFor(float dx, float dz) {
    const float l = std::hypot(dx, dz);
    const float c = std::cos(glm::radians(45.0f)), s = std::sin(glm::radians(45.0f));
    return {(dx * c - dz * s) / l, (dx * s + dz * c) / l};
}

// A script walking from `from` through the stops; returns the last frame.
inline std::int64_t writeRoute(const fs::path& file, glm::vec2 from, const std::vector<Stop>& stops) {
    std::ofstream out(file);
    std::int64_t frame = 10;
    for (const Stop& stop : stops) {
        if (stop.tap) {
            out << nlohmann::json{{"frame", frame}, {"tap", {stop.tap->x, stop.tap->y}}}.dump() << '\n';
            frame += std::lround(stop.waitSeconds * 60.0f);
            continue;
        }
        const float dx = stop.x - from.x, dz = stop.z - from.y;
        out << nlohmann::json{{"frame", frame}, {"axes", stickFor(dx, dz)}}.dump() << '\n';
        frame += std::lround(std::hypot(dx, dz) / kHeroSpeed * 60.0f);
        out << nlohmann::json{{"frame", frame}, {"axes", {0, 0}}}.dump() << '\n';
        frame += std::lround(stop.waitSeconds * 60.0f);
        from = {stop.x, stop.z};
    }
    return frame;
}

// Runs world 1 headless with saves in a folder of its own (named after
// `name` and the process), and returns the run's report.
class ScriptedRunTest : public apptest::HeadlessRunTest {
protected:
    explicit ScriptedRunTest(const std::string& name) : HeadlessRunTest(name) {}
    nlohmann::json run(std::int64_t frames, const std::optional<fs::path>& script) {
        AppOptions o;
        o.scene = 3;
        o.frames = frames;
        if (script) o.inputFile = script->string();
        return runWithReport(o);
    }
};

}  // namespace scripted_run
