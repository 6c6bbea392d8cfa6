#pragma once
// The drone power-up: a rig that follows the hero (DroneFollower), a body
// that hovers and darts at its target (DroneController) and a gun
// (DroneShooter) that fires at the nearest enemy unit or enemy base within
// 10 of the hero at a fixed reload. The power-up controller opens the rig,
// enables the gun and folds it all away again after the flight.
//
// Candidates are the live, switched-on units and bases around the hero at
// the moment of each shot (a base of a conquered zone stands switched off,
// at the world's origin, and is never aimed at).
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/authored_fields.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/physics/collider.h"
#include "engine/routine.h"
#include "engine/scene_render/particle_system.h"
#include "engine/tween/tween_handle.h"

class DroneShooter : public engine::ComponentOf<DroneShooter> {
public:
    // Authored.
    engine::Handle<engine::ParticleSystem> muzzleFlash;
    engine::TemplateRef bulletHit;                    // impact effect template handed to each projectile
    engine::ObjectHandle bulletSpawnPosition; // the muzzle
    engine::TemplateRef projectilePrefab;             // the drone's Projectile template

    static constexpr float kReach = 10.0f;
    static constexpr float kProjectileSpeed = 20.0f;
    static constexpr float kShotFlightSeconds = 0.25f;
    static constexpr float kWarmUpSeconds = 1.0f;
    static constexpr float kSoundBlockSeconds = 0.25f;

    // Run time.
    engine::ObjectHandle _player;
    engine::ObjectHandle _targetEnemy;  // the unit last shot at (none for a base)
    bool _isShooting = false;
    float _damage = 0.0f, _delay = 0.0f, _reload = 0.0f;
    bool _stopShooting = true;
    bool _canPlaySound = false;
    std::int32_t shotsFired = 0;
    engine::RoutineHandle firing;

    static void describeFields(engine::ComponentFields<DroneShooter>& f);
    void visitHandles(engine::HandleVisitor& v) override { engine::visitAll(v, _player, _targetEnemy); }

    void EnableDroneShooting(float delay, float damage, float reload);
    void DisableDroneShooting();
    bool GetIsShooting() const { return _isShooting; }
    engine::GameObject* GetTargetEnemy() const { return _targetEnemy.get(); }
    // The target object nearest to `referenceObject` and strictly closer than
    // 10, among the enemy units and bases now around it; none if there is none.
    engine::GameObject* GetClosestTransform(const engine::GameObject& referenceObject);

    void start() override;
    void onEnable() override;
    void onDisable() override;

private:
    engine::Routine FiringLoop();
    engine::Routine Shoot(engine::ObjectHandle projectile, engine::ObjectHandle targetObject);
    void OnSomethingDied();
    void FindPlayer();
    std::vector<engine::Collider*> found_;  // reused: a shot allocates nothing
    std::vector<engine::GameObject*> candidates_;
    engine::EventToken deathToken_ = 0, baseToken_ = 0;
    float soundBlockedUntil_ = 0.0f;
};

class DroneController : public engine::ComponentOf<DroneController> {
public:
    // Authored.
    engine::Handle<DroneShooter> _shootController;
    std::vector<engine::ObjectHandle> positions;  // hover spots
    float changePosTimeMin = 1.0f, changePosTimeMax = 2.0f;
    bool canBreakLoop = false;

    // Run time.
    glm::vec3 _randomPos{0.0f};
    bool _isNearPlayer = false;
    engine::TweenHandle move;

    static void describeFields(engine::ComponentFields<DroneController>& f);

    void Reset() { _isNearPlayer = false; }
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    engine::Routine Hover();
    glm::vec3 NearTarget(const engine::GameObject& target);
    void MoveTo(glm::vec3 worldPoint, float seconds);
    bool started_ = false;
};

class DroneFollower : public engine::ComponentOf<DroneFollower> {
public:
    // Authored.
    glm::vec3 offset{0.0f};
    float smoothSpeed = 0.125f;  // fraction of the remaining distance per frame

    // Run time.
    engine::ObjectHandle player;
    bool _playerAssigned = false;

    static void describeFields(engine::ComponentFields<DroneFollower>& f);
    void visitHandles(engine::HandleVisitor& v) override { player.accept(v); }

    void AssignPlayer();
    void start() override;
    void lateUpdate() override;
};

// The hero's object, or nullptr.
engine::GameObject* FindHeroObject();
