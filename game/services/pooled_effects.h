#pragma once
// Effects that send themselves back to the scene's ObjectPool when done.
#include "engine/component.h"
#include "engine/handle.h"
#include "game/services/particle_system.h"

// Plays its particle system when shown; after the system's duration it
// leaves whatever it was attached to and is stored. Hidden early, it stops
// the system and the return is off.
class DisposableParticles : public engine::ComponentOf<DisposableParticles> {
public:
    // Found on the own object when first enabled, if not authored.
    engine::Handle<IParticleSystem> particle;

    void onEnable() override;
    void onDisable() override;
    static void describeFields(engine::ComponentFields<DisposableParticles>& f) {
        f.field("particle", &DisposableParticles::particle);
    }
};

// Returned to the pool, with a delay of the system's particle lifetime plus
// its duration, as soon as it is shown.
class AutoDestoryPS : public engine::ComponentOf<AutoDestoryPS> {
public:
    float timeLeft = 0.0f;

    void onEnable() override;
};
