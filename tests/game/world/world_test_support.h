/*
 * Builds a small world out of plain setup structs and runs the real world and area controllers in
 * it against fakes that only record what they are told. A test fills a WorldSetup and calls
 * build(), which creates the objects in one batch, links them by hand and runs the first frames.
 * After that the test works through the fixture's pointers, steps time with runSeconds() and reads
 * results from the fakes, the labels or the saved file. The engine owns the objects, so these
 * pointers hold only until the process is stopped, and restart() replaces them by building again
 * from the last setup.
 */
#pragma once
// A world scene built in code, with stand-ins for the parts that come later
// (game manager, victory popup, payload, enemy bases), and a "restart" that
// drops the Engine and every static and builds the scene again on the same
// data folder, as a new run of the game would.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data_folder.h"
#include "support/tutorial_state.h"
#include "engine/engine.h"
#include "engine/preferences.h"
#include "engine/static_reset.h"
#include "game/core/links/hero_links.h"
#include "game/core/data/data_records.h"
#include "game/core/links/game_manager_link.h"
#include "game/core/save/save_load_manager.h"
#include "game/core/links/enemy_links.h"
#include "game/core/links/victory_popup_link.h"
#include "game/world/area.h"
#include "game/world/area_controller.h"
#include "game/world/building.h"
#include "game/world/building_area.h"
#include "game/world/world_controller.h"

namespace worldtest {

// A renderer stand-in: only its enabled flag matters here.
class FakeRenderer : public engine::ComponentOf<FakeRenderer> {};

// Adds nothing to Building; it only gives the tests a concrete component type to attach to an
// object.
class TestBuilding : public engine::ComponentOf<TestBuilding, Building> {};

// Puts itself into the engine's links on awake and takes itself out on destroy, so code that asks
// for an IGameManager gets this one. Its values are public so a test can set them up and read them
// back directly.
class FakeGameManager : public engine::ComponentOf<FakeGameManager>, public IGameManager {
public:
    PlayerData playerData;
    std::int32_t coins = 0;
    // The live count changes during play, the saved one only on a save. From 5 and 5, a temporary
    // update of 3 gives 8 live and 5 saved, and saving 8 makes both 8.
    std::int32_t liveTokens = 0;
    std::int32_t savedTokens = 0;
    bool isWorldComplete = false;
    int worldCompleteCalls = 0;
    int playerSaves = 0;

    void awake() override { engine().links().add<IGameManager>(*this); }
    void onDestroy() override { engine().links().remove<IGameManager>(*this); }
    PlayerData& GetPlayerData() override { return playerData; }
    void SavePlayerData(const PlayerData& data) override { playerData = data; ++playerSaves; }
    std::int32_t GetCoinAmount() const override { return coins; }
    // The amount is a change, not a new total, so spending is passed as a negative number.
    void UpdateCoinAmount(std::int32_t amount) override { coins += amount; }
    std::int32_t GetRadiationTokenAmount() const override { return liveTokens; }
    void UpdateRadiationAmountTemp(std::int32_t amount) override { liveTokens += amount; }
    // Unlike the update above, this takes a total and overwrites both counters with it.
    void SaveRadiationToken(std::int32_t amount) override { liveTokens = savedTokens = amount; }
    void OnWorldComplete() override { isWorldComplete = true; ++worldCompleteCalls; }
    bool GetIsWorldComplete() const override { return isWorldComplete; }
    // Sets the flag without touching worldCompleteCalls, so the counter tells real completions
    // from a flag that was merely restored.
    void SetIsWorldComplete(bool complete) override { isWorldComplete = complete; }
};

class FakeVictoryPopup : public engine::ComponentOf<FakeVictoryPopup>, public VictoryPopupLink {
public:
    std::vector<RewardData> rewards;  // area number n at index n - 1
    int shown = 0;
    // Stay at -1 until SetRadiationTokens is called, which tells "never called" apart from a call
    // with zeros.
    std::int32_t live = -1, kept = -1, cap = -1;

