// Worlds 2 to 4 as authored: each scene loads from a fresh folder and from
// a player who has just moved there, shows the start and its first zone,
// names the enemy bases the data gives its zones, keeps every payload stop
// inside its area; a saved state comes back with the right areas; and the
// layout, read from the unbuilt tree, is a chain of zones that bends and
// changes width instead of a straight ladder of equal squares.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/authored_tree.h"
#include "engine/preferences.h"
#include "engine/spline_track_component.h"
#include "engine/template_library.h"
#include "game/composition/component_types.h"
#include "game/composition/game_scenes.h"
#include "game/core/authored/scene_files.h"
#include "game/core/data/game_database.h"
#include "game/core/links/game_manager_link.h"
#include "game/core/overlay_stack.h"
#include "game/core/world_table.h"
#include "game/combat/player.h"
#include "game/enemies/base_enemy.h"
#include "game/enemies/guard.h"
#include "game/world/enemy_base_site.h"
#include "game/world/generator.h"
#include "game/world/toxic_area.h"
#include "game/world/world_layout.h"
#include "world1_fixture.h"

namespace {

// Runs the same tests on worlds 2, 3 and 4, with the world's number as the test parameter. Most of
// them load the real scene and hold the live controller, areas, bases and generators against the
// game data, which is read separately from the source assets. A world can be entered from an empty
// folder or through moveHere, and both ways have to satisfy expectFreshStart. The progress and
// fight tests then stop the process, start it again and load once more, so what they check has
// gone through the saved files. The layout test leaves the running scene aside and reads the
// authored tree directly.
class LaterWorld : public worldtest::WorldSceneTest, public ::testing::WithParamInterface<int> {
protected:
    int worldId() const { return GetParam(); }
    // Counts the areas to be won. Area 0, the start, comes on top, which is why the checks on
    // areas expect zones() + 1.
    int zones() const { return worlds::zonesIn(worldId()); }

