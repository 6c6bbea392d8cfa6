#pragma once
// What a capable first-time player does next, from what is on the screen:
// answer the popup that is up, press PLAY in the main menu, and in a world
// walk to items and pads it can pay, step on the attack pad, stand where
// the hero's automatic aim reaches the bases (under a dome when there is
// one), get out of toxic ground before the force field runs out, and launch
// power-ups that are ready.
#include <cstdint>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "app/autoplay/perception.h"
#include "app/autoplay/screen_taps.h"

namespace engine { class Engine; }

namespace autoplay {

struct Intent {
    std::optional<glm::vec3> goal;  // where to walk; none = let go of the stick
    float arrive = 0.6f;            // close enough
    std::optional<glm::vec3> face;  // once there, turn the hero to look at this
    std::optional<TapTarget> tap;   // a tap this frame
    std::string plan;               // what it is doing, for the trace
};

class Brain {
public:
    // `frame` counts the frames stepped (taps are paced by frames: a popup
    // may hold the game clock still).
    Intent decide(engine::Engine& engine, const Sight& sight, std::int64_t frame);

private:
    std::optional<TapTarget> answerScreen(engine::Engine& engine, const Sight& sight, std::string& plan);
    Intent play(engine::Engine& engine, const Sight& sight);
    std::optional<glm::vec3> safeSpot(const Sight& sight) const;
    std::optional<glm::vec3> firingSpot(const Sight& sight) const;

    std::int64_t lastTapFrame_ = -1000;
    // The pad being paid: stay on it while the payment goes on.
    std::optional<glm::vec3> padInPayment_;
    double padSince_ = 0.0;
    std::int32_t padCoinsAtStart_ = 0, padTokensAtStart_ = 0;
    // Pads left because paying them made no progress, until this time.
    std::vector<std::pair<glm::vec3, double>> padsGivenUp_;
    double retreatUntil_ = -1.0;
    bool recovering_ = false;
    // After a zone is won: wait for its victory screen and the payload's
    // drive before stepping on the next attack pad.
    std::int32_t wonZones_ = -1;
    double wonAt_ = -1.0;
    bool victoryOpened_ = false;
};

}  // namespace autoplay
