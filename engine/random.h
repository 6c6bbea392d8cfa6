#pragma once
// The engine's pseudo-random generator: xoshiro128** seeded through
// splitmix64. The algorithm and every distribution below are written out
// here, never taken from <random>'s distributions, because those give
// different sequences on different standard libraries and a replay or a
// test seed must give the same game everywhere.
//
// Two global streams exist: gameplay (everything that can change the
// outcome of a run; the app's --seed sets it) and cosmetic (shakes,
// sparks, particle jitter). Drawing from the cosmetic stream never moves
// the gameplay stream, so turning an effect on or off cannot change a run.
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0) { reseed(seed); }

    void reseed(std::uint64_t seed);

    // Raw 32 bits of the stream.
    std::uint32_t nextU32();
    std::uint64_t nextU64();

    // Uniform integer in [minInclusive, maxExclusive). Equal bounds give
    // minInclusive. Reversed bounds (max < min) give a value in
    // (maxExclusive, minInclusive]: the second argument is still the one
    // that is never returned.
    std::int32_t range(std::int32_t minInclusive, std::int32_t maxExclusive);

    // Uniform float with both ends reachable, in either order of the bounds.
    float range(float a, float b);

    // Uniform float in [0, 1], both ends reachable.
    float value() { return unitFromBits(nextU32()); }

    // The map from one raw draw to [0, 1]: the top 24 bits over 2^24 - 1
    // steps, so 0 and 1 are both hit and every step is exact in a float.
    static constexpr float unitFromBits(std::uint32_t bits) {
        return static_cast<float>(bits >> 8) / 16777215.0f;
    }

    // Uniform point in the disc / ball of radius 1 (border included).
    glm::vec2 insideUnitCircle();
    glm::vec3 insideUnitSphere();

    // A seed for a new independent generator, drawn from this stream.
    std::uint64_t nextSeed() { return nextU64(); }

    // Fisher-Yates, with this generator's own index draws (std::shuffle's
    // order is library-specific).
    template <class T> void shuffle(std::span<T> items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            auto j = static_cast<std::size_t>(range(0, static_cast<std::int32_t>(i)));
            std::swap(items[i - 1], items[j]);
        }
    }

    // The whole state, so a run can be saved and continued or compared.
    std::array<std::uint32_t, 4> state() const { return state_; }
    void setState(const std::array<std::uint32_t, 4>& s);

private:
    std::uint32_t below(std::uint32_t bound);  // uniform in [0, bound), bound > 0
    std::array<std::uint32_t, 4> state_{};
};

// The seeds used after resetRandom(): fixed, so a test or a run without
// --seed is reproducible too.
inline constexpr std::uint64_t kDefaultGameplaySeed = 0x5EED'0000'0001ULL;
inline constexpr std::uint64_t kDefaultCosmeticSeed = 0xC05E'71C0'0002ULL;

Random& gameplayRandom();
Random& cosmeticRandom();

// Sets the gameplay stream (and derives the cosmetic one from the same
// seed, so a seeded run is fully reproducible, effects included).
void seedRandom(std::uint64_t gameplaySeed);

// Back to the default seeds, and per-object seeding back to the gameplay
// stream. engine::resetStatics() runs it too.
void resetRandom();

// A generator for one object (a pool shuffle, a spawner): by default
// seeded from the gameplay stream, so it follows --seed. Tests and tools
// may inject the seed source instead (a fixed value, a counter).
Random makeObjectRandom();
using SeedSource = std::uint64_t (*)();
void setObjectSeedSource(SeedSource source);  // nullptr restores the default

// While one exists, makeObjectRandom draws nothing from the gameplay stream
// (it seeds with 0). Instances built only to read what a type holds (the
// field lists' defaults) are built under one, whenever that happens first:
// a run with a seed must not depend on it.
class ObjectSeedPause {
public:
    ObjectSeedPause();
    ~ObjectSeedPause();
    ObjectSeedPause(const ObjectSeedPause&) = delete;
    ObjectSeedPause& operator=(const ObjectSeedPause&) = delete;
};

}  // namespace engine
