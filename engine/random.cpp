#include "engine/random.h"

#include "engine/static_reset.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

constexpr std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// Derivation constant for the cosmetic stream of a seeded run.
constexpr std::uint64_t kCosmeticSalt = 0x9C0F'E71C'5A17'0F3DULL;

SeedSource g_objectSeedSource = nullptr;

// Function-local so that a static initialiser elsewhere that draws a
// number never meets a stream that is not seeded yet. The first use also
// joins the process-wide static reset.
Random& gameplayStream() {
    static Random stream = [] {
        registerStaticReset(resetRandom);
        return Random{kDefaultGameplaySeed};
    }();
    return stream;
}
Random& cosmeticStream() {
    // A run that only ever draws cosmetic numbers must still join the reset.
    static Random stream = [] {
        gameplayStream();
        return Random{kDefaultCosmeticSeed};
    }();
    return stream;
}

}  // namespace

void Random::reseed(std::uint64_t seed) {
    std::uint64_t x = seed;
    std::uint64_t a = splitmix64(x);
    std::uint64_t b = splitmix64(x);
    state_ = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
              static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
    // xoshiro must never sit in the all-zero state (it would stay there).
    if (state_ == std::array<std::uint32_t, 4>{}) state_[0] = 1;
}

void Random::setState(const std::array<std::uint32_t, 4>& s) {
    state_ = s;
    if (state_ == std::array<std::uint32_t, 4>{}) state_[0] = 1;
}

std::uint32_t Random::nextU32() {
    const std::uint32_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 11);
    return result;
}

std::uint64_t Random::nextU64() {
    const std::uint64_t hi = nextU32();
    return (hi << 32) | nextU32();
}

std::uint32_t Random::below(std::uint32_t bound) {
    // Lemire's multiply-and-reject: unbiased, and usually one draw.
    std::uint64_t m = std::uint64_t{nextU32()} * bound;
    auto low = static_cast<std::uint32_t>(m);
    if (low < bound) {
        const std::uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = std::uint64_t{nextU32()} * bound;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}

std::int32_t Random::range(std::int32_t minInclusive, std::int32_t maxExclusive) {
    if (minInclusive == maxExclusive) return minInclusive;
    if (minInclusive < maxExclusive) {
        const auto span = static_cast<std::uint32_t>(std::int64_t{maxExclusive} - minInclusive);
        return static_cast<std::int32_t>(std::int64_t{minInclusive} + below(span));
    }
    const auto span = static_cast<std::uint32_t>(std::int64_t{minInclusive} - maxExclusive);
    return static_cast<std::int32_t>(std::int64_t{minInclusive} - below(span));
}

float Random::range(float a, float b) {
    const float lo = std::min(a, b);
    const float hi = std::max(a, b);
    const double t = static_cast<double>(nextU32() >> 8) / 16777215.0;
    const auto v = static_cast<float>(static_cast<double>(lo) + (static_cast<double>(hi) - lo) * t);
    return std::clamp(v, lo, hi);  // rounding must not step outside the range
}

glm::vec2 Random::insideUnitCircle() {
    for (;;) {
        const glm::vec2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

glm::vec3 Random::insideUnitSphere() {
    for (;;) {
        const glm::vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

Random& gameplayRandom() { return gameplayStream(); }
Random& cosmeticRandom() { return cosmeticStream(); }

void seedRandom(std::uint64_t gameplaySeed) {
    gameplayStream().reseed(gameplaySeed);
    cosmeticStream().reseed(gameplaySeed ^ kCosmeticSalt);
}

void resetRandom() {
    gameplayStream().reseed(kDefaultGameplaySeed);
    cosmeticStream().reseed(kDefaultCosmeticSeed);
    g_objectSeedSource = nullptr;
}

namespace {
int g_seedPauses = 0;
}  // namespace

ObjectSeedPause::ObjectSeedPause() { ++g_seedPauses; }
ObjectSeedPause::~ObjectSeedPause() { --g_seedPauses; }

Random makeObjectRandom() {
    if (g_seedPauses > 0) return Random{0};
    return Random{g_objectSeedSource ? g_objectSeedSource() : gameplayStream().nextSeed()};
}

void setObjectSeedSource(SeedSource source) {
    gameplayStream();  // makes sure the reset is registered
    g_objectSeedSource = source;
}

}  // namespace engine
