/*
 * Sets up a world and serves it while it runs. On awake it publishes itself, then loads the
 * building table, fills its gaps and hands the states to the buildings. On start a routine spawns
 * the hero at the last unlocked area, reports the level start, and after the first frame schedules
 * the turret pool and aims the guide arrow. Later building changes go through
 * UpdateBuildingStateData, which keeps the table in memory and the saved file in step until
 * ResetSavedData stops the writing. Turret offers are drawn from the two pools
 * CreateTurretSpawnPool fills.
 */
#include "game/world/world_controller.h"

#include "game/core/authored/authored_types.h"

#include <exception>

#include "engine/engine.h"
#include "engine/preferences.h"
#include "engine/template_library.h"
#include "game/core/links/hero_links.h"
#include "game/core/links/game_manager_link.h"
#include "game/core/save/save_load_manager.h"
#include "game/core/links/enemy_links.h"
#include "game/core/links/analytics_link.h"
#include "game/core/links/tutorial_link.h"
#include "game/world/area.h"
#include "game/world/area_controller.h"
#include "game/world/building.h"
#include "game/world/building_area.h"
#include "game/services/audio_manager.h"

namespace {
constexpr float kTurretPoolDelay = 0.5f;
// Compared with a roll from 0 to 100 inclusive, so 71 of the 101 values choose a single-target
// turret.
constexpr int kSingleTargetChance = 70;
}  // namespace

void WorldController::describeFields(engine::ComponentFields<WorldController>& f) {
    // allTurretSpawnData names the turret kinds by id; each entry is a copy
    // of the database's record.
    f.field("worldId", &WorldController::worldId)
        .field("allBuildings", &WorldController::allBuildings)
        .field("allTurretSpawnData", &WorldController::allTurretSpawnData)
        .field("sceneJoystick", &WorldController::sceneJoystick)
        .field("playerPrefab", &WorldController::playerPrefab)
        .field("playerTemplate", &WorldController::playerTemplate)
        .field("navigationController", &WorldController::navigationController);
}

BuildingStateData WorldController::DefaultStateOf(const Building& building) {
    return BuildingStateData(1, building.GetBuildingData().currentState, building.GetInitPaidUnlockItems(),
                             building.GetInitPaidUnlockItems(), VisualStyle::Regular);
}

void WorldController::awake() {
    // Instance and link are set before the states are loaded, so code reached from a building's
    // SetBuildingStateData can already find this world.
    instance = this;
    engine().links().add<WorldLink>(*this);
    LoadBuildingStates();
}

// Works in three steps: build or complete the table, save it if anything was added, then give each
// building its entry. Entries already in a loaded table are left as they were.
void WorldController::LoadBuildingStates() {
    std::optional<BuildingSavedData> loaded = SaveLoadManager::LoadBuildingSavedData();
    bool changed = false;
    if (!loaded) {
        BuildingDictionary table;
        for (const auto& handle : allBuildings) {
            try {
                const Building* building = handle.get();
                if (!building) continue;
                table.set(building->GetBuildingId(), DefaultStateOf(*building));
                // A fresh table starts every building at its first visual
                // level, whatever an earlier world stored under its id.
                engine::preferences().deleteKey(VisualLevelKey(building->GetBuildingId()));
            } catch (const std::exception&) {
                // One bad building must not keep the others from their state.
            }
        }
        // The deleted level keys are flushed before the new table is saved. If the game ends in
        // between, there is still no table and the next start repeats the whole step.
        engine::preferences().flush();
        loaded = BuildingSavedData(table);
        changed = true;
    } else {
        // A table written before a building was added (or by another world
        // left in the middle of its end) gets defaults for what it lacks.
        for (const auto& handle : allBuildings) {
            const Building* building = handle.get();
            if (!building || loaded->buildingStateDataDic.contains(building->GetBuildingId())) continue;
            loaded->buildingStateDataDic.set(building->GetBuildingId(), DefaultStateOf(*building));
            changed = true;
        }
    }
    buildingSavedData = std::move(*loaded);
    if (changed) SaveLoadManager::SaveBuildingData(buildingSavedData);
    for (const auto& handle : allBuildings) {
        try {
            Building* building = handle.get();
            if (!building) continue;
            if (const BuildingStateData* entry = buildingSavedData.buildingStateDataDic.find(building->GetBuildingId()))
                building->SetBuildingStateData(*entry, false);
        } catch (const std::exception&) {
        }
    }
}

void WorldController::onDestroy() {
    engine().links().remove<WorldLink>(*this);
    // Cleared only if it still points here, since another world's awake may have taken the slot
    // already.
    if (instance.get() == this) instance = nullptr;
}

const BuildingStateData* WorldController::GetBuildingStateData(std::int32_t id) const {
    return buildingSavedData.buildingStateDataDic.find(id);
}