    void load() { loadWorldScene(worlds::sceneOf(worldId())); }
    // A player who has just finished the world before: the record names this
    // world, no building file and no stored zone yet.
    void moveHere() {
        // The first load is needed to have a game manager through which the record can be saved.
        // It also writes a building file, which is removed again below.
        load();
        auto* gm = engine::findLink<IGameManager>();
        ASSERT_NE(gm, nullptr);
        PlayerData record = gm->GetPlayerData();
        record.currentWorldId = worldId();
        record.currentAreaId = 1;
        gm->SavePlayerData(record);
        stopProcess();
        // Removed between the two processes, so that the stopped one cannot write the file again
        // and the next load finds none.
        std::filesystem::remove(folder / "buildingData.dat");
        startProcess();
        engine::preferences().deleteKey(kLastUnlockedAreaKey);
        // Has to happen before the load, because the areas take their progress from this key when
        // they start.
        engine::preferences().flush();
        load();
    }
    // What every fresh start of the world shows, whoever starts it.
    void expectFreshStart() {
        ASSERT_EQ(controller->AllAreas().size(), static_cast<std::size_t>(zones() + 1));
        EXPECT_EQ(world->worldId, worldId());
        EXPECT_EQ(shown(), (std::vector<int>{0, 1}));
        EXPECT_EQ(controller->GetCurrentLockArea(), controller->GetArea(1));
        const std::optional<BuildingSavedData> file = SaveLoadManager::LoadBuildingSavedData();
        ASSERT_TRUE(file.has_value());
        // A fresh start writes one entry for every building of the scene, so equal sizes mean that
        // no building was left out and no id was used twice.
        EXPECT_EQ(file->buildingStateDataDic.size(), world->allBuildings.size());

        const GameDataLoadResult data = loadGameData(std::filesystem::path(PS_SOURCE_ASSET_DIR));
        ASSERT_NE(data.database, nullptr);
        const engine::SplineTrackComponent* payload = eng->findFirstActive<engine::SplineTrackComponent>();
        ASSERT_NE(payload, nullptr);
        ASSERT_NE(payload->track.get(), nullptr);
        // A copy, so that moving it from stop to stop leaves the payload in the scene where it is.
        engine::SplineTrackAnimation ride = payload->animation;
        // Below any real track value, so area 0 may sit at 0 and still pass the check for strictly
        // rising values.
        float previousTrack = -1.0f;
        for (int i = 0; i <= zones(); ++i) {
            SCOPED_TRACE("area " + std::to_string(i));
            const Area& area = *controller->GetArea(i);
            // The spline value is a time on the ride, not a distance, so it is set as elapsed time
            // before the position is evaluated.
            ride.setElapsedTime(area.SplineValue());
            const glm::vec3 stop = ride.evaluate(payload->track->path()).position;
            const glm::vec3 centre = area.transform().position();
            // Only x and z count; a difference in height between the track and the area's centre
            // is ignored.
            EXPECT_LT(glm::length(glm::vec2(stop.x - centre.x, stop.z - centre.z)), 12.0f) << "the payload waits inside its area";
            EXPECT_GT(area.SplineValue(), previousTrack);
            previousTrack = area.SplineValue();
            // The start area has no border to cross and no bases to beat, so the remaining checks
            // begin with area 1.
            if (i == 0) continue;
            const auto* border = dynamic_cast<const ToxicArea*>(area.GetToxicArea());
            ASSERT_NE(border, nullptr);
            EXPECT_EQ(border->SideOf(centre), ToxicBorderSide::Inside);
            // A border divides the whole map along an endless line. In a chain that bends, that
            // line could cut through an earlier area and turn its ground toxic, so every area
            // before this one is checked, not just the neighbour.
            for (int before = 0; before < i; ++before)
                EXPECT_EQ(border->SideOf(controller->GetArea(before)->transform().position()), ToxicBorderSide::Outside)
                    << "area " << before << " lies on safe ground of this border";
            // The zone's bases are the data's bases of this world and zone, all of them.
            std::set<std::string> authored;
            for (const auto& link : area.EnemyBases()) {
                const auto* base = dynamic_cast<const EnemyBaseSite*>(link.get());
                ASSERT_NE(base, nullptr);
                authored.insert(base->enemyBaseSetup.id);
            }
            std::set<std::string> expected;
            for (const EnemyBaseSetup* setup : data.database->enemyBasesOfZone(worldId(), i)) expected.insert(setup->assetId);
            // Two empty sets would be equal, so without this a zone that has no bases in the data
            // would pass unnoticed.
            EXPECT_FALSE(expected.empty());
            EXPECT_EQ(authored, expected);
            EXPECT_EQ(generatorOf(i).GetBuildingUnlockState(), BUILDING_UNLOCK_STATE::LOCKED);
            // A locked generator without a cost would leave nothing to pay for its opening.
            EXPECT_FALSE(generatorOf(i).GetBuildingData().unlockItemsAmount.empty());
        }
    }
};

TEST_P(LaterWorld, LoadsFromAFreshFolderWithTheStartAndTheFirstZoneShown) {
    load();
    expectFreshStart();
}

TEST_P(LaterWorld, LoadsForAPlayerWhoHasJustMovedHere) {
    moveHere();
    expectFreshStart();
    auto* gm = engine::findLink<IGameManager>();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->GetPlayerData().currentWorldId, worldId());
}

TEST_P(LaterWorld, SavedProgressComesBackWithTheRightAreasAndBuildings) {
    moveHere();
    Generator& first = generatorOf(1);
    // Pays each item of the cost in full, which is what takes the generator to open.
    for (const RequiredItem& item : first.GetBuildingData().unlockItemsAmount)
        first.OnBuildingUnlockAmountPay(item.itemType, item.itemAmount);
    ASSERT_TRUE(first.IsBuildingOpen());
    generatorOf(4).OnBuildingUnlockAmountPay(ITEM_TYPE::COIN, 10);  // a part payment
    // Marks zones 1 to 3 as won through the key alone, without a fight. The restart should then
    // show 2 to 4 and make area 4 the locked one.
    engine::preferences().setInt(kLastUnlockedAreaKey, 3);
    engine::preferences().flush();

    stopProcess();
    startProcess();
    load();
    EXPECT_EQ(shown(), (std::vector<int>{2, 3, 4}));
    EXPECT_TRUE(controller->GetArea(3)->IsUnlocked());
    EXPECT_FALSE(controller->GetArea(4)->IsUnlocked());
    EXPECT_EQ(controller->GetCurrentLockArea(), controller->GetArea(4));
    // Looked up again, because the reference taken before the restart belongs to the scene of the
    // stopped process.
    EXPECT_TRUE(generatorOf(1).IsBuildingOpen());
    EXPECT_FALSE(generatorOf(4).IsBuildingOpen());
    // The part payment has to come back as 10, neither lost nor enough to open the generator.
    EXPECT_EQ(generatorOf(4).paidUnlockAmount, 10);
}

