#pragma once
// The artillery strike: a swarm of meteors that fall around the hero, each
// from a spot above and behind to a landing point marked on the ground, and
// hurt the enemy units they touch (bases are not hurt by meteors). Meteors
// and markers are made per strike and removed when they are done; the swarm
// object removes itself once its last meteor is gone.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/authored_fields.h"
#include "engine/component.h"
#include "engine/render/shape.h"
#include "engine/handle.h"
#include "engine/physics/collider.h"
#include "engine/routine.h"
#include "engine/value_range.h"
#include "game/core/enums.h"


class MeteorSwarmScript : public engine::ComponentOf<MeteorSwarmScript> {
public:
    // Authored.
    engine::TemplateRef MeteorPrefab;                  // template of one meteor (carries a Meteor)
    std::vector<glm::vec4> MeteorMaterials;    // body colours to pick from
    std::vector<engine::Shape> MeteorMeshes;   // body shapes to pick from
    float DestinationRadius = 3.0f;
    glm::vec3 Source{-4.0f, 14.0f, -4.0f};
    float SourceRadius = 2.0f;
    float TimeToImpact = 1.2f;
    engine::IntRange MeteorsPerSecondRange{6, 10};
    engine::FloatRange ScaleRange{0.6f, 1.0f};
    std::vector<Sound> EmissionSounds;
    std::vector<Sound> ExplosionSounds;
    engine::TemplateRef MeteorExplosionParticleSystem;  // template, removed after 2 s
    engine::TemplateRef placementCircle;                // ground marker template

    // Run time.
    float _damage = 0.0f;
    glm::vec3 _targetPos{0.0f};
    std::int32_t meteorsLaunched = 0;
    std::int32_t meteorsFalling = 0;

    static void describeFields(engine::ComponentFields<MeteorSwarmScript>& f);

    void SpawnMeteors(float damage, glm::vec3 targetPos);
    // A meteor touched something.
    void OnMeteorContact(engine::GameObject& meteor, engine::Collider& other);
    void OnMeteorGone();

private:
    engine::Routine MeteorRoutine();
};

// One meteor: reports its first contacts to its swarm, bursts on the first.
class Meteor : public engine::ComponentOf<Meteor> {
public:
    // Authored.
    engine::ObjectHandle body;   // hidden on the burst
    engine::ObjectHandle trail;  // its effect, sized with the meteor

    // Run time.
    engine::Handle<MeteorSwarmScript> swarm;
    engine::ObjectHandle marker;
    bool burst = false;
    float damage = 0.0f;

    static void describeFields(engine::ComponentFields<Meteor>& f);
    void visitHandles(engine::HandleVisitor& v) override { engine::visitAll(v, swarm, marker); }

    void onTriggerEnter(engine::Collider& other) override;
    void onCollisionEnter(engine::Collider& other) override { onTriggerEnter(other); }
    // Landing: the meteor bursts where it is if nothing stopped it before.
    void Land();
    void Burst();
    void onDestroy() override;
};
