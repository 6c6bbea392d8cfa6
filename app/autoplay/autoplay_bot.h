#pragma once
// The bot (--autoplay): each frame it looks at the game, decides, and lays
// the stick's two axes and its taps over the frame's InputState through an
// `--input` script it writes as it goes, so it reaches the game exactly
// where a script or a person's hands do (the HUD's stick, the touch
// handling). It reads the world and the screen to decide; it never changes
// game state. Its script, written out, replays the same run.
#include <chrono>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "app/autoplay/autoplay_goal.h"
#include "app/autoplay/autoplay_tally.h"
#include "app/autoplay/decisions.h"
#include "app/autoplay/perception.h"
#include "app/autoplay/walking.h"
#include "app/input_script.h"

namespace engine {
class Engine;
struct InputState;
}  // namespace engine

namespace autoplay {

class Bot {
public:
    // A look (and a decision) every this many frames: a player's reaction
    // time, and cheap enough for the fastest headless runs.
    static constexpr std::int64_t kLookEveryFrames = 6;

    explicit Bot(Goal goal);

    // Lays frame `frame`'s stick and taps (frames count from 1) over `input`.
    void drive(engine::Engine& engine, std::int64_t frame, engine::InputState& input);
    // The goal is reached.
    bool finished() const { return finished_; }
    const Goal& goal() const { return goal_; }
    // What it has done so far: every line of its script.
    const InputScript& script() const { return script_; }
    // The report's "autoplay" section.
    nlohmann::ordered_json report(double gameSeconds) const;
    // "PS_AUTOPLAY_TRACE" in the environment prints each change of plan.
    void setTrace(bool on) { trace_ = on; }

private:
    void checkGoal(const Sight& sight);

    Goal goal_;
    Eyes eyes_;
    Brain brain_;
    Walker walker_;
    Tally tally_;
    InputScript script_;
    glm::vec2 axes_{0.0f};
    int lastScene_ = -1;
    const void* lastWorld_ = nullptr;
    std::int32_t startWorld_ = 0;
    double advancedAt_ = -1.0;  // when the player record moved to the next world
    double wonAt_ = -1.0;       // when the goal zone was won
    bool victorySeen_ = false;
    bool finished_ = false;
    bool trace_ = false;
    std::string plan_;
    std::chrono::steady_clock::time_point wallStart_;
};

}  // namespace autoplay
