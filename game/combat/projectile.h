#pragma once
// Every travelling shot: a pooled object initialised with speed, impact
// effect and damage and given a target.
//  - Projectile: homes in level at its own height on the point above or
//    below the target and hits it once; without homing it damages whatever
//    enters its trigger.
//  - MissileProjectile: homes the same way and on arrival damages every
//    enemy unit within its radius (bases are not units); a spent missile
//    hurts nothing more while it waits to go back to the pool.
//  - MortarProjectile: a ballistic arc to a point on the ground, damaging
//    the ground units within its radius there.
//  - PlasmaProjectile: straight ahead for 6 seconds, damaging everything it
//    passes through.
#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/physics/collider.h"
#include "game/core/damageable.h"

class Projectile : public engine::ComponentOf<Projectile>, public IProjectile {
public:
    // Authored fields (defined with the combat types' registration).
    static void describeFields(engine::ComponentFields<Projectile>& f);
    engine::ObjectHandle target;
    float damage = 0.0f;
    float speed = 0.0f;
    std::string impactParticlePrefab;  // template id, empty for none
    bool shouldFollowTarget = true;
    bool isFrenzy = false;
    std::int32_t hits = 0;  // damage calls made, for tests and the report

    virtual void Initialize(float projectileSpeed, std::string impactParticle, float projectileDamage, bool frenzy);
    virtual void SetTarget(engine::GameObject* newTarget, bool follow);
    void update() override;
    virtual void MoveTowardsTarget();
    virtual void OnProjectileHit();
    void onTriggerEnter(engine::Collider& other) override;
    void visitHandles(engine::HandleVisitor& v) override { target.accept(v); }
    engine::Transform& GetTransform() const { return transform(); }

protected:
    void ShowImpact(const glm::vec3& at, const glm::vec3& towards, float scale = 1.0f);
    void ReturnToPool(float killTime = 0.0f);
    // Damages one object; counts the hit.
    void Hurt(IDamageable& victim, float amount);
};

class MissileProjectile : public engine::ComponentOf<MissileProjectile, Projectile> {
public:
    // Authored fields (defined with the combat types' registration).
    static void describeFields(engine::ComponentFields<MissileProjectile>& f);
    engine::ObjectHandle vfx;
    std::uint32_t targetLayer = 0xFFFFFFFFu;
    float damageRadius = 2.5f;
    bool spent = false;

    void onEnable() override;
    void SetProperties(float missileDamage, float missileSpeed, float radius);
    void OnProjectileHit() override;
    void onTriggerEnter(engine::Collider& other) override;
    void visitHandles(engine::HandleVisitor& v) override {
        Projectile::visitHandles(v);
        vfx.accept(v);
    }
};

class MortarProjectile : public engine::ComponentOf<MortarProjectile, Projectile> {
public:
    // Authored fields (defined with the combat types' registration).
    static void describeFields(engine::ComponentFields<MortarProjectile>& f);
    float maxHeight = 10.0f;
    float gravity = -9.8f;
    engine::ObjectHandle innerProjectileObject;
    float targeYOffset = 0.5f;
    glm::vec3 startPoint{0.0f};
    glm::vec3 targetPoint{0.0f};
    glm::vec3 velocity{0.0f};
    float timeElapsed = 0.0f;
    float totalTime = 0.0f;
    bool canLaunch = false;
    float damageRadius = 2.5f;
    std::uint32_t targetLayer = 0xFFFFFFFFu;
    float currentMoveTime = 0.0f;
    float maxStayTime = 5.0f;

    void SetPoints(glm::vec3 start, glm::vec3 end, float radius, std::uint32_t layerMask);
    void CalculateLaunchVelocity();
    void update() override;
    void MoveTowardsTarget() override;
    void OnHitTarget();
    void visitHandles(engine::HandleVisitor& v) override {
        Projectile::visitHandles(v);
        innerProjectileObject.accept(v);
    }
};

class PlasmaProjectile : public engine::ComponentOf<PlasmaProjectile, Projectile> {
public:
    // Authored fields (defined with the combat types' registration).
    static void describeFields(engine::ComponentFields<PlasmaProjectile>& f);
    float destroyTime = 6.0f;
    float startTime = 0.0f;

    void Initialize(float projectileSpeed, std::string impactParticle, float projectileDamage, bool frenzy) override;
    void update() override;
    void MoveTowardsTarget() override;
    void onTriggerEnter(engine::Collider& other) override;
};
