#pragma once
// The world scene's controller: owns the saved state of the world's
// buildings, spawns and respawns the hero, points the guide arrow and keeps
// the pool of turret kinds the turret unlock offer is drawn from.
#include <cstdint>
#include <vector>

#include "engine/authored_fields.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/random.h"
#include "engine/routine.h"
#include "engine/static_handle.h"
#include "game/core/data/data_records.h"
#include "game/core/save/save_records.h"
#include "game/core/links/world_link.h"
#include "game/core/links/world_part_links.h"

class Building;

class WorldController : public engine::ComponentOf<WorldController>, public WorldLink {
public:
    static inline engine::StaticHandle<WorldController> instance;
    // Authored.
    std::int32_t worldId = 1;
    std::vector<engine::Handle<Building>> allBuildings;
    std::vector<TurretSpawnData> allTurretSpawnData;
    engine::ObjectHandle sceneJoystick;
    engine::ObjectHandle playerPrefab;
    // The hero's template by id, used when no prefab object is set.
    engine::TemplateRef playerTemplate;
    engine::Handle<NavigationControllerLink> navigationController;
    // Run time.
    engine::ObjectHandle player;
    BuildingSavedData buildingSavedData;
    std::vector<TurretSpawnData> currentWorldTurretSpawnData;
    std::vector<TurretSpawnData> turretSpawnDataSingleTarget;
    std::vector<TurretSpawnData> turretSpawnDataMultiTarget;
    engine::Random random{engine::makeObjectRandom()};

    static WorldController* GetInstance() { return instance.get(); }
    engine::GameObject* GetPlayer() const override { return player.get(); }

    void awake() override;
    void start() override;
    void onDestroy() override;
    // The hero spawned at run time; the authored handles are declared fields.
    void visitHandles(engine::HandleVisitor& v) override { player.accept(v); }
    static void describeFields(engine::ComponentFields<WorldController>& f);

    const BuildingStateData* GetBuildingStateData(std::int32_t id) const;
    // Stores the state and writes the building file at once.
    void UpdateBuildingStateData(std::int32_t id, BuildingStateData bsData);
    // Deletes the building file; nothing more is written for this world.
    void ResetSavedData();
    Building* GetBuilding(std::int32_t id) const;
    engine::Transform* GetBuildingTransform(std::int32_t id) const;

    void SpawnPlayer();
    void RespawnPlayer();
    void RespawnOnLastPosition();

    void ShowAttackArea();
    void ShowEnemyBase();
    void SetNavigation(const engine::Transform& targetTransform);
    void SetNavigationVisibility(bool flag);

    void CreateTurretSpawnPool();
    std::vector<TurretSpawnData> GetRandomTurretSpawnData(std::int32_t count);

    // The default saved state of a building: level 1, its authored state,
    // zero paid amounts for each unlock item, the regular style.
    static BuildingStateData DefaultStateOf(const Building& building);

private:
    void LoadBuildingStates();
    void SetNavigationTarget(const glm::vec3& position);
    engine::Routine StartRoutine();
    bool savedDataDeleted = false;
};