    const RewardData* GetRewardData(std::int32_t areaNumber) const override {
        // With two rewards, area 1 gives index 0 and area 2 gives index 1, while 0 and 3 give
        // null. The pointer goes into the vector, so it does not outlive a change to rewards that
        // moves its elements.
        if (areaNumber < 1 || areaNumber > static_cast<std::int32_t>(rewards.size())) return nullptr;
        return &rewards[static_cast<std::size_t>(areaNumber - 1)];
    }
    void SetRadiationTokens(std::int32_t l, std::int32_t k, std::int32_t c) override { live = l; kept = k; cap = c; }
    void ShowVictory() override { ++shown; }
};

class FakePlayerBase : public engine::ComponentOf<FakePlayerBase>, public PlayerBaseLink {
public:
    // Empty until the matching call arrives. They are kept apart so a test can tell a payload put
    // straight in place from one sent driving there.
    std::optional<float> placedAt, drivenTo;
    void ResetPlayerBase(float s) override { placedAt = s; }
    void MoveToSplineValue(float s) override { drivenTo = s; }
    void Revive() override { ++revives; }
    int revives = 0;
};

// Its whole state is the destroyed flag, set by DestroyBaseNoEffect() or by the test itself and
// cleared by a reset. Guards and the indicator are accepted and ignored.
class FakeEnemyBase : public engine::ComponentOf<FakeEnemyBase>, public EnemyBaseLink {
public:
    std::int32_t buildingId = 0;
    bool destroyed = false;
    std::int32_t GetEnemyBaseBuildingId() const override { return buildingId; }
    bool IsDestroyed() const override { return destroyed; }
    void ResetEnemyBase() override { destroyed = false; }
    void DestroyBaseNoEffect() override { destroyed = true; }
    void SpawnGuards() override {}
    void SetIndicatorVisible(bool) override {}
};

// Describes one building for makeBuilding(). The defaults give a locked building with id 1, no
// price and no upgrades, so a test needs to name only what it cares about; several buildings in
// one world need their own ids.
struct BuildingSetup {
    std::int32_t id = 1;
    BUILDING_UNLOCK_STATE state = BUILDING_UNLOCK_STATE::LOCKED;
    std::vector<RequiredItem> unlockCost;
    std::vector<RequiredItemList> upgradeCosts;
    std::int32_t maxLevel = 4;
    bool upgradable = false;
    bool canSaveStateDataDirectly = true;
    // The number of levels that get a visual piece; 0 leaves the building without any.
    int visualLevels = 0;
};

struct WorldSetup {
    std::vector<BuildingSetup> buildings;
    int areas = 0;
    // The first cap belongs to area 1, so area 0 has no entry here.
    std::vector<std::int32_t> tokenCaps;  // reward caps per area number, from 1
    std::int32_t liveTokens = 0;
};

inline WorldSetup buildingsOnly(std::vector<BuildingSetup> buildings) {
    WorldSetup setup;
    setup.buildings = std::move(buildings);
    return setup;
}

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder name, so differently named tests running side by
        // side do not share save files. Removing the folder first clears what an interrupted run
        // left behind.
        folder = std::filesystem::temp_directory_path() / ("ps-world-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        startProcess();
        // The flag is read here, before the test body runs, so a fixture that wants the tutorial
        // unfinished has to clear it earlier, for example in its constructor.
        if (tutorialFinished) testsupport::storeTutorialFinished(folder);
    }
    void TearDown() override {
        // The engine goes first, so nothing that is written while it shuts down can land in a
        // folder already removed.
        stopProcess();
        std::filesystem::remove_all(folder);
    }

    // What a fresh run of the game would have: statics, data folder, Engine.
    void startProcess() {
        // The order matters: statics are cleared before the data folder is set, so the reset
        // cannot undo that setting, and the engine is made last so it starts with the folder in
        // place.
        engine::resetStatics();
        engine::setDataFolderOverride(folder);
        SaveLoadManager::SetDataFolder(folder.string());
        eng = std::make_unique<engine::Engine>();
    }
    void stopProcess() {
        // The engine is destroyed while the statics still exist, since components such as the fake
        // game manager still do work in onDestroy. From here until the next build() the fixture's
        // object pointers are stale.
        eng.reset();
        SaveLoadManager::Reset();
        engine::resetStatics();
    }

