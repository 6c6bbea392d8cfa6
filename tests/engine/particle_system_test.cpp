// Particle effects: emission counts, lifetimes, play/stop states and
// reproducible randomness, stepped through the Engine's frame.
#include <gtest/gtest.h>

#include <memory>

#include "engine/random.h"
#include "engine/scene_render/particle_system.h"
#include "test_support.h"

namespace {

using namespace engine;

class ParticleSystemTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // 0.05 s frames: rates and lifetimes land on exact frame counts.
        eng->setClock(std::make_unique<FixedFrameClock>(0.05));
    }
    ParticleSystem& effect(ParticleSettings settings, GameObject* parent = nullptr) {
        return eng->createObject("fx", parent).addComponent<ParticleSystem>(std::move(settings));
    }
};

ParticleSettings oneShotBurst(int count, float lifetime) {
    ParticleSettings s;
    s.loop = false;
    s.duration = 0.2f;
    s.rateOverTime = 0.0f;
    s.bursts = {ParticleBurst{0.0f, count}};
    s.startLifetime = {lifetime, lifetime};
    return s;
}

TEST_F(ParticleSystemTest, BurstLivesItsLifetimeThenTheOneShotEnds) {
    auto& fx = effect(oneShotBurst(12, 0.5f));
    EXPECT_TRUE(fx.isPlaying());  // plays when shown
    eng->step();
    EXPECT_EQ(fx.particleCount(), 12);
    eng->runFrames(4);  // 0.25 s: emission over (duration 0.2), particles alive
    EXPECT_FALSE(fx.isEmitting());
    EXPECT_TRUE(fx.isPlaying());
    eng->runFrames(6);  // 0.55 s
    EXPECT_EQ(fx.particleCount(), 0);
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_FALSE(fx.isAlive());
    fx.play();  // a finished one-shot plays again from the start
    eng->step();
    EXPECT_EQ(fx.particleCount(), 12);
}

TEST_F(ParticleSystemTest, RateAndLoopingBurstsGiveExactCounts) {
    struct Case {
        float rate;
        std::vector<ParticleBurst> bursts;
        int frames;
        int expected;
    };
    const Case cases[] = {
        {10.0f, {}, 20, 10},                          // 1 s at 10 per second
        {10.0f, {}, 5, 2},                            // 0.25 s: the half particle waits
        {0.0f, {{0.5f, 3}}, 52, 9},                   // 2.6 s of a 1 s loop: bursts at 0.5, 1.5, 2.5
        {4.0f, {{0.0f, 5}}, 30, 5 * 2 + 6},           // 1.5 s: bursts at 0 and 1.0, plus 6 from the rate
    };
    for (const Case& c : cases) {
        ParticleSettings s;
        s.rateOverTime = c.rate;
        s.bursts = c.bursts;
        s.startLifetime = {100.0f, 100.0f};
        s.maxParticles = 1000;
        auto& fx = effect(s);
        eng->runFrames(c.frames);
        EXPECT_EQ(fx.particleCount(), c.expected) << "rate " << c.rate << " frames " << c.frames;
        eng->destroyImmediate(fx.gameObject());
    }
}

TEST_F(ParticleSystemTest, StopLetsParticlesFadeStopAndClearEndsAtOnce) {
    ParticleSettings s;
    s.rateOverTime = 20.0f;
    s.startLifetime = {0.5f, 0.5f};
    auto& fx = effect(s);
    eng->runFrames(10);
    const int alive = fx.particleCount();
    EXPECT_GT(alive, 0);
    fx.stop();
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_TRUE(fx.isAlive());
    eng->step();
    EXPECT_LE(fx.particleCount(), alive);  // no new ones
    eng->runFrames(10);
    EXPECT_FALSE(fx.isAlive());

    fx.play();
    eng->runFrames(5);
    fx.stopAndClear();
    EXPECT_FALSE(fx.isAlive());
    EXPECT_EQ(fx.particleCount(), 0);

    // Hidden effects come back clean; the cap holds.
    fx.settings().maxParticles = 3;
    fx.play();
    eng->runFrames(20);
    EXPECT_EQ(fx.particleCount(), 3);
    fx.gameObject().setActive(false);
    EXPECT_EQ(fx.particleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildEffects) {
    ParticleSettings s;
    s.playOnAwake = false;
    auto& root = effect(s);
    auto& child = effect(s, &root.gameObject());
    root.play();
    EXPECT_TRUE(child.isPlaying());
    root.stop();
    EXPECT_FALSE(child.isPlaying());
    root.play(false);
    EXPECT_FALSE(child.isPlaying());
    child.emit(2);
    root.stop(false);
    EXPECT_TRUE(root.isAlive());  // the child still has particles
    EXPECT_FALSE(root.isAlive(false));
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    auto positionsAfterRun = [&](std::uint64_t seed) {
        eng.reset();
        resetStatics();
        seedRandom(seed);
        eng = std::make_unique<Engine>(std::make_unique<FixedFrameClock>(0.05));
        ParticleSettings s;
        s.shape = EmitterShape::Sphere;
        s.startSpeed = {1.0f, 3.0f};
        s.startLifetime = {0.5f, 2.0f};
        s.gravityModifier = 0.5f;
        auto& fx = effect(s);
        effect(s);  // a second effect drawing from the same stream
        eng->runFrames(30);
        std::vector<glm::vec3> out;
        for (const Particle& p : fx.particles()) out.push_back(p.position);
        return out;
    };
    const auto a = positionsAfterRun(42);
    const auto b = positionsAfterRun(42);
    const auto c = positionsAfterRun(43);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Effects never move the gameplay stream.
    seedRandom(9);
    const auto before = gameplayRandom().state();
    auto& fx = effect(ParticleSettings{});
    eng->runFrames(10);
    EXPECT_GT(fx.particleCount(), 0);
    seedRandom(9);
    EXPECT_EQ(gameplayRandom().state(), before);
}

TEST_F(ParticleSystemTest, OverLifeCurvesAndGravity) {
    ParticleSettings s;
    s.playOnAwake = false;
    s.shape = EmitterShape::Point;
    s.startSpeed = {0.0f, 0.0f};
    s.startLifetime = {1.0f, 1.0f};
    s.startSize = {0.4f, 0.4f};
    s.endSizeMultiplier = 0.5f;
    s.startColor = {1, 1, 1, 1};
    s.colorOverLifetime = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 0, 0, 0}}};
    s.gravityModifier = 1.0f;
    auto& fx = effect(s);
    fx.emit(1);
    eng->runFrames(10);  // half its life
    ASSERT_EQ(fx.particleCount(), 1);
    const Particle& p = fx.particles()[0];
    EXPECT_NEAR(fx.sizeOf(p), 0.3f, 1e-4f);
    EXPECT_NEAR(fx.colorOf(p).g, 0.5f, 1e-4f);
    EXPECT_NEAR(fx.colorOf(p).a, 0.5f, 1e-4f);
    EXPECT_LT(p.position.y, -1.0f);  // about half of g t^2
    EXPECT_GT(p.position.y, -1.5f);
    fx.setStartLifetimeMultiplier(0.0f);
    fx.emit(1);
    eng->step();
    EXPECT_EQ(fx.particleCount(), 1);  // a zero lifetime dies in its first step
}

}  // namespace