// The fight of zone 1 as the hero's attack pad starts it: the bases of the
// world's tuning send units and place guards; shot down, they win the zone,
// the victory screen opens, and a new run finds the zone won.
TEST_P(LaterWorld, TheFirstZonesFightIsWonWhenItsBasesAreShotDown) {
    moveHere();
    const GameDataLoadResult data = loadGameData(std::filesystem::path(PS_SOURCE_ASSET_DIR));
    ASSERT_NE(data.database, nullptr);
    eng->runFrames(60);
    Player* hero = eng->findFirstActive<Player>();
    ASSERT_NE(hero, nullptr);
    hero->OnFightStarted();
    eng->runFrames(60 * 8);
    std::vector<BaseEnemy*> units;
    eng->findAllActive(units);
    int guards = 0, walkers = 0;
    for (BaseEnemy* unit : units) {
        // Units already at zero health can still be among the active objects, so only living ones
        // are counted.
        if (unit->CurrentHealth() <= 0.0f) continue;
        (dynamic_cast<Guard*>(unit) ? guards : walkers) += 1;
    }
    EXPECT_GT(walkers, 0) << "the bases' waves are walking";
    EXPECT_GT(guards, 0) << "guards stand round the bases";

    Area& zone = *controller->GetArea(1);
    // Loops over a copy of the list, so that a base falling inside the loop cannot upset the
    // iteration.
    for (const auto& link : std::vector(zone.EnemyBases())) {
        auto* base = dynamic_cast<EnemyBaseSite*>(link.get());
        ASSERT_NE(base, nullptr);
        const EnemyBaseSetup* setup = data.database->enemyBases().find(base->enemyBaseSetup.id);
        ASSERT_NE(setup, nullptr);
        // Compares the live base with its data record, found by the same id, so a base that kept
        // some other health fails here.
        EXPECT_FLOAT_EQ(base->MaxHealth(), setup->maxHealthInit) << "the world's base health";
        // One hit of the full maximum brings the base down, and TakeDamage answers such a hit with
        // false.
        EXPECT_FALSE(base->TakeDamage(base->MaxHealth()));
    }
    // Leaves time for the delayed part of the win, as the victory screen does not open in the
    // moment the last base falls.
    eng->runFrames(60 * 4);
    EXPECT_EQ(controller->lastUnlockedAreaId, 1);
    EXPECT_EQ(engine::preferences().getInt(kLastUnlockedAreaKey, 0), 1);
    EXPECT_TRUE(zone.IsUnlocked());
    EXPECT_FALSE(zone.IsAreaToxic());
    EXPECT_EQ(controller->GetCurrentLockArea(), controller->GetArea(2));
    const std::vector<std::string> overlays = OverlayStack::Names();
    // Searched by name and not by position, since other overlays may be open at the same time.
    EXPECT_NE(std::find(overlays.begin(), overlays.end(), "VictoryPopup"), overlays.end());

    stopProcess();
    startProcess();
    load();
    EXPECT_EQ(controller->lastUnlockedAreaId, 1);
    EXPECT_TRUE(controller->GetArea(1)->IsUnlocked());
    // The window around area 1 now starts at 0 and reaches area 2, which a fresh start does not
    // show.
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2}));
}

