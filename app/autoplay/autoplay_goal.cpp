/*
 * Converts between the goal's text and a Goal. Parse() tries the bare word, then each prefix
 * through numberAfter(), and gives nothing when the number is malformed or out of range;
 * describe() writes the same form back.
 */
#include "app/autoplay/autoplay_goal.h"

#include <cmath>
#include <exception>

namespace autoplay {

namespace {

std::optional<double> numberAfter(const std::string& text, const std::string& prefix) {
    if (text.rfind(prefix, 0) != 0 || text.size() == prefix.size()) return std::nullopt;
    const std::string rest = text.substr(prefix.size());
    try {
        std::size_t used = 0;
        const double v = std::stod(rest, &used);
        // stod stops at the first character it cannot use, so "12x" uses 2 of 3 characters and is
        // refused; "inf" and "nan" parse but are not finite.
        if (used != rest.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<Goal> Goal::Parse(const std::string& text) {
    Goal goal;
    if (text == "world-complete") return goal;
    if (const auto zone = numberAfter(text, "zone:")) {
        if (*zone < 1.0 || *zone > 100.0 || *zone != std::floor(*zone)) return std::nullopt;
        goal.kind = Kind::Zone;
        goal.zone = static_cast<int>(*zone);
        return goal;
    }
    if (const auto minutes = numberAfter(text, "minutes:")) {
        if (*minutes <= 0.0 || *minutes > 100000.0) return std::nullopt;
        goal.kind = Kind::Minutes;
        goal.minutes = *minutes;
        return goal;
    }
    return std::nullopt;
}

std::string Goal::describe() const {
    switch (kind) {
        case Kind::WorldComplete: return "world-complete";
        case Kind::Zone: return "zone:" + std::to_string(zone);
        case Kind::Minutes: {
            std::string m = std::to_string(minutes);
            // to_string gives six decimals: "1.500000" becomes "1.5", while "10.000000" stops at
            // the point, which then goes too, leaving "10".
            m.erase(m.find_last_not_of('0') + 1);
            if (!m.empty() && m.back() == '.') m.pop_back();
            return "minutes:" + m;
        }
    }
    return {};
}

}  // namespace autoplay
