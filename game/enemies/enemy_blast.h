#pragma once
// What a blasting zombie leaves where it fell: a burst whose trigger kills
// the ordinary units it reaches outright and takes 50 from a boss. Units it
// kills die with their rewards, so a blasting zombie among them blasts too.
#include "engine/authored_fields.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/physics/collider.h"
#include "engine/routine.h"
#include "engine/scene_render/particle_system.h"

class EnemyBlast : public engine::ComponentOf<EnemyBlast> {
public:
    engine::Handle<engine::ParticleSystem> blastParticle;
    engine::Handle<engine::Collider> blastCollider;

    static constexpr float kBossDamage = 50.0f;
    static constexpr float kLifeSeconds = 1.5f;
    static constexpr float kColliderSeconds = 0.5f;

    static void describeFields(engine::ComponentFields<EnemyBlast>& f);

    void onEnable() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    // Timers, not routines or delayed calls: they start again with every
    // showing, so a reused copy is never switched off by its last life, and
    // they allocate nothing.
    float age_ = 0.0f;
    float closingAt_ = -1.0f;  // the age at which the first unit was caught; below 0: none yet
};
