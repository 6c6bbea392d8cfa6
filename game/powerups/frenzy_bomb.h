#pragma once
// The frenzy grenade: thrown on a curve by the power-up controller, it
// tumbles, and about two seconds after the throw bursts into a short damage
// zone that hurts every enemy unit and base inside, once per entry, for
// 0.5 s; 1.5 s later it goes back to the scene's pool.
//
// The burst relies on the physics reporting what already stands inside the
// burst's trigger when it is switched on.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/routine.h"
#include "engine/scene_render/particle_system.h"

class FrenzyBomb : public engine::ComponentOf<FrenzyBomb> {
public:
    // Authored.
    engine::Handle<engine::Rigidbody> rb;
    engine::ObjectHandle frenzyObject;  // the visible grenade
    engine::Handle<engine::Collider> frenzyObjectCollider;
    engine::Handle<engine::Collider> frenzyDamageCollider;
    engine::Handle<engine::ParticleSystem> blastParticle;
    engine::ObjectHandle blastZone;  // the burst's visible zone, shown from the burst until the grenade goes

    static constexpr float kSpinDelay = 0.05f;
    static constexpr float kColliderOnAfter = 0.5f;
    static constexpr float kColliderOnFor = 0.5f;
    static constexpr float kBurstAfter = 0.75f;
    static constexpr float kDamageWindow = 0.5f;
    static constexpr float kFadeSeconds = 1.5f;

    // Run time.
    bool _canDamageNow = false;
    std::int32_t _damage = 0;
    std::int32_t hitsDealt = 0;
    engine::RoutineHandle throwing;

    static void describeFields(engine::ComponentFields<FrenzyBomb>& f);

    void InitFrenzyBomb(glm::vec3 force, std::int32_t damage);
    void onTriggerEnter(engine::Collider& other) override;
    void onDisable() override;

private:
    engine::Routine Throw(glm::vec3 force);
    void Burst();
    // Only the burst's own trigger hurts: the grenade's solid body touching
    // a unit on the way is not a hit.
    bool FromBurst(const engine::Collider& other) const;
};