void WorldController::UpdateBuildingStateData(std::int32_t id, BuildingStateData bsData) {
    // The table in memory is updated even after a reset, so GetBuildingStateData goes on returning
    // current values; only the write to the file is held back.
    buildingSavedData.buildingStateDataDic.set(id, std::move(bsData));
    if (!savedDataDeleted) SaveLoadManager::SaveBuildingData(buildingSavedData);
}

void WorldController::ResetSavedData() {
    // Set before the file is deleted, so that no later state change can write it again.
    savedDataDeleted = true;
    SaveLoadManager::DeleteBuildingSavedData();
}

// Searches in list order and skips empty handles; if two buildings shared an id, the first would
// be returned.
Building* WorldController::GetBuilding(std::int32_t id) const {
    for (const auto& handle : allBuildings)
        if (Building* b = handle.get(); b && b->GetBuildingId() == id) return b;
    return nullptr;
}

engine::Transform* WorldController::GetBuildingTransform(std::int32_t id) const {
    Building* b = GetBuilding(id);
    return b ? &b->transform() : nullptr;
}

void WorldController::start() { startRoutine(StartRoutine()); }

engine::Routine WorldController::StartRoutine() {
    SpawnPlayer();
    if (AudioManager* audio = AudioManager::GetInstance()) audio->OnWorldStart();
    if (AnalyticsLink* analytics = engine::findLink<AnalyticsLink>()) {
        if (IGameManager* gm = GameManagerLink::Get())
            analytics->LevelStart(gm->GetPlayerData().currentWorldId, gm->GetPlayerData().currentAreaId);
    }
    // Lets the rest of the first frame finish before the tutorial and the areas are asked for
    // their state.
    co_await engine::EndOfFrame{};
    // Until the pool has been built, GetRandomTurretSpawnData has nothing to draw from and returns
    // an empty offer.
    after(kTurretPoolDelay, [this] { CreateTurretSpawnPool(); });
    const TutorialManagerLink* tutorial = engine::findLink<TutorialManagerLink>();
    IGameManager* gm = GameManagerLink::Get();
    const std::int32_t currentWorld = gm ? gm->GetPlayerData().currentWorldId : worldId;
    if (currentWorld == 1 && tutorial && !tutorial->IsTutorialFinished() && tutorial->GetCurrentTutorialId() < 5)
        co_return;  // the tutorial steers the guide arrow
    ShowAttackArea();
}

