/*
 * Turns periodic looks at the game into stick moves and taps. On frame 1 and on multiples of
 * kLookEveryFrames, drive() takes one Sight through the tally, the goal check, the brain and the
 * walker, and adds what results to the script; on the frames between, it only applies the script.
 * The goal is checked before the stick and tap are settled, so the look that reaches it already
 * lets go of both.
 */
#include "app/autoplay/autoplay_bot.h"

#include <algorithm>
#include <cstdio>

#include "engine/engine.h"
#include "engine/input_state.h"
#include "game/core/world_table.h"
#include "game/world/world_controller.h"

namespace autoplay {

namespace {

// After the world's end the bot stays for the hand-over to the next world
// (the last claim, the loading bar), at most this long in game time.
constexpr double kWorldEndLinger = 20.0;
// A won goal zone whose victory screen never shows ends the run after this.
constexpr double kVictoryWait = 15.0;

}  // namespace

Bot::Bot(Goal goal) : goal_(goal), wallStart_(std::chrono::steady_clock::now()) {}

void Bot::drive(engine::Engine& engine, std::int64_t frame, engine::InputState& input) {
    if (!finished_ && (frame == 1 || frame % kLookEveryFrames == 0)) {
        const Sight sight = eyes_.look(engine);
        const void* world = WorldController::GetInstance();
        // The controller's address is only compared, never followed: it reveals a reload that
        // keeps the same scene number but brings a new controller.
        const bool sceneChanged = sight.scene != lastScene_ || world != lastWorld_;
        lastScene_ = sight.scene;
        lastWorld_ = world;
        tally_.note(sight, sceneChanged);
        checkGoal(sight);

        Intent intent = brain_.decide(engine, sight, frame);
        glm::vec2 axes = sight.inWorld && !finished_ ? walker_.steer(sight, intent.goal, intent.arrive, intent.face) : glm::vec2(0.0f);
        axes = glm::clamp(axes, glm::vec2(-1.0f), glm::vec2(1.0f));
        if (finished_) intent.tap.reset();
        // Only a change is written. axes_ starts at zero, so a bot that has not moved yet adds no
        // move entry.
        if (axes != axes_) {
            InputScript::Entry move;
            move.frame = frame;
            move.axes = axes;
            script_.Add(move);
            axes_ = axes;
        }
        if (intent.tap) {
            InputScript::Entry tap;
            tap.frame = frame;
            tap.tap = intent.tap->reference;
            script_.Add(tap);
        }
        if (trace_ && (intent.plan != plan_ || frame % 600 == 0)) {
            const glm::vec3 goal = intent.goal.value_or(glm::vec3(0.0f));
            std::fprintf(stderr,
                         "[autoplay %7.1f s] scene %d zone %d/%d coins %d tokens %d hp %.0f ff %.1f at (%.1f, %.1f) to (%.1f, %.1f) "
                         "bases %zu units %zu: %s\n",
                         sight.gameSeconds, sight.scene, sight.currentLocked, sight.areaCount, sight.coins, sight.tokens,
                         sight.health, sight.forceFieldActive ? sight.forceFieldLeft : -1.0f, sight.hero.x, sight.hero.z, goal.x,
                         goal.z, sight.bases.size(), sight.units.size(), intent.plan.c_str());
        }
        plan_ = intent.plan;
    }
    // Runs on every frame, and after the additions above, so that entries made for this frame are
    // in the script when it is applied.
    script_.Apply(frame, input);
}

void Bot::checkGoal(const Sight& s) {
    if (finished_) return;
    // Latches the first positive world id; until then 0 means that no start world is known.
    if (startWorld_ == 0 && s.worldId > 0) startWorld_ = s.worldId;
    switch (goal_.kind) {
        case Goal::Kind::Minutes:
            finished_ = s.gameSeconds >= goal_.minutes * 60.0;
            return;
        case Goal::Kind::WorldComplete:
            if (startWorld_ == 0 || s.worldId <= startWorld_) return;
            if (advancedAt_ < 0.0) advancedAt_ = s.gameSeconds;
            // With a start in world 1 and world 2 first seen at 300 s, this ends the run once the
            // scene is no longer world 1's, or after 320 s if it still is.
            finished_ = s.scene != worlds::sceneOf(startWorld_) || s.gameSeconds - advancedAt_ > kWorldEndLinger;
            return;
        case Goal::Kind::Zone: {
            // A later world also counts as won, since lastUnlocked is only compared while the
            // start world is being played.
            const bool won = (s.inWorld && s.worldId == startWorld_ && s.lastUnlocked >= goal_.zone) || s.worldId > startWorld_;
            if (!won) return;
            if (wonAt_ < 0.0) wonAt_ = s.gameSeconds;
            victorySeen_ = victorySeen_ || s.victoryShown;
            // The victory screen must have been seen and every overlay closed again; an empty
            // overlay list alone would also fit the moment before the screen opens.
            finished_ = (victorySeen_ && s.overlays.empty()) || s.gameSeconds - wonAt_ > kVictoryWait;
            return;
        }
    }
}

nlohmann::ordered_json Bot::report(double gameSeconds) const {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    nlohmann::ordered_json section = {{"until", goal_.describe()}, {"reached", finished_}};
    section.update(tally_.json(wall, gameSeconds));
    return section;
}

}  // namespace autoplay
