#pragma once
// The bot's figures for the report: per zone played the game time, hero
// deaths, losses, coins, tokens and fragments earned and spent, kills and
// the hero's shots; the totals; the wall time and the ratio of game time
// to wall time. Counted from one look to the next, as a player watching the
// counters would; a counter that starts again (a new scene, a respawned
// hero) is not taken for spending.
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/autoplay/perception.h"

namespace autoplay {

struct ZoneFigures {
    double gameSeconds = 0.0;
    std::int64_t heroDeaths = 0, losses = 0;
    std::int64_t coinsEarned = 0, coinsSpent = 0;
    std::int64_t tokensEarned = 0, tokensSpent = 0;
    std::int64_t fragmentsEarned = 0, fragmentsSpent = 0;
    std::int64_t kills = 0, shots = 0;
    bool won = false;
    void add(const ZoneFigures& o);
    nlohmann::ordered_json json() const;
};

class Tally {
public:
    // `sceneChanged`: the look is the first of a newly loaded scene.
    void note(const Sight& sight, bool sceneChanged);
    // Zone figures by (world, zone), in play order.
    const std::map<std::pair<int, int>, ZoneFigures>& zones() const { return zones_; }
    nlohmann::ordered_json json(double wallSeconds, double gameSeconds) const;

private:
    struct Counters {
        double gameSeconds = 0.0;
        std::int64_t coins = 0, tokens = 0, fragments = 0, kills = 0, shots = 0, deaths = 0;
    };
    std::optional<Counters> last_;
    std::pair<int, int> zone_{0, 0};
    bool lossWasShown_ = false;
    // The won zone keeps its figures (its rewards, the units dying with it)
    // until the payload has driven to the next stop.
    bool switchPending_ = false;
    bool drivingSeen_ = false;
    std::map<std::pair<int, int>, ZoneFigures> zones_;
};

}  // namespace autoplay