void WorldController::SpawnPlayer() {
    engine::GameObject* prefab = playerPrefab.get();
    // A prefab object set in the scene wins over the template id, and an id the library doesn't
    // know spawns no hero.
    if (!prefab && !playerTemplate.id.empty() && engine::templates().has(playerTemplate.id))
        prefab = &engine::templates().templateObject(playerTemplate.id);
    if (!prefab) return;
    const AreaController* areas = AreaController::GetInstance();
    const Area* last = areas ? areas->GetLastUnlockedArea() : nullptr;
    // Without an unlocked area the hero appears at the origin. The quaternion below is the
    // identity, as glm takes w first.
    const glm::vec3 at = last ? last->SpawnPosition() : glm::vec3(0.0f);
    engine::GameObject& hero = engine().instantiate(*prefab, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    player = hero;
    if (PlayerLink* link = hero.getComponent<PlayerLink>()) {
        link->SetJoystick(sceneJoystick.get());
    }
    if (WaveManagerLink* waves = engine::findLink<WaveManagerLink>()) waves->RegisterPlayer(hero);
    if (FollowCameraLink* camera = engine::findLink<FollowCameraLink>()) camera->FollowAndSnap(hero);
}

// Reuses the living hero object, so the joystick, wave and camera links made in SpawnPlayer remain
// as they are.
void WorldController::RespawnPlayer() {
    engine::GameObject* hero = player.get();
    if (!hero) return;
    if (PlayerLink* link = hero->getComponent<PlayerLink>()) link->ResetHealth();
    const AreaController* areas = AreaController::GetInstance();
    if (const Area* last = areas ? areas->GetLastUnlockedArea() : nullptr) hero->transform().setPosition(last->SpawnPosition());
}

void WorldController::RespawnOnLastPosition() {
    RespawnPlayer();
    engine::GameObject* hero = player.get();
    PlayerLink* link = hero ? hero->getComponent<PlayerLink>() : nullptr;
    if (!link) return;
    const AreaController* areas = AreaController::GetInstance();
    const Area* locked = areas ? areas->GetCurrentLockArea() : nullptr;
    if (const BuildingArea* toxic = locked ? locked->GetToxicArea() : nullptr) {
        const glm::vec3 offset = hero->transform().position() - toxic->transform().position();
        // The sign tells which side of the toxic area the hero stands on. With the area at z = 10
        // facing +z and the hero at z = 7, d is -3: behind it, hence safe. The flag and its
        // effects change only when they disagree with the side, and exactly 0 changes nothing.
        const float d = glm::dot(offset, toxic->transform().forward());
        if (d < 0.0f && !link->IsSafe()) {
            link->SetSafe(true);
            link->OnToxicAreaExit();
        } else if (d > 0.0f && link->IsSafe()) {
            link->SetSafe(false);
            link->ShowForceField();
        }
    }
    // Sent last, when position, health and the safe flag are settled.
    link->OnRespawned();
}

void WorldController::SetNavigationTarget(const glm::vec3& position) {
    if (NavigationControllerLink* arrow = navigationController.get()) {
        arrow->SetVisible(true);
        arrow->SetTarget(position);
    }
}

// With no locked area or no attack pad the arrow is left as it was, neither moved nor hidden.
void WorldController::ShowAttackArea() {
    const AreaController* areas = AreaController::GetInstance();
    const Area* locked = areas ? areas->GetCurrentLockArea() : nullptr;
    const BuildingArea* pad = locked ? locked->GetAttackArea() : nullptr;
    if (pad) SetNavigationTarget(pad->transform().position());
}

void WorldController::ShowEnemyBase() {
    const AreaController* areas = AreaController::GetInstance();
    const Area* locked = areas ? areas->GetCurrentLockArea() : nullptr;
    if (!locked) return;
    // The base comes back as a link type, so a cast to Component is needed to reach its transform.
    // No base left standing gives null, which hides the arrow.
    auto* base = dynamic_cast<engine::Component*>(locked->GetNonDestroyedEnemyBase());
    if (!base) {
        SetNavigationVisibility(false);
        return;
    }
    SetNavigationTarget(base->transform().position());
}

void WorldController::SetNavigation(const engine::Transform& targetTransform) {
    SetNavigationTarget(targetTransform.position());
}

void WorldController::SetNavigationVisibility(bool flag) {
    if (NavigationControllerLink* arrow = navigationController.get()) arrow->SetVisible(flag);
}

void WorldController::CreateTurretSpawnPool() {
    turretSpawnDataSingleTarget.clear();
    turretSpawnDataMultiTarget.clear();
    IGameManager* gm = GameManagerLink::Get();
    const std::int32_t w = gm ? gm->GetPlayerData().currentWorldId : worldId;
    const AreaController* areas = AreaController::GetInstance();
    const Area* current = areas ? areas->GetCurrentUnlockedArea() : nullptr;
    // Counts the area after the current one, so the pool includes what that next area unlocks;
    // with no current area this is 1.
    const std::int32_t a = (current ? current->ID() : 0) + 1;
    for (const TurretSpawnData& kind : allTurretSpawnData) {
        // Kinds from earlier worlds always qualify. In world 2 with current area 2, a is 3: a kind
        // of world 2 unlocking at area 3 is in, one at area 4 is not.
        const bool available = kind.unlockWorldId < w || (kind.unlockWorldId == w && a >= kind.unlockAreaId);
        if (!available) continue;
        // Exactly one target type counts as single; a kind listing none goes to the other pool
        // along with those listing several.
        if (kind.targetEnemyTypes.size() == 1) turretSpawnDataSingleTarget.push_back(kind);
        else turretSpawnDataMultiTarget.push_back(kind);
    }
}

std::vector<TurretSpawnData> WorldController::GetRandomTurretSpawnData(std::int32_t count) {
    const auto shuffle = [this](std::vector<TurretSpawnData>& list) {
        const auto n = static_cast<std::int32_t>(list.size());
        for (std::int32_t i = 0; i < n; ++i) {
            // Swaps each place with a random one from itself onward. The upper bound is exclusive,
            // so j stays a valid index.
            const std::int32_t j = random.range(i, n);
            std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
        }
    };
    shuffle(turretSpawnDataSingleTarget);
    shuffle(turretSpawnDataMultiTarget);
    std::size_t single = 0;
    std::size_t multi = 0;
    std::vector<TurretSpawnData> offer;
    const auto takeSingle = [&] {
        if (turretSpawnDataSingleTarget.empty()) return;
        offer.push_back(turretSpawnDataSingleTarget[single]);
        // The cursor wraps, so kinds repeat only once the pool is used up: three picks from a pool
        // of two give entries 0, 1, 0.
        single = (single + 1) % turretSpawnDataSingleTarget.size();
    };
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t r = engine::gameplayRandom().range(0, 101);
        if (r <= kSingleTargetChance) {
            takeSingle();
        } else if (!turretSpawnDataMultiTarget.empty()) {
            offer.push_back(turretSpawnDataMultiTarget[multi]);
            multi = (multi + 1) % turretSpawnDataMultiTarget.size();
        } else {
            // With no multi-target kind available the pick falls back to a single-target one. If
            // that pool is empty too, nothing is added and the offer is shorter than count.
            takeSingle();
        }
    }
    currentWorldTurretSpawnData = offer;
    return offer;
}
