#pragma once
// How far the bot plays (--until): to the end of the world it starts in,
// until zone N of that world is won and its rewards taken, or for M minutes
// of game time.
#include <optional>
#include <string>

namespace autoplay {

struct Goal {
    enum class Kind { WorldComplete, Zone, Minutes };
    Kind kind = Kind::WorldComplete;
    int zone = 0;
    double minutes = 0.0;

    // "world-complete", "zone:N" (N from 1) or "minutes:M" (M above 0);
    // nothing for anything else.
    static std::optional<Goal> Parse(const std::string& text);
    std::string describe() const;
};

}  // namespace autoplay
