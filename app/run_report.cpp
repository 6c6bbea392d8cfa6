#include "app/run_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <filesystem>

#include "app/fnv_hash.h"
#include "engine/engine.h"
#include "engine/scene_links.h"
#include "game/core/enums.h"
#include "game/core/game_manager.h"
#include "game/core/meta/chest_opening.h"
#include "game/core/statics.h"
#include "game/core/combat_events.h"
#include "game/core/overlay_stack.h"
#include "game/combat/health_manager.h"
#include "game/combat/player_base.h"
#include "game/powerups/drone.h"
#include "game/powerups/frenzy_ui.h"
#include "game/powerups/powerup_card.h"
#include "game/powerups/powerup_controller.h"
#include "game/world/area.h"
#include "game/world/area_controller.h"
#include "game/world/building.h"
#include "game/combat/turret.h"
#include "game/world/turret_unlock_controller.h"
#include "game/world/world_controller.h"
#include "game/tutorials/tutorial_manager.h"

namespace {

void addEconomy(nlohmann::ordered_json& report) {
    const GameManager* manager = GameManager::GetInstance();
    if (!manager) {
        report["coins"] = nullptr;
        report["tokens"] = nullptr;
        return;
    }
    report["coins"] = manager->GetCoinAmount();
    // The live count: tokens carried in this run, saved or not.
    report["tokens"] = manager->GetRadiationTokenAmount();
}

// Building id (as text: JSON keys are strings) to its saved state and level.
void addBuildings(nlohmann::ordered_json& report) {
    const WorldController* world = WorldController::GetInstance();
    if (!world) {
        report["buildings"] = nullptr;
        return;
    }
    nlohmann::ordered_json buildings = nlohmann::ordered_json::object();
    for (const auto& handle : world->allBuildings) {
        const Building* building = handle.get();
        if (!building) continue;
        const std::int32_t id = building->GetBuildingId();
        const BuildingStateData* state = world->GetBuildingStateData(id);
        if (!state) continue;
        buildings[std::to_string(id)] = {{"state", std::string(enumName(state->currentState))},
                                         {"level", state->currentLevel}};
    }
    report["buildings"] = std::move(buildings);
}

// The hero as the screen shows it: where it stands, its health, alive or not.
void addHero(nlohmann::ordered_json& report) {
    const WorldController* world = WorldController::GetInstance();
    const engine::GameObject* hero = world ? world->player.get() : nullptr;
    const HealthManager* health = hero ? hero->getComponent<HealthManager>() : nullptr;
    if (!hero || !health) {
        report["hero"] = nullptr;
        report["deaths"] = nullptr;
        return;
    }
    const glm::vec3 p = hero->transform().position();
    report["hero"] = {{"position", {p.x, p.y, p.z}}, {"health", health->CurrentHealth()}, {"alive", !health->IsDead()}};
    report["deaths"] = health->deaths;
}

void addKills(nlohmann::ordered_json& report) {
    report["kills"] = CombatTally::kills;
    report["basesDestroyed"] = CombatTally::basesDestroyed;
}

// The area the hero last opened and the one it fights for next.
void addArea(nlohmann::ordered_json& report) {
    const AreaController* areas = AreaController::GetInstance();
    if (!areas) {
        report["area"] = nullptr;
        return;
    }
    const Area* last = areas->GetLastUnlockedArea();
    report["area"] = {{"lastUnlocked", last ? last->ID() : -1}, {"currentLocked", areas->GetCurrentLockAreaId()}};
}

// Weapon id (as text) to its saved rank and level, and the equipped id.
void addWeapons(nlohmann::ordered_json& report) {
    GameManager* manager = GameManager::GetInstance();
    if (!manager) {
        report["weapons"] = nullptr;
        return;
    }
    const PlayerData& player = manager->GetPlayerData();
    nlohmann::ordered_json owned = nlohmann::ordered_json::object();
    std::vector<std::pair<std::int32_t, WeaponSaveData>> entries = player.GetUnlockedWeaponData().entries();
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [id, weapon] : entries)
        owned[std::to_string(id)] = {{"rank", std::string(enumName(weapon.rank))}, {"level", weapon.weaponLevel}};
    report["weapons"] = {{"equipped", player.currentWeaponId}, {"owned", std::move(owned)}};
}

