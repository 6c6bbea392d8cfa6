/*
 * Pins down the random generator and the shared streams built on it. The first tests use
 * generators of their own with a fixed seed and check exact outputs, ranges and distributions. The
 * later ones go through the engine's gameplay and cosmetic streams and the per-object generators,
 * which share global state that seedRandom and resetRandom rewind. The fixture therefore resets
 * that state around each test, and reseeding before each run is what makes two runs comparable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/random.h"
#include "engine/static_reset.h"

namespace {

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { engine::resetRandom(); }
    void TearDown() override { engine::resetRandom(); }
};

TEST_F(RandomTest, SequenceForSeedIsFixed) {
    // Reference values from an independent implementation of splitmix64
    // seeding + xoshiro128**: any change here breaks replays and seeds.
    struct Case {
        std::uint64_t seed;
        std::array<std::uint32_t, 5> first;
    };
    const Case cases[] = {
        {0, {0xdec9045du, 0x9a089d75u, 0xab77d362u, 0xc3e16405u, 0x5c95a8dau}},
        {42, {0x69e85a2au, 0xf843fad0u, 0x0105185fu, 0x8a1f1ea6u, 0xa66be2a9u}},
    };
    for (const auto& c : cases) {
        engine::Random r{c.seed};
        for (auto expected : c.first) EXPECT_EQ(r.nextU32(), expected) << "seed " << c.seed;
    }
    // This fixes how raw draws map to a range as well. The first raw value for seed 42,
    // 0x69e85a2a, is about 0.41 of the full 32-bit span, and 0.41 * 10 gives the first digit, 4.
    engine::Random r{42};
    std::vector<int> digits;
    for (int i = 0; i < 10; ++i) digits.push_back(r.range(0, 10));
    EXPECT_EQ(digits, (std::vector<int>{4, 9, 0, 5, 6, 5, 6, 5, 8, 6}));
}

TEST_F(RandomTest, IntRangeExcludesTopAndReachesEveryValue) {
    struct Case {
        int lo, hi, expectMin, expectMax;
    };
    const Case cases[] = {
        {0, 3, 0, 2},      // top excluded
        {-2, 2, -2, 1},    // negative lower bound
        {5, 6, 5, 5},      // one value
        {3, 0, 1, 3},      // reversed: the second argument is still never returned
    };
    // The cases share one generator, so each continues the stream where the last one stopped.
    engine::Random r{7};
    for (const auto& c : cases) {
        // Both starting values lie far outside all the ranges used, so the first draw replaces
        // them.
        int seenMin = 1 << 30, seenMax = -(1 << 30);
        for (int i = 0; i < 2000; ++i) {
            int v = r.range(c.lo, c.hi);
            seenMin = std::min(seenMin, v);
            seenMax = std::max(seenMax, v);
        }
        EXPECT_EQ(seenMin, c.expectMin) << c.lo << ".." << c.hi;
        EXPECT_EQ(seenMax, c.expectMax) << c.lo << ".." << c.hi;
    }
    // An empty range gives back its bound.
    EXPECT_EQ(r.range(4, 4), 4);
    // The full int32 span must not overflow.
    for (int i = 0; i < 100; ++i) (void)r.range(INT32_MIN, INT32_MAX);
}

TEST_F(RandomTest, IntRangeIsUniform) {
    engine::Random r{99};
    std::array<int, 6> counts{};
    const int draws = 60000;
    // A value outside 0 to 5 would index past the array, so this relies on the top being excluded.
    // Each count should be near 10000.
    for (int i = 0; i < draws; ++i) ++counts[static_cast<std::size_t>(r.range(0, 6))];
    for (int c : counts) EXPECT_NEAR(c, draws / 6, 400);  // ~5 standard deviations
}

TEST_F(RandomTest, FloatRangeStaysInsideBothEndsInEitherOrder) {
    engine::Random r{3};
    for (int i = 0; i < 5000; ++i) {
        float a = r.range(-5.0f, 5.0f);
        // With the bounds reversed, the result must still lie between them.
        float b = r.range(5.0f, -5.0f);
        ASSERT_GE(a, -5.0f);
        ASSERT_LE(a, 5.0f);
        ASSERT_GE(b, -5.0f);
        ASSERT_LE(b, 5.0f);
    }
    EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
    // Both ends are reachable: the extreme raw draws map exactly onto them.
    EXPECT_EQ(engine::Random::unitFromBits(0), 0.0f);
    // The lowest eight bits do not affect the result, so 0xFF still gives 0. That leaves 24 bits,
    // about what a float can hold exactly, and 0xFFFFFEFF is the step just below 1.
    EXPECT_EQ(engine::Random::unitFromBits(0xFFu), 0.0f);
    EXPECT_EQ(engine::Random::unitFromBits(0xFFFFFFFFu), 1.0f);
    EXPECT_LT(engine::Random::unitFromBits(0xFFFFFEFFu), 1.0f);
    double sum = 0;
    for (int i = 0; i < 20000; ++i) sum += r.value();
    // The mean of 20000 uniform draws strays by about 0.002, so 0.01 leaves a wide margin.
    EXPECT_NEAR(sum / 20000, 0.5, 0.01);
}

TEST_F(RandomTest, PointsInsideUnitCircleAndSphere) {
    engine::Random r{11};
    float farthest = 0;
    int leftHalf = 0;
    for (int i = 0; i < 4000; ++i) {
        auto p = r.insideUnitCircle();
        auto q = r.insideUnitSphere();
        ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
        ASSERT_LE(q.x * q.x + q.y * q.y + q.z * q.z, 1.0f);
        // In an evenly filled ball about 14 percent of the points lie beyond radius 0.95, so 4000
        // draws are sure enough to pass that mark.
        farthest = std::max(farthest, std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z));
        if (p.x < 0) ++leftHalf;
    }
    EXPECT_GT(farthest, 0.95f);  // the whole ball is used, not a shell or a core
    EXPECT_NEAR(leftHalf, 2000, 200);
}

// Effects may draw as often as they like without changing gameplay results, which is what keeps a
// seeded run repeatable.
TEST_F(RandomTest, CosmeticDrawsNeverMoveTheGameplayStream) {
    engine::seedRandom(1234);
    std::vector<int> plain;
    for (int i = 0; i < 8; ++i) plain.push_back(engine::gameplayRandom().range(0, 1000));

    engine::seedRandom(1234);
    std::vector<int> withEffects;
    for (int i = 0; i < 8; ++i) {
        // Five extra cosmetic draws fall between each two gameplay draws. If both used one stream,
        // the lists would drift apart from the first entry.
        for (int k = 0; k < 5; ++k) (void)engine::cosmeticRandom().insideUnitSphere();
        withEffects.push_back(engine::gameplayRandom().range(0, 1000));
    }
    EXPECT_EQ(plain, withEffects);

    // The same seed gives the same cosmetic stream too; another seed differs.
    engine::seedRandom(1234);
    auto c1 = engine::cosmeticRandom().nextU64();
    engine::seedRandom(1234);
    EXPECT_EQ(engine::cosmeticRandom().nextU64(), c1);
    engine::seedRandom(1235);
    EXPECT_NE(engine::cosmeticRandom().nextU64(), c1);
}

TEST_F(RandomTest, ObjectGeneratorsFollowTheGameplaySeedOrAnInjectedSource) {
    engine::seedRandom(77);
    auto a1 = engine::makeObjectRandom().nextU32();
    auto a2 = engine::makeObjectRandom().nextU32();
    EXPECT_NE(a1, a2);  // two objects get different streams
    // Reseeding gameplay also restarts the series of object seeds, so the first object made
    // afterwards gets its earlier stream back.
    engine::seedRandom(77);
    EXPECT_EQ(engine::makeObjectRandom().nextU32(), a1);

    // An injected source supplies the seed directly, so the object generator must equal one built
    // from 5.
    engine::setObjectSeedSource([]() -> std::uint64_t { return 5; });
    EXPECT_EQ(engine::makeObjectRandom().nextU32(), engine::Random{5}.nextU32());
    // Reset comes before seeding, because it also puts the streams back to their default seeds.
    engine::resetRandom();
    engine::seedRandom(77);
    EXPECT_EQ(engine::makeObjectRandom().nextU32(), a1);  // reset restores the default source
}

TEST_F(RandomTest, ResetRestoresTheDefaultStreams) {
    auto first = engine::gameplayRandom().nextU32();
    (void)engine::gameplayRandom().nextU32();
    engine::resetRandom();
    EXPECT_EQ(engine::gameplayRandom().nextU32(), first);
    EXPECT_EQ(first, engine::Random{engine::kDefaultGameplaySeed}.nextU32());
}

// Not in the fixture: its reset would join the static reset before the
// cosmetic stream is first drawn from.
TEST(RandomStatics, StaticResetRewindsACosmeticStreamUsedAlone) {
    // Nothing in this test seeds or resets the streams first, so drawing from the cosmetic stream
    // must be enough for resetStatics to rewind it.
    const std::uint32_t first = engine::cosmeticRandom().nextU32();
    engine::resetStatics();
    EXPECT_EQ(engine::cosmeticRandom().nextU32(), first);
}

TEST_F(RandomTest, ShuffleIsAPermutationFixedBySeed) {
    std::vector<int> a{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, b = a;
    engine::Random r1{8}, r2{8};
    r1.shuffle(std::span<int>{a});
    r2.shuffle(std::span<int>{b});
    EXPECT_EQ(a, b);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // A shuffle that left the order alone would pass the checks above; this one rules it out for
    // seed 8.
    EXPECT_NE(a, sorted);
}

}  // namespace
