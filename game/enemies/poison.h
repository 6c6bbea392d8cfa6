#pragma once
// What ranged units and poison guards throw: bombs that fly an arc to where
// the target stood and hurt the hero (10, or force-field time while its field
// is up) or the payload (5) they touch, small drops that only land, and the
// splash each leaves on the ground. All three are pooled.
#include <cstdint>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/authored_fields.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/particle_system.h"

class PoisonProjectile : public engine::ComponentOf<PoisonProjectile> {
public:
    // Authored.
    engine::ObjectHandle poisonObject;                     // the visible bomb
    engine::Handle<engine::ParticleSystem> blastParticle;  // the burst when it bursts on a target
    std::string _poisonDropSplash;                         // template id of the splash it leaves

    // Run time.
    bool _canDamageNow = true;

    static constexpr float kHeroDamage = 10.0f;
    static constexpr float kPayloadDamage = 5.0f;
    static constexpr float kLifeSeconds = 3.0f;
    static constexpr float kBurstSeconds = 1.5f;

    static void describeFields(engine::ComponentFields<PoisonProjectile>& f);

    // Launches a bomb the caller has taken from the pool, placed and shown.
    void InitPoisonBomb(glm::vec3 spawnPos, glm::vec3 playerPos, engine::GameObject& poisonProjectile,
                        std::int32_t poisonFallDuration);
    void onCollisionEnter(engine::Collider& other) override;

private:
    void Explode();
    engine::Routine ShowBody();
    engine::Routine ResetAfter(float seconds);
    engine::RoutineHandle resetRoutine_;
    engine::RoutineHandle flightRoutine_;
};

class PoisonDropObject : public engine::ComponentOf<PoisonDropObject> {
public:
    std::string _poisonDropSplash;  // template id of the splash it leaves

    static void describeFields(engine::ComponentFields<PoisonDropObject>& f);

    // Launches a drop the caller has taken from the pool, placed and shown.
    // Drops never hurt anything.
    void InitPoisonDrop(glm::vec3 spawnPos, glm::vec3 playerPos, engine::GameObject& poisonDrop,
                        std::int32_t poisonFallDuration);
};

class PoisonDropSplash : public engine::ComponentOf<PoisonDropSplash> {
public:
    engine::Handle<engine::ParticleSystem> _particleSystem;
    engine::Handle<engine::MeshRenderer> puddle;  // the stain on the ground, fading with the particles

    static constexpr float kAlpha = 0.85f;
    static constexpr float kFadeDelay = 0.5f;
    static constexpr float kFadeSeconds = 0.75f;
    static constexpr float kReturnDelay = 0.1f;

    static void describeFields(engine::ComponentFields<PoisonDropSplash>& f);

    void Init(glm::vec3 scale);

private:
    void SetAlpha(float alpha);
    engine::Routine FadeAndReturn();
    engine::RoutineHandle fade_;
};

namespace poison {
// A splash from `templateId` 0.1 above `at`, at a random whole-degree yaw,
// scaled like the thing that landed.
void CreateSplash(const std::string& templateId, glm::vec3 at, glm::vec3 scale);
}  // namespace poison