void addUpgradeLevel(nlohmann::ordered_json& report) {
    GameManager* manager = GameManager::GetInstance();
    report["upgradeLevel"] = manager ? nlohmann::ordered_json(manager->GetPlayerData().upgradeLevel) : nullptr;
}

// Skill attribute name to its level, every attribute listed.
void addSkills(nlohmann::ordered_json& report) {
    const GameManager* manager = GameManager::GetInstance();
    if (!manager) {
        report["skills"] = nullptr;
        return;
    }
    nlohmann::ordered_json skills = nlohmann::ordered_json::object();
    for (std::int32_t i = 0; i <= toInt(SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_HEALTH_REGEN); ++i) {
        const auto attribute = static_cast<SKILL_TREE_ATTRIBUTE_TYPE>(i);
        skills[std::string(enumName(attribute))] = manager->GetSkillAttributeLevel(attribute);
    }
    report["skills"] = std::move(skills);
}

// Slot (as text) to its chest's size and state; an empty slot is null.
void addChests(nlohmann::ordered_json& report) {
    GameManager* manager = GameManager::GetInstance();
    if (!manager) {
        report["chests"] = nullptr;
        return;
    }
    const engine::DateTime now = engine::DateTime::now();
    nlohmann::ordered_json slots = nlohmann::ordered_json::object();
    for (std::int32_t slot = 0; slot < Statics::maxChestSlotCount; ++slot) {
        const ChestSlotState state = ChestOpening::Slot(manager->GetChestData(), slot, now);
        if (state.chest == nullptr) {
            slots[std::to_string(slot)] = nullptr;
            continue;
        }
        const char* look = state.look == ChestSlotLook::Locked         ? "locked"
                           : state.look == ChestSlotLook::CountingDown ? "opening"
                                                                       : "ready";
        slots[std::to_string(slot)] = {{"size", std::string(enumName(state.chest->chestType))},
                                       {"state", look},
                                       {"remainingSeconds", static_cast<std::int64_t>(std::ceil(state.remainingSeconds))}};
    }
    report["chests"] = std::move(slots);
}

// Each power-up card: unlocked and shown, ready to launch, launches so far;
// and the frenzy meter (kills towards the next frenzy, whether one runs,
// how many ran) and the drone (flying, shots fired).
void addPowerUps(nlohmann::ordered_json& report) {
    const PowerUpController* controller = PowerUpController::Find();
    if (!controller) {
        report["powerUps"] = nullptr;
        return;
    }
    nlohmann::ordered_json powerUps = nlohmann::ordered_json::object();
    for (const auto& handle : controller->powerupCards) {
        const PowerupCard* card = handle.get();
        if (!card) continue;
        powerUps[std::string(enumName(card->powerupType))] = {
            {"available", controller->IsBoxShown() && !card->isLocked},
            {"ready", card->isPowerupReadyToUse},
            {"used", card->timesUsed}};
    }
    const DroneShooter* gun = controller->droneShooter.get();
    powerUps["droneOut"] = controller->IsDroneOut();
    powerUps["droneShots"] = gun ? gun->shotsFired : 0;
    if (const FrenzyUI* meter = FrenzyUI::Find())
        powerUps["frenzy"] = {{"kills", meter->killCount}, {"active", meter->isFrenzyMode}, {"times", meter->frenzyCount}};
    report["powerUps"] = std::move(powerUps);
}

// The payload: where it stands on its track, its health, whether it is
// down, how often it fired and whether it is driving to the next stop.
void addPayload(nlohmann::ordered_json& report) {
    const PlayerBase* payload = PlayerBase::Instance();
    if (!payload) {
        report["payload"] = nullptr;
        return;
    }
    const glm::vec3 p = payload->transform().position();
    report["payload"] = {{"position", {p.x, p.y, p.z}},
                         {"health", payload->CurrentHealth()},
                         {"destroyed", payload->IsDestroyed()},
                         {"shots", payload->shotsFired},
                         {"driving", payload->IsDriving()}};
}