    // Builds the scene as one batch and runs its first frames.
    void build(const WorldSetup& setup) {
        // On a restart the argument is lastSetup itself, and assigning it to itself leaves it
        // unchanged. The two lists below must be emptied, as they still point at objects of the
        // previous engine.
        lastSetup = setup;
        buildings.clear();
        areas.clear();
        eng->beginBatch();
        engine::GameObject& manager = eng->createObject("game-manager");
        gm = &manager.addComponent<FakeGameManager>();
        // Both counters start equal, as they would right after a save.
        gm->liveTokens = gm->savedTokens = setup.liveTokens;
        for (const BuildingSetup& b : setup.buildings) buildings.push_back(&makeBuilding(b));
        engine::GameObject& worldObject = eng->createObject("world-controller");
        world = &worldObject.addComponent<WorldController>();
        for (TestBuilding* b : buildings) world->allBuildings.emplace_back(b);
        // The hook can use gm, buildings and world, but popup, payload, areas and controller are
        // not made yet. It stays set, so it runs again on each restart.
        if (inBatch) inBatch();
        engine::GameObject& popupObject = eng->createObject("victory-popup");
        popup = &popupObject.addComponent<FakeVictoryPopup>();
        for (std::int32_t cap : setup.tokenCaps) {
            RewardData reward;
            reward.maxRadiationTokenAmount = cap;
            popup->rewards.push_back(reward);
        }
        engine::GameObject& payloadObject = eng->createObject("payload");
        payload = &payloadObject.addComponent<FakePlayerBase>();
        // Areas are made in number order, so an area's index in the list is also its number.
        for (int i = 0; i < setup.areas; ++i) areas.push_back(&makeArea(i));
        engine::GameObject& controllerObject = eng->createObject("area-controller");
        controller = &controllerObject.addComponent<AreaController>();
        // The buildings are given -10, so their start comes before the controller's and it finds
        // them already set up.
        controller->setStartOrder(10);
        for (Area* a : areas) controller->allAreas.emplace_back(a);
        controller->playerBase = payload;
        controller->victoryPopup = popup;
        eng->endBatch();
        // Tests therefore see the scene after its start-up has run, not halfway through it.
        eng->runFrames(2);
    }
    // A new run on the same files, with another scene.
    void restartWith(const WorldSetup& setup) {
        // restart() builds from lastSetup, so storing the new scene there is all it takes to swap
        // it.
        lastSetup = setup;
        restart();
    }
    // A new run on the same files.
    void restart() {
        stopProcess();
        startProcess();
        build(lastSetup);
    }

    TestBuilding& makeBuilding(const BuildingSetup& setup) {
        engine::GameObject& object = eng->createObject("building-" + std::to_string(setup.id));
        auto& b = object.addComponent<TestBuilding>();
        b.setStartOrder(-10);
        b.buildingData.buildingId = setup.id;
        b.buildingData.currentState = setup.state;
        b.buildingData.unlockItemsAmount = setup.unlockCost;
        b.buildingData.upgradeCosts = setup.upgradeCosts;
        b.buildingData.buildingMaxLevel = setup.maxLevel;
        b.isBuildingUnlockable = true;
        b.isBuildingUpgradable = setup.upgradable;
        b.canSaveStateDataDirectly = setup.canSaveStateDataDirectly;
        // The unlock pad is always made, and the upgrade pad only for an upgradable building, so
        // label() finds no upgrade text on the others.
        b.allBuildingArea.emplace_back(&makePad(object, b, BUILDING_AREA_TYPE::UNLOCK_AREA));
        if (setup.upgradable) b.allBuildingArea.emplace_back(&makePad(object, b, BUILDING_AREA_TYPE::UPGRADE_AREA));
        // One piece per level, made as a child of the building: a count of 2 gives visual-0 and
        // visual-1 at indexes 0 and 1.
        for (int level = 0; level < setup.visualLevels; ++level) {
            BuildingLevelVisuals visuals;
            VisualObject piece;
            piece.gameObject = eng->createObject("visual-" + std::to_string(level), &object);
            visuals.regularVisuals.push_back(piece);
            b.visualsToShowOnEachLevel.push_back(visuals);
        }
        return b;
    }
    BuildingArea& makePad(engine::GameObject& parent, Building& owner, BUILDING_AREA_TYPE type) {
        engine::GameObject& object = eng->createObject(std::string(enumName(type)), &parent);
        auto& pad = object.addComponent<BuildingArea>();
        pad.areaType = type;
        pad.parentBuilding = &owner;
        pad.waitTimeSlider = &eng->createObject("ring", &object).addComponent<WaitRing>();
        // Both items get a label whatever the building costs, so a test can also check what is
        // written for an item that is not asked for.
        for (ITEM_TYPE item : {ITEM_TYPE::COIN, ITEM_TYPE::RADIATION_TOKEN}) {
            auto& label = eng->createObject("label", &object).addComponent<WorldLabel>();
            pad.areaTextsByItems.push_back({item, &label});
        }
        return pad;
    }
    Area& makeArea(int number) {
        engine::GameObject& object = eng->createObject("area-" + std::to_string(number));
        auto& area = object.addComponent<Area>();
        // Must stay the first child created, because shownAreas() looks at child 0 and nothing
        // else.
        eng->createObject("scenery", &object);  // child 0: tells whether the area is shown
        // Gives each area its own stop that grows with the number: area 0 at 0, area 3 at about
        // 0.3.
        area.splineValue = 0.1f * static_cast<float>(number);
        area._upperGroundRend = &eng->createObject("upper-ground", &object).addComponent<FakeRenderer>();
        area._lowerGroundRend = &eng->createObject("lower-ground", &object).addComponent<FakeRenderer>();
        engine::GameObject& padObject = eng->createObject("attack-pad", &object);
        auto& pad = padObject.addComponent<BuildingArea>();
        pad.areaType = BUILDING_AREA_TYPE::ATTACK_AREA;
        // The link goes both ways: the pad knows its area here, and the area gets the pad on the
        // next line.
        pad.parentArea = &area;
        area.attackArea = &pad;
        if (number > 0) {
            auto& base = eng->createObject("enemy-base", &object).addComponent<FakeEnemyBase>();
            // Area 1 gets id 101 and area 2 gets 102, which stays clear of buildings as long as
            // tests give those low ids.
            base.buildingId = 100 + number;
            area.enemyBases.emplace_back(&base);
        }
        return area;
    }