// The layout as the map reads it, from the tree built without running it.
TEST_P(LaterWorld, LayoutIsAChainOfZonesThatBendsAndChangesWidth) {
    registerGameComponentTypes();
    DataCheckReport report;
    const AuthoredContent content = readAuthoredContent(PS_SOURCE_ASSET_DIR, report);
    // Stops here with the report's own text, so a broken asset file is not mistaken for a fault in
    // the layout.
    ASSERT_TRUE(report.ok()) << report.text();
    std::shared_ptr<const SceneFile> scene;
    for (const auto& s : content.scenes)
        if (s->buildIndex == worlds::sceneOf(worldId())) scene = s;
    // The loop leaves the pointer null when no scene has this world's build index.
    ASSERT_NE(scene, nullptr);
    engine::TemplateLibrary library;
    for (const TemplateFile& t : content.templates) library.add(t.id, t.root);
    // The tree hangs under a template object, so it can be read without running as a scene. It is
    // destroyed by hand at the end.
    engine::GameObject& holder = eng->createTemplate("world");
    engine::TreeBuilder builder(*eng, library);
    const WorldLayout layout = ReadWorldLayout(builder.buildScene(scene->objects, &holder));
    ASSERT_TRUE(builder.problems().empty());

    ASSERT_EQ(layout.areas.size(), static_cast<std::size_t>(zones() + 1));
    std::set<std::pair<int, int>> sizes;
    int sideEntries = 0;
    for (const LayoutArea& area : layout.areas) {
        SCOPED_TRACE(area.name);
        const auto inside = [&](const glm::vec3& p) {
            // The ground corners are flat points whose y holds the world's z. The comparisons are
            // strict, so a point on the edge counts as outside.
            return p.x > area.groundMin.x && p.x < area.groundMax.x && p.z > area.groundMin.y && p.z < area.groundMax.y;
        };
        // Sizes are cut to whole units, so two zones that differ by less than one unit can count
        // as the same shape.
        sizes.insert({static_cast<int>(area.groundMax.x - area.groundMin.x), static_cast<int>(area.groundMax.y - area.groundMin.y)});
        ASSERT_EQ(area.spawnPoints.size(), 1u);
        EXPECT_TRUE(inside(area.spawnPoints[0]));
        EXPECT_TRUE(area.hasGate);
        EXPECT_EQ(area.hasBorder, area.number > 0);
        for (const LayoutMarker& b : area.enemyBases) EXPECT_TRUE(inside(b.position)) << b.name;
        for (const LayoutGenerator& g : area.generators) {
            EXPECT_TRUE(inside(g.marker.position));
            ASSERT_EQ(g.pads.size(), 1u);
            EXPECT_TRUE(inside(g.pads[0]));
        }
        if (area.number == 0) continue;
        // A border that faces straight along z has a forward x of 0. Above 0.5 in either direction
        // it is turned more than 30 degrees off that line, which counts as entering from the side.
        if (std::abs(area.border.forward.x) > 0.5f) ++sideEntries;
        ASSERT_EQ(area.attackPads.size(), 1u);
        // Uses the area's number as its index, so the layout has to list the areas in order of
        // their numbers.
        const LayoutArea& before = layout.areas[static_cast<std::size_t>(area.number - 1)];
        const glm::vec3 pad = area.attackPads[0];
        EXPECT_TRUE(pad.x > before.groundMin.x && pad.x < before.groundMax.x && pad.z > before.groundMin.y && pad.z < before.groundMax.y)
            << "the attack pad stands in the area before";
        // Takes a pace of 4 units a second: less than 5 s means less than 20 units from the spawn
        // point of the area before.
        EXPECT_LT(glm::length(pad - before.spawnPoints[0]) / 4.0f, 5.0f) << "a few seconds' walk from the spawn point";
    }
    EXPECT_GE(sideEntries, 2) << "the way turns";
    EXPECT_GE(sizes.size(), 4u) << "zones of different shapes";
    ASSERT_TRUE(layout.hasMotherBase);
    // Makes sure that the track has points before its last one is read.
    ASSERT_GE(layout.track.size(), 2u);
    EXPECT_LT(glm::length(layout.track.back() - layout.motherBase.position), 8.0f) << "the track ends at the mother base";
    eng->destroyImmediate(holder);
}

// The name function gives the suffixes World2, World3 and World4; by default GoogleTest would
// number the cases 0, 1 and 2.
INSTANTIATE_TEST_SUITE_P(Worlds, LaterWorld, ::testing::Values(2, 3, 4), [](const auto& info) {
    return "World" + std::to_string(info.param);
});

}  // namespace
