#pragma once
// Authored min/max ranges with a uniform pick from a given generator (the
// gameplay stream unless the caller has its own).
#include <cstdint>

#include "engine/random.h"

namespace engine {

template <class R> class RecordFields;

// Both ends reachable, either order.
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
    float pick(Random& random) const { return random.range(min, max); }
    float pick() const { return pick(gameplayRandom()); }

    static constexpr const char* recordName = "FloatRange";
    template <class F> static void describeFields(F& f) { f.field("min", &FloatRange::min).field("max", &FloatRange::max); }
};

// `Minimum` included, `Maximum` excluded (equal bounds give Minimum).
struct IntRange {
    std::int32_t Minimum = 0;
    std::int32_t Maximum = 0;
    std::int32_t pick(Random& random) const { return random.range(Minimum, Maximum); }
    std::int32_t pick() const { return pick(gameplayRandom()); }

    static constexpr const char* recordName = "IntRange";
    template <class F> static void describeFields(F& f) {
        f.field("Minimum", &IntRange::Minimum).field("Maximum", &IntRange::Maximum);
    }
};

}  // namespace engine
