#pragma once
// What the pooled effect components need from a particle effect. The
// renderer's particle component implements it; TimedParticleSystem stands
// in where nothing is drawn (headless runs, tests).
#include "engine/component.h"
#include "engine/engine.h"

class IParticleSystem {
public:
    virtual ~IParticleSystem() = default;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    // Still emitting or showing particles.
    virtual bool IsAlive() const = 0;
    // The emission time of one cycle, seconds.
    virtual float Duration() const = 0;
    // How long one particle lives, seconds.
    virtual float StartLifetimeMultiplier() const = 0;
};

// A particle effect with no particles: it plays for its duration and counts
// as alive until the last particle of the cycle would have faded.
class TimedParticleSystem : public engine::ComponentOf<TimedParticleSystem>, public IParticleSystem {
public:
    TimedParticleSystem() = default;
    TimedParticleSystem(float duration, float startLifetime) : duration(duration), startLifetime(startLifetime) {}

    float duration = 1.0f;
    float startLifetime = 1.0f;

    void Play() override {
        playing_ = true;
        startedAt_ = engine().time().time();
    }
    void Stop() override { playing_ = false; }
    bool IsAlive() const override {
        return playing_ && engine().time().time() - startedAt_ < static_cast<double>(duration + startLifetime);
    }
    float Duration() const override { return duration; }
    float StartLifetimeMultiplier() const override { return startLifetime; }
    bool isPlaying() const { return playing_; }

private:
    bool playing_ = false;
    double startedAt_ = 0.0;
};