    // The areas whose children are shown.
    std::vector<int> shownAreas() const {
        std::vector<int> shown;
        for (std::size_t i = 0; i < areas.size(); ++i) {
            const engine::GameObject& o = areas[i]->gameObject();
            // Looks at the child's own active flag, not at the area object; an area without
            // children counts as hidden.
            if (o.childCount() > 0 && o.child(0)->activeSelf()) shown.push_back(static_cast<int>(i));
        }
        return shown;
    }
    std::string label(const Building& b, BUILDING_AREA_TYPE pad, ITEM_TYPE item) const {
        for (const auto& area : b.allBuildingArea) {
            if (!area || area->areaType != pad) continue;
            for (const auto& l : area->areaTextsByItems)
                if (l.itemType == item && l.amountText) return l.amountText->text;
        }
        return "<none>";
    }
    std::optional<BuildingSavedData> savedFile() const { return SaveLoadManager::LoadBuildingSavedData(); }
    // Checks for the file by name without loading it, so the name must match the one the save code
    // writes.
    bool buildingFileExists() const { return std::filesystem::exists(folder / "buildingData.dat"); }
    // Counts 60 frames to the second and adds one to cover the fraction cut off by the cast: 0.5
    // seconds runs 31 frames.
    void runSeconds(float seconds) { eng->runFrames(static_cast<int>(seconds * 60.0f) + 1); }

    // Runs inside the scene's batch, right after the world controller is made.
    std::function<void()> inBatch;
    std::filesystem::path folder;
    // Saves start with the world tutorial finished (world 1 loaded from its
    // file has a tutorial); a test about the tutorial clears this first.
    bool tutorialFinished = true;
    std::unique_ptr<engine::Engine> eng;
    WorldSetup lastSetup;
    // This and the pointers below do not own anything; the engine does, and build() fills them in
    // again.
    FakeGameManager* gm = nullptr;
    WorldController* world = nullptr;
    FakeVictoryPopup* popup = nullptr;
    FakePlayerBase* payload = nullptr;
    AreaController* controller = nullptr;
    std::vector<TestBuilding*> buildings;
    std::vector<Area*> areas;
};

inline std::int32_t amountOf(const ItemAmounts& amounts, ITEM_TYPE item) {
    const std::int32_t* v = amounts.find(item);
    // The odd value marks an item with no entry, so it cannot be mistaken for an entry of 0.
    return v ? *v : -999;
}

}  // namespace worldtest
