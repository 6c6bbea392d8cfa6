#pragma once
// A CPU particle effect: muzzle flashes, sparks, smoke, heal glows. Authored
// settings say how particles are born (rate, bursts, lifetime, speed, size,
// colour) and how they age (colour over life, size over life, gravity,
// drag); the system simulates them in the frame's late slot and the render
// gather system draws them as billboards.
//
// Randomness is cosmetic: each play() draws a seed from
// engine::cosmeticRandom() (so a seeded run replays its effects too)
// unless a fixed seed is set. Nothing here may change the outcome of a run.
//
// play(), stop() and the rest act on the child effects as well by default,
// as an effect is usually a small tree of systems.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/component.h"
#include "engine/random.h"
#include "engine/scene_render/gathered_component.h"
#include "engine/value_range.h"

namespace engine {

template <class> class ComponentFields;

struct ParticleColorKey {
    float time = 0.0f;  // 0..1 of the particle's life
    glm::vec4 color{1.0f};
};

struct ParticleBurst {
    float time = 0.0f;  // seconds into each cycle
    int count = 10;
};

enum class EmitterShape : std::int32_t {
    Point = 0,  // straight up the object's forward axis
    Sphere,     // anywhere in a ball of `shapeRadius`, outwards
    Cone,       // from a disc of `shapeRadius` along forward, spread by `coneAngle`
};

struct ParticleSettings {
    float duration = 1.0f;  // seconds per cycle
    bool loop = true;
    bool playOnAwake = true;  // plays whenever the object is shown
    float startDelay = 0.0f;
    FloatRange startLifetime{1.0f, 1.0f};
    FloatRange startSpeed{2.0f, 2.0f};
    FloatRange startSize{0.2f, 0.2f};
    glm::vec4 startColor{1.0f};
    // Multiplies the start colour over life; empty = unchanged. Keys sorted by time.
    std::vector<ParticleColorKey> colorOverLifetime;
    float endSizeMultiplier = 1.0f;  // size over life: linear from 1 to this
    float gravityModifier = 0.0f;    // times 9.81 downwards
    float drag = 0.0f;               // fraction of speed lost per second
    float rateOverTime = 10.0f;      // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    int maxParticles = 200;
    EmitterShape shape = EmitterShape::Cone;
    float shapeRadius = 0.1f;
    float coneAngle = 25.0f;    // degrees
    bool worldSpace = true;     // false: particles move with the object
    bool additive = false;      // glows (sparks, beams) rather than covers (smoke)
};

struct Particle {
    glm::vec3 position{0.0f};  // world space, or object space when not worldSpace
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 0.2f;
    glm::vec4 startColor{1.0f};

    float life01() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

class ParticleSystem : public GatheredComponent<ParticleSystem> {
public:
    ParticleSystem() = default;
    explicit ParticleSystem(ParticleSettings settings) : settings_(std::move(settings)) {}
    // A copy starts with no particles, stopped, from its own random stream.
    // The settings are copied whole (the declared fields are views of parts
    // of them; the colour keys and bursts set by code come along), and so
    // are a fixed seed (tests, replays) and the lifetime multiplier and
    // clock set by code.
    ParticleSystem(const ParticleSystem& other);

    ParticleSettings& settings() { return settings_; }
    const ParticleSettings& settings() const { return settings_; }

    // Starts (or restarts, when stopped or finished) from the cycle's start.
    // Playing while already playing changes nothing.
    void play(bool withChildren = true);
    // Ends emission; live particles fade out on their own.
    void stop(bool withChildren = true);
    void stopAndClear(bool withChildren = true);
    void clear(bool withChildren = true);
    void pause(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void emit(int count);

    // Playing: started, not stopped, and still emitting or with live
    // particles (a finished one-shot stops being played by itself).
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const;
    // Playing, or particles still alive (with children by default).
    bool isAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current cycle.
    float time() const { return time_; }

    float duration() const { return settings_.duration; }
    // Scales the lifetime of particles emitted from now on.
    float startLifetimeMultiplier() const { return lifetimeMultiplier_; }
    void setStartLifetimeMultiplier(float m) { lifetimeMultiplier_ = m < 0.0f ? 0.0f : m; }
    // The colour of particles emitted from now on (tweened by splashes).
    glm::vec4 startColor() const { return settings_.startColor; }
    void setStartColor(const glm::vec4& c) { settings_.startColor = c; }

    // A fixed seed for every play (tests, replays of one effect); 0 goes
    // back to drawing from the cosmetic stream.
    void setRandomSeed(std::uint64_t seed) { fixedSeed_ = seed; }

    // Moves the effect on by dt seconds: emission, ageing, motion. The
    // render gather system calls it each frame.
    void simulate(float dt);
    bool usesUnscaledTime() const { return unscaledTime_; }
    void setUsesUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }

    // The colour and size of a particle now, after the over-life curves.
    glm::vec4 colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;
    // Where a particle is in the world.
    glm::vec3 worldPositionOf(const Particle& p) const;

    // Authored: the settings by their names (ranges as [min, max]), plus
    // "fadeOut" (alpha to 0 over each particle's life) and "burst" (that
    // many particles at the start of each cycle).
    static void describeFields(ComponentFields<ParticleSystem>& f);

    void onEnable() override;
    void onDisable() override;

private:
    template <class Fn> void forSelfAndChildren(bool withChildren, Fn&& fn);
    void spawnOne();
    void restartCycle();

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    Random random_;
    std::uint64_t fixedSeed_ = 0;
    float time_ = 0.0f;         // seconds into the cycle (after the start delay)
    float delayLeft_ = 0.0f;
    float emitCarry_ = 0.0f;    // fractional particles owed by the rate
    std::size_t nextBurst_ = 0;
    float lifetimeMultiplier_ = 1.0f;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    bool unscaledTime_ = false;
};

}  // namespace engine
