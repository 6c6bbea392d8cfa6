#pragma once
// The inferno turret: a continuous beam on each of several enemy units at
// once (the level says how many), damaging every one of them once per
// period. Any enemy unit in range can be burnt, ground or air.
//
// Sound rules kept here:
//  - it never holds more targets than its level allows (it adds only below
//    the limit);
//  - a target's beam goes back to the pool however it stops being a target:
//    leaving, dying, going back to the pool, the fight stopping;
//  - on an upgrade every beam is returned before the new level is active,
//    so no beam stays on the hidden model of the old level.
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/scene_render/line_renderer.h"
#include "game/combat/turret.h"

// The inferno's beam: a two-point line from the shoot point to the target,
// with a hit effect at its end.
class Laser : public engine::ComponentOf<Laser> {
public:
    // Authored.
    engine::Handle<engine::ParticleSystem> hitEffect;
    engine::Handle<engine::LineRenderer> lineRenderer;
    float mainTextureLength = 1.0f;
    float noiseTextureLength = 1.0f;
    // Run time.
    glm::vec4 length{1.0f};
    std::vector<engine::Handle<engine::ParticleSystem>> effects;

    static void describeFields(engine::ComponentFields<Laser>& f);
    void awake() override;
    void visitHandles(engine::HandleVisitor& v) override { engine::visitAll(v, effects); }
    void SetLinePosition(glm::vec3 start, glm::vec3 end);
};

class InfernoTurret : public engine::ComponentOf<InfernoTurret, Turret> {
public:
    // Authored.
    engine::TemplateRef laser;
    // Run time.
    std::vector<engine::ObjectHandle> targets;
    std::vector<std::pair<engine::Handle<engine::Collider>, engine::ObjectHandle>> lasersAppointed;
    float currentFireRate = 0.0f;

    static void describeFields(engine::ComponentFields<InfernoTurret>& f);
    void visitHandles(engine::HandleVisitor& v) override;
    void awake() override;
    void onDisable() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void update() override;
    void Shoot() override;
    void FindNearestTarget() override;
    void OnActive() override { FindNearestTarget(); }

    std::int32_t MaxTargets() const;
    std::size_t BeamCount() const { return lasersAppointed.size(); }

protected:
    void EnemyDeathResponse(engine::GameObject& enemy) override;
    void OnLevelChanging() override { ReturnAllBeams(); }
    bool Accepts(const engine::Collider& collider) const override;

private:
    void ReturnBeam(const engine::Collider* collider);
    void ReturnAllBeams();
    void DropTarget(const engine::GameObject& enemy);
    bool HasBeam(const engine::Collider* collider) const;
    void SetBeamSound(bool on) const;
};
