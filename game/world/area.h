#pragma once
// One zone of a world: its ground, enemy bases, generators, turret pads,
// toxic boundary, attack pad and laser gate.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "game/core/links/enemy_links.h"
#include "game/core/links/world_part_links.h"

class BuildingArea;
class Generator;

class Area : public engine::ComponentOf<Area> {
public:
    // Authored.
    std::int32_t _id = 0;
    bool _isUnlocked = false;
    float perWaveDelay = 10.0f;
    engine::ObjectHandle _spawnPoint;
    std::vector<engine::Handle<Generator>> _generators;
    std::vector<engine::Handle<TurretPadLink>> _turrets;
    std::vector<engine::Handle<EnemyBaseLink>> enemyBases;
    engine::Handle<BuildingArea> toxicArea;
    engine::Handle<BuildingArea> attackArea;
    engine::ObjectHandle laserBlocker;
    std::vector<engine::ObjectHandle> lasers;
    // Renderers: switched with their enabled flag, not their object's, so
    // that showing the area (its children) does not bring a hidden cover back.
    engine::Handle<engine::Component> _upperGroundRend;
    engine::Handle<engine::Component> _lowerGroundRend;
    float splineValue = 0.0f;
    // Run time.
    bool isAreaToxic = true;
    engine::WaitSeconds wait{0.25f};
    std::int32_t destroyedEnemyBaseCount = 0;
    // "_Dissolve" of the toxic ground cover's material (0 whole, 1 gone).
    float UpperGroundDissolve() const;
    // The laser gate has finished opening (its blocker is down).
    bool laserGateOpen = false;
    // Enemy bases removed when the area was restored as conquered: the
    // authored list is emptied then, but showing the area must still know
    // them to keep them down.
    std::vector<engine::Handle<EnemyBaseLink>> removedEnemyBases;

    // Raised with the area's number when it is conquered during play.
    static inline engine::Event<std::int32_t> OnAreaUnlocked;
    // Raised with the area's number when it is restored as locked.
    static inline engine::Event<std::int32_t> OnAreaLocked;

    static void describeFields(engine::ComponentFields<Area>& f);
    void start() override;

    std::int32_t ID() const { return _id; }
    void SetID(std::int32_t id) { _id = id; }
    bool IsUnlocked() const { return _isUnlocked; }
    void SetIsUnlocked(bool unlocked) { _isUnlocked = unlocked; }
    bool IsAreaToxic() const { return isAreaToxic; }
    void SetIsAreaToxic(bool toxic) { isAreaToxic = toxic; }
    float SplineValue() const { return splineValue; }
    const std::vector<engine::Handle<EnemyBaseLink>>& EnemyBases() const { return enemyBases; }
    const std::vector<engine::Handle<Generator>>& Generators() const { return _generators; }
    BuildingArea* GetToxicArea() const { return toxicArea.get(); }
    float GetPerWaveDelay() const { return perWaveDelay; }
    glm::vec3 SpawnPosition() const;

    void OnOpen();
    void OnLocked();
    void OnUnlocked();
    void OnEnemyBaseDestroyedBehavior(std::int32_t id);
    void CheckStatus();
    void EnableLaserGuard();
    void DisableLaserGuard();
    void TurnOnIndicators();
    void SpawnGuards();
    std::vector<engine::Transform*> GetEnemyBasesTransform() const;
    EnemyBaseLink* GetNonDestroyedEnemyBase() const;
    BuildingArea* GetAttackArea() const { return attackArea.get(); }
    std::int32_t GetAreaId() const { return _id; }
    void ShowTurrets();
    void HideTurrets();
    void HideEnemyBases();
    void HideAttackAndToxicArea();
    void HideWalls();
    // Shows or hides the area: every direct child object. Showing brings
    // back only what the area's state has not taken away: destroyed enemy
    // bases, an opened laser gate and a switched-off attack pad stay hidden,
    // and what is already shown is left as it is (a base still dissolving).
    void SetChildrenActive(bool active);
    bool StaysHidden(const engine::GameObject& child) const;

private:
    bool IsCurrentLockedArea() const;
    std::int32_t LastUnlockedNumber() const;
    void SetGroundCover(bool toxicShown);
    engine::Routine LaserOn();
    engine::Routine LaserOff();
    engine::Routine HideIndicatorsNextFrame();
    engine::RoutineHandle laserRoutine;
};
