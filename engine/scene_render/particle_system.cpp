/*
 * Runs a particle effect on the CPU: play() starts a cycle, simulate() ages the living particles
 * and then emits new ones along the cycle's timeline, and colorOf(), sizeOf() and
 * worldPositionOf() work out how a particle looks from its age. Three flags steer it: playing_
 * lasts until a one-shot's last particle is gone, emitting_ ends with its cycle, and paused_
 * freezes both motion and emission. Bursts, rate and emit() all create particles through
 * spawnOne(), which enforces the cap and draws from the system's own random stream.
 */
#include "engine/scene_render/particle_system.h"

#include "engine/scene_render/render_field_names.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/game_object.h"
#include "engine/scene_render/render_gather_system.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
}

void ParticleSystem::describeFields(ComponentFields<ParticleSystem>& f) {
    using P = ParticleSystem;
    // The member pointer is captured by value because the accessors can run after this function
    // has returned.
    auto setting = [&f]<class V>(const char* name, V ParticleSettings::*member) {
        f.template property<V>(
            name, [member](const P& p) { return p.settings_.*member; }, [member](P& p, V v) { p.settings_.*member = std::move(v); });
    };
    // A range is authored as a two-component vector, x being the minimum and y the maximum.
    auto range = [&f](const char* name, FloatRange ParticleSettings::*member) {
        f.template property<glm::vec2>(
            name, [member](const P& p) { return glm::vec2((p.settings_.*member).min, (p.settings_.*member).max); },
            [member](P& p, glm::vec2 v) { p.settings_.*member = FloatRange{v.x, v.y}; });
    };
    setting("duration", &ParticleSettings::duration);
    setting("loop", &ParticleSettings::loop);
    setting("playOnAwake", &ParticleSettings::playOnAwake);
    setting("startDelay", &ParticleSettings::startDelay);
    range("startLifetime", &ParticleSettings::startLifetime);
    range("startSpeed", &ParticleSettings::startSpeed);
    range("startSize", &ParticleSettings::startSize);
    f.colour("startColor", [](const P& p) { return p.settings_.startColor; }, [](P& p, glm::vec4 c) { p.settings_.startColor = c; });
    setting("endSizeMultiplier", &ParticleSettings::endSizeMultiplier);
    setting("gravityModifier", &ParticleSettings::gravityModifier);
    setting("drag", &ParticleSettings::drag);
    setting("rateOverTime", &ParticleSettings::rateOverTime);
    setting("maxParticles", &ParticleSettings::maxParticles);
    setting("shape", &ParticleSettings::shape);
    setting("shapeRadius", &ParticleSettings::shapeRadius);
    setting("coneAngle", &ParticleSettings::coneAngle);
    setting("worldSpace", &ParticleSettings::worldSpace);
    setting("additive", &ParticleSettings::additive);
    // Shorthands over the colour keys and the bursts: a value equal to what
    // the settings already say changes nothing, so copying a system whose
    // keys or bursts code set keeps them.
    static const std::vector<ParticleColorKey> kFade = {{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
    const auto fades = [](const P& p) {
        const auto& keys = p.settings_.colorOverLifetime;
        return keys.size() == kFade.size() && keys[0].time == kFade[0].time && keys[0].color == kFade[0].color &&
               keys[1].time == kFade[1].time && keys[1].color == kFade[1].color;
    };
    f.template property<bool>("fadeOut", fades, [fades](P& p, bool fade) {
        // Keys set by code that are not the plain fade read as false, so writing false keeps them,
        // while writing true replaces them.
        if (fade == fades(p)) return;
        p.settings_.colorOverLifetime = fade ? kFade : std::vector<ParticleColorKey>{};
    });
    const auto burst = [](const P& p) {
        const auto& b = p.settings_.bursts;
        // Only a single burst at time 0 can be told as one number. Two bursts, or one at 0.5
        // seconds, read as 0.
        return b.size() == 1 && b[0].time == 0.0f ? std::int32_t{b[0].count} : std::int32_t{0};
    };
    f.template property<std::int32_t>("burst", burst, [burst](P& p, std::int32_t count) {
        if (count == burst(p)) return;
        // Any differing count replaces the whole list, and zero or less leaves it empty.
        p.settings_.bursts.clear();
        if (count > 0) p.settings_.bursts.push_back({0.0f, count});
    });
}

// Copies the settings and playback options but not the live particles, clock or random state, so a
// copy does not carry on the original's run.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : GatheredComponent<ParticleSystem>(other),
      settings_(other.settings_),
      fixedSeed_(other.fixedSeed_),
      lifetimeMultiplier_(other.lifetimeMultiplier_),
      unscaledTime_(other.unscaledTime_) {}

namespace {
// Self first, then depth first in sibling order, inactive objects too (the
// order of getComponentsInChildren), without building a list: effects are
// stopped and played on every hit.
template <class Fn> void visitParticleSystems(GameObject& o, Fn& fn) {
    for (const auto& c : o.components())
        if (!c->isDestroyed())
            if (auto* p = cachedCast<ParticleSystem>(c.get())) fn(*p);
    for (std::size_t i = 0; i < o.childCount(); ++i)
        if (GameObject* child = o.child(i)) visitParticleSystems(*child, fn);
}
}  // namespace

// With children, the walk starts at the game object, so other particle systems on the same object
// are reached too.
template <class Fn> void ParticleSystem::forSelfAndChildren(bool withChildren, Fn&& fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    visitParticleSystems(gameObject(), fn);
}

// Starts the timeline over without touching living particles, so those left from an earlier run
// finish their lives among the new ones.
void ParticleSystem::restartCycle() {
    playing_ = true;
    emitting_ = true;
    paused_ = false;
    time_ = 0.0f;
    delayLeft_ = std::max(0.0f, settings_.startDelay);
    emitCarry_ = 0.0f;
    nextBurst_ = 0;
    // simulate() walks the bursts with one forward index, so an earlier burst listed after a later
    // one would fire late without this sort.
    std::sort(settings_.bursts.begin(), settings_.bursts.end(),
              [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    // A fixed seed repeats the same sequence on each restart; 0 means none is set and a new seed
    // is drawn.
    random_.reseed(fixedSeed_ != 0 ? fixedSeed_ : cosmeticRandom().nextSeed());
}

// A paused system resumes where it was, a running one is left alone, and only a stopped one starts
// a new cycle.
void ParticleSystem::play(bool withChildren) {
    forSelfAndChildren(withChildren, [](ParticleSystem& s) {
        if (s.paused_) {
            s.paused_ = false;
            return;
        }
        if (!s.playing_) s.restartCycle();
    });
}

// Living particles remain and simulate() keeps ageing them, so the effect dies out naturally;
// stopAndClear() removes them at once.
void ParticleSystem::stop(bool withChildren) {
    forSelfAndChildren(withChildren, [](ParticleSystem& s) {
        s.playing_ = false;
        s.emitting_ = false;
        s.paused_ = false;
    });
}

void ParticleSystem::clear(bool withChildren) {
    forSelfAndChildren(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

void ParticleSystem::stopAndClear(bool withChildren) {
    stop(withChildren);
    clear(withChildren);
}

void ParticleSystem::pause(bool withChildren) {
    forSelfAndChildren(withChildren, [](ParticleSystem& s) {
        // A stopped system cannot be paused, so its leftover particles keep moving.
        if (s.playing_) s.paused_ = true;
    });
}

bool ParticleSystem::isEmitting() const { return playing_ && emitting_ && !paused_; }

bool ParticleSystem::isAlive(bool withChildren) const {
    // Checking this system first avoids building the list in the common case.
    if (playing_ || !particles_.empty()) return true;
    if (!withChildren) return false;
    std::vector<ParticleSystem*> systems;
    gameObject().getComponentsInChildren<ParticleSystem>(systems, true);
    for (const ParticleSystem* s : systems) {
        if (s->playing_ || !s->particles_.empty()) return true;
    }
    return false;
}

void ParticleSystem::emit(int count) {
    // Without a running cycle nothing else has seeded this burst, so it gets a fresh seed. While
    // particles remain, the current stream carries on.
    if (!playing_ && fixedSeed_ == 0 && particles_.empty()) random_.reseed(cosmeticRandom().nextSeed());
    for (int i = 0; i < count; ++i) spawnOne();
}

void ParticleSystem::spawnOne() {
    // Particles over the cap are dropped, not postponed, and use up no random numbers.
    if (static_cast<int>(particles_.size()) >= settings_.maxParticles) return;
    Particle p;
    glm::vec3 origin(0.0f);
    glm::vec3 direction(0.0f, 0.0f, 1.0f);
    switch (settings_.shape) {
    case EmitterShape::Point:
        break;
    case EmitterShape::Sphere: {
        const glm::vec3 v = random_.insideUnitSphere();
        const float len = glm::length(v);
        // A point almost at the centre has no usable direction, so it goes up instead of dividing
        // by nearly zero.
        direction = len > 1e-5f ? v / len : glm::vec3(0.0f, 1.0f, 0.0f);
        origin = v * settings_.shapeRadius;
        break;
    }
    case EmitterShape::Cone: {
        const glm::vec2 disc = random_.insideUnitCircle() * settings_.shapeRadius;
        origin = glm::vec3(disc, 0.0f);
        // The square root spreads directions over the cone's opening instead of crowding them
        // round its axis. With a coneAngle of 30 degrees, a draw of 0.25 gives 15 degrees rather
        // than 7.5.
        const float theta = glm::radians(settings_.coneAngle) * std::sqrt(random_.value());
        const float phi = random_.range(0.0f, glm::two_pi<float>());
        direction = glm::vec3(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
        break;
    }
    }
    // The order of the draws matters: swapping lifetime, speed and size would change how an effect
    // with a fixed seed looks.
    p.lifetime = std::max(0.0f, settings_.startLifetime.pick(random_) * lifetimeMultiplier_);
    const float speed = settings_.startSpeed.pick(random_);
    p.startSize = settings_.startSize.pick(random_);
    p.startColor = settings_.startColor;
    // World-space particles are placed once and stay behind when the emitter moves; the others are
    // stored relative to the object and follow it.
    if (settings_.worldSpace) {
        p.position = transform().transformPoint(origin);
        p.velocity = transform().transformDirection(direction) * speed;
    } else {
        p.position = origin;
        p.velocity = direction * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    if (paused_ || dt < 0.0f) return;
    // Age and move what is alive; the dead leave in place order.
    const glm::vec3 gravity(0.0f, -kGravity * settings_.gravityModifier, 0.0f);
    // A drag of 2 over 0.1 seconds keeps 0.8 of the velocity. The floor at 0 stops a long frame
    // from reversing the motion.
    const float keep = std::max(0.0f, 1.0f - settings_.drag * dt);
    std::size_t out = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        // Survivors are moved down to index out, which never passes i, so the list is compacted in
        // place and keeps its order.
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        particles_[out++] = p;
    }
    particles_.resize(out);

    // This comes after the ageing step so that particles outlive stop(), and new particles are not
    // aged until the next call.
    if (!playing_) return;
    if (emitting_) {
        float left = dt;
        if (delayLeft_ > 0.0f) {
            // The delay takes only its share of the frame: with 0.3 seconds to wait and a frame of
            // 0.5, the remaining 0.2 goes to emission.
            const float wait = std::min(delayLeft_, left);
            delayLeft_ -= wait;
            left -= wait;
        }
        // The minimum length keeps a looping system of zero duration from taking steps of 0
        // forever.
        const float cycle = std::max(settings_.duration, 1e-4f);
        // Walk the cycle's timeline, wrapping for loops; a long frame may
        // cross several cycles.
        while (left > 0.0f) {
            // Steps stop at the cycle's end. With a cycle of 1, time_ at 0.9 and 0.3 left, it
            // takes 0.1, wraps, then takes 0.2.
            const float step = std::min(left, cycle - time_);
            const float end = time_ + step;
            // The inclusive test lets a burst at time 0 fire in the first step and one at the
            // cycle's end fire before the wrap.
            while (nextBurst_ < settings_.bursts.size() && settings_.bursts[nextBurst_].time <= end) {
                for (int k = 0; k < settings_.bursts[nextBurst_].count; ++k) spawnOne();
                ++nextBurst_;
            }
            // Fractions carry over between frames and loops, so slow rates still emit. A rate of
            // 25 over 0.1 seconds adds 2.5: two particles now and 0.5 kept.
            emitCarry_ += settings_.rateOverTime * step;
            while (emitCarry_ >= 1.0f) {
                spawnOne();
                emitCarry_ -= 1.0f;
            }
            time_ = end;
            left -= step;
            if (time_ >= cycle) {
                if (!settings_.loop) {
                    // playing_ stays set here, so isAlive() holds until the last particles have
                    // gone.
                    emitting_ = false;
                    time_ = cycle;
                    break;
                }
                time_ = 0.0f;
                nextBurst_ = 0;
            }
        }
    }
    // A one-shot that has emitted everything is done once its particles are.
    if (!emitting_ && particles_.empty()) playing_ = false;
}

// The keys must be in time order, as they are not sorted here. The result multiplies the start
// colour: halfway through the plain fade, a start alpha of 0.8 becomes 0.4.
glm::vec4 ParticleSystem::colorOf(const Particle& p) const {
    const auto& keys = settings_.colorOverLifetime;
    if (keys.empty()) return p.startColor;
    const float t = std::clamp(p.life01(), 0.0f, 1.0f);
    glm::vec4 over = keys.front().color;
    if (t >= keys.back().time) {
        over = keys.back().color;
    } else {
        for (std::size_t i = 1; i < keys.size(); ++i) {
            if (t <= keys[i].time) {
                const float span = keys[i].time - keys[i - 1].time;
                // The span test guards against dividing by zero when two keys share a time.
                const float u = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
                // Before the first key's time its colour is held, not extrapolated.
                over = t <= keys[0].time ? keys[0].color : glm::mix(keys[i - 1].color, keys[i].color, u);
                break;
            }
        }
    }
    return p.startColor * over;
}

float ParticleSystem::sizeOf(const Particle& p) const {
    const float t = std::clamp(p.life01(), 0.0f, 1.0f);
    // An endSizeMultiplier of 0.25 gives 0.625 of the start size at half life.
    return p.startSize * (1.0f + (settings_.endSizeMultiplier - 1.0f) * t);
}

glm::vec3 ParticleSystem::worldPositionOf(const Particle& p) const {
    return settings_.worldSpace ? p.position : transform().transformPoint(p.position);
}

void ParticleSystem::onEnable() {
    GatheredComponent<ParticleSystem>::onEnable();
    // Only this system is started, and since onDisable() stopped it, each enabling begins a new
    // cycle.
    if (settings_.playOnAwake) play(false);
}

void ParticleSystem::onDisable() {
    GatheredComponent<ParticleSystem>::onDisable();
    // A pooled effect comes back clean.
    stopAndClear(false);
}

}  // namespace engine