// Each turret standing on a pad: the pad's id, the kind, the level, and the
// shots it fired in this run (beam damage ticks for the inferno).
void addTurrets(nlohmann::ordered_json& report) {
    const AreaController* areas = AreaController::GetInstance();
    if (!areas) {
        report["turrets"] = nullptr;
        return;
    }
    nlohmann::ordered_json turrets = nlohmann::ordered_json::array();
    for (const auto& areaHandle : areas->AllAreas()) {
        const Area* area = areaHandle.get();
        if (!area) continue;
        for (const auto& padHandle : area->_turrets) {
            const auto* pad = dynamic_cast<const TurretUnlockController*>(padHandle.get());
            if (!pad) continue;
            // A pad whose area has not been shown in this run has not placed
            // its turret yet: its saved state says what stands there.
            const auto* live = dynamic_cast<const Turret*>(pad->SpawnedTurret());
            const TurretPadState state = live ? pad->CurrentState()
                                              : turret_pad_save::Load(pad->turretUnlockAreaData.id).value_or(TurretPadState{});
            if (!state.placed) continue;
            turrets.push_back({{"pad", pad->turretUnlockAreaData.id},
                               {"kind", std::string(enumName(state.kind))},
                               {"level", state.level},
                               {"shots", live ? live->shotsFired : 0}});
        }
    }
    report["turrets"] = std::move(turrets);
}

// Both tutorial sequences as stored: the current step and whether the
// sequence is finished; the main menu's also says whether a step is on
// screen now.
void addTutorial(nlohmann::ordered_json& report) {
    const TutorialProgress stored = TutorialManager::StoredProgress();
    const MainMenuTutorialLink* menu = engine::findLink<MainMenuTutorialLink>();
    report["tutorial"] = {
        {"world", {{"step", stored.worldStep}, {"finished", stored.worldFinished}}},
        {"mainMenu",
         {{"step", stored.mainMenuStep},
          {"finished", stored.mainMenuFinished},
          {"running", menu != nullptr && menu->IsMainMenuTutorialRunning()}}}};
}

// What a replay of the run is compared by: the data it read, and the state's
// fingerprint at each zone won and at the end.
void addReplayFacts(nlohmann::ordered_json& report, const RunFacts& facts) {
    report["dataVersion"] = facts.dataVersion;
    report["stateHash"] = hexOf(facts.stateHash);
    nlohmann::ordered_json hashes = nlohmann::ordered_json::array();
    for (const StateHashLog::Entry& e : facts.stateHashes)
        hashes.push_back({{"world", e.world}, {"zone", e.zone}, {"frame", e.frame}, {"hash", hexOf(e.hash)}});
    report["stateHashes"] = std::move(hashes);
}

}  // namespace

nlohmann::ordered_json buildRunReport(engine::Engine& engine, const RunFacts& facts) {
    nlohmann::ordered_json report = nlohmann::ordered_json::object();
    report["scene"] = engine.scenes().activeSceneIndex();
    report["frames"] = facts.frames;
    report["gameSeconds"] = engine.time().time();
    // The open popups, bottom to top (their objects' names).
    report["overlays"] = OverlayStack::Names();
    addEconomy(report);
    addBuildings(report);
    addHero(report);
    addKills(report);
    addArea(report);
    addWeapons(report);
    addUpgradeLevel(report);
    addSkills(report);
    addChests(report);
    addPowerUps(report);
    addPayload(report);
    addTurrets(report);
    addTutorial(report);
    addReplayFacts(report, facts);
    report["autoplay"] = facts.autoplay;
    return report;
}

bool writeRunReport(const std::string& path, const nlohmann::ordered_json& report) {
    const std::filesystem::path target(path);
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << report.dump(2) << '\n';
        out.flush();
        if (!out) {
            std::fprintf(stderr, "Could not write the report %s.\n", path.c_str());
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::fprintf(stderr, "Could not write the report %s: %s\n", path.c_str(), error.message().c_str());
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}
