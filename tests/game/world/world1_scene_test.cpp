// World 1 as authored: the scene file loads, writes a fresh building file,
// shows the first two areas, puts every track value inside its area and
// names enemy bases that the data knows; a saved state comes back on a
// restart with the right areas shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/authored_tree.h"
#include "engine/path_component.h"
#include "engine/spline_track_component.h"
#include "engine/template_library.h"
#include "engine/preferences.h"
#include "game/core/data/game_database.h"
#include "game/core/authored/scene_files.h"
#include "game/composition/component_types.h"
#include "game/composition/game_scenes.h"
#include "game/world/enemy_base_site.h"
#include "game/world/generator.h"
#include "game/world/toxic_area.h"
#include "game/world/world_layout.h"
#include "world1_fixture.h"

namespace {

using worldtest::World1Scene;
using worldtest::kWorld1Scene;

// Relies on the fixture's load() to bring the scene up and fill controller, world and eng, then
// checks the running scene against the records in the game database. The counts are asserted first
// because the loop further down fetches areas 0 to 5 by number and dereferences each one.
TEST_F(World1Scene, FreshInstallLoadsTheChainAndWritesTheBuildingFile) {
    load();
    ASSERT_EQ(controller->AllAreas().size(), 6u);
    // Area 1 is the one still to be won, so it is shown together with the area before it.
    EXPECT_EQ(shown(), (std::vector<int>{0, 1}));
    EXPECT_EQ(controller->GetCurrentLockArea(), controller->GetArea(1));

    const std::optional<BuildingSavedData> file = savedFile();
    ASSERT_TRUE(file.has_value());
    // The file holds one entry for each building, including those nobody has paid for yet, so its
    // size must equal the live list.
    EXPECT_EQ(file->buildingStateDataDic.size(), world->allBuildings.size());
    EXPECT_EQ(world->allBuildings.size(), 13u) << "5 generators and 8 enemy bases";

    const engine::SplineTrackComponent* payload = eng->findFirstActive<engine::SplineTrackComponent>();
    ASSERT_NE(payload, nullptr);
    ASSERT_NE(payload->track.get(), nullptr);
    // A local copy, so setting its elapsed time below does not move the payload in the running
    // scene.
    engine::SplineTrackAnimation ride = payload->animation;
    const GameDataLoadResult data = loadGameData(std::filesystem::path(PS_SOURCE_ASSET_DIR));
    ASSERT_NE(data.database, nullptr);
    // Starts below zero so that area 0 may have a track value of exactly 0 and still pass the
    // strict greater-than check.
    float previousTrack = -1.0f;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("area " + std::to_string(i));
        const Area& area = *controller->GetArea(i);
        const glm::vec3 centre = area.transform().position();
        // Where the payload stops: its track position is in the animation's
        // seconds, normalised time = position / duration.
        EXPECT_LE(area.SplineValue(), ride.duration());
        // As an example, a track value of 5 on a ride of 20 seconds must give a normalised time of
        // 0.25, and the path evaluated there is the stopping place.
        ride.setElapsedTime(area.SplineValue());
        EXPECT_FLOAT_EQ(ride.normalizedTime(), area.SplineValue() / ride.duration());
        const glm::vec3 stop = ride.evaluate(payload->track->path()).position;
        // Height is left out: only the distances on x and z say whether the stop lies on the
        // area's ground.
        EXPECT_LT(std::abs(stop.x - centre.x), 14.0f);
        EXPECT_LT(std::abs(stop.z - centre.z), 14.0f) << "the payload waits inside its area";
        EXPECT_GT(area.SplineValue(), previousTrack);
        previousTrack = area.SplineValue();
        EXPECT_LT(std::abs(area.SpawnPosition().z - centre.z), 14.0f);
        // The checks from here on need an area before this one, a border and a generator, so they
        // cover areas 1 to 5. That also keeps i - 1 from falling below 0.
        if (i == 0) continue;
        const auto* border = dynamic_cast<const ToxicArea*>(area.GetToxicArea());
        ASSERT_NE(border, nullptr);
        EXPECT_EQ(border->SideOf(centre), ToxicBorderSide::Inside) << "the border faces into its area";
        EXPECT_EQ(border->SideOf(controller->GetArea(i - 1)->transform().position()), ToxicBorderSide::Outside);
        EXPECT_EQ(area.GetAttackArea()->areaType, BUILDING_AREA_TYPE::ATTACK_AREA);
        for (const auto& link : area.EnemyBases()) {
            // The area holds its bases through the link interface, so the cast is needed to reach
            // the setup id that ties the base to its database record.
            const auto* base = dynamic_cast<const EnemyBaseSite*>(link.get());
            ASSERT_NE(base, nullptr);
            const EnemyBaseSetup* setup = data.database->enemyBases().find(base->enemyBaseSetup.id);
            ASSERT_NE(setup, nullptr) << base->enemyBaseSetup.id;
            EXPECT_EQ(setup->areaId, i);
            EXPECT_EQ(base->gameObject().name(), base->enemyBaseSetup.id);
        }
        EXPECT_EQ(generatorOf(i).GetBuildingUnlockState(), BUILDING_UNLOCK_STATE::LOCKED);
        EXPECT_FALSE(generatorOf(i).GetBuildingData().unlockItemsAmount.empty());
    }

    // The turret kinds the scene names by id arrive as the database's
    // records, so the offer pool is drawn from real kinds.
    ASSERT_EQ(world->allTurretSpawnData.size(), data.database->turrets().all().size());
    // The size check comes before this loop because the loop goes from scene kinds to records, so
    // by itself it would not notice a record that the scene leaves out.
    for (const TurretSpawnData& kind : world->allTurretSpawnData) {
        const TurretSpawnData* record = data.database->turrets().find(kind.assetId);
        ASSERT_NE(record, nullptr) << kind.assetId;
        EXPECT_EQ(kind.turretType, record->turretType) << kind.assetId;
        EXPECT_EQ(kind.unlockWorldId, record->unlockWorldId) << kind.assetId;
        EXPECT_EQ(kind.targetEnemyTypes, record->targetEnemyTypes) << kind.assetId;
        EXPECT_FALSE(kind.turretPrefab.empty()) << kind.assetId;
    }
}

// Generator 1 is paid in full and generator 2 only in part, so a single restart covers both an
// open building and one that has to remember its payment.
TEST_F(World1Scene, SavedProgressComesBackWithTheRightAreasAndBuildings) {
    load();
    Generator& first = generatorOf(1);
    for (const RequiredItem& item : first.GetBuildingData().unlockItemsAmount)
        first.OnBuildingUnlockAmountPay(item.itemType, item.itemAmount);
    ASSERT_TRUE(first.IsBuildingOpen());
    Generator& second = generatorOf(2);
    // Has to stay below the full price: the checks after the restart expect this generator closed
    // with exactly 10 paid.
    second.OnBuildingUnlockAmountPay(ITEM_TYPE::COIN, 10);  // a part payment
    // Progress is written straight into the preferences instead of being played through, and
    // flushed so the next process can read it from disk.
    engine::preferences().setInt(kLastUnlockedAreaKey, 2);
    engine::preferences().flush();

    // The engine and all its objects end here, so first and second must not be used any more; the
    // checks below ask generatorOf() again.
    stopProcess();
    startProcess();
    load();
    // With area 2 as the last one unlocked, the shown set is that area, the one before it and the
    // locked one after it.
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(controller->GetArea(2)->IsUnlocked());
    EXPECT_FALSE(controller->GetArea(3)->IsUnlocked());
    EXPECT_TRUE(generatorOf(1).IsBuildingOpen());
    // The colour is compared too, because a restored building must look open as well as report it.
    EXPECT_EQ(generatorOf(1).emissionColor, generatorOf(1).emissionColorOpen);
    EXPECT_FALSE(generatorOf(2).IsBuildingOpen());
    EXPECT_EQ(generatorOf(2).paidUnlockAmount, 10);
}

}  // namespace

namespace {

// The layout as the map reads it: from the tree built without running it.
TEST_F(World1Scene, LayoutReadFromTheUnbuiltSceneHasEveryPiece) {
    registerGameComponentTypes();
    DataCheckReport report;
    const AuthoredContent content = readAuthoredContent(PS_SOURCE_ASSET_DIR, report);
    ASSERT_TRUE(report.ok()) << report.text();
    std::shared_ptr<const SceneFile> scene;
    // Leaves scene null when no scene has the wanted build index, which the assertion below turns
    // into a clear failure.
    for (const auto& s : content.scenes)
        if (s->buildIndex == kWorld1Scene) scene = s;
    ASSERT_NE(scene, nullptr);
    engine::TemplateLibrary library;
    for (const TemplateFile& t : content.templates) library.add(t.id, t.root);  // the scenery is placed templates
    // A single parent for the whole tree, so one destroy call at the end removes everything that
    // was built.
    engine::GameObject& holder = eng->createTemplate("world1");
    engine::TreeBuilder builder(*eng, library);
    const WorldLayout layout = ReadWorldLayout(builder.buildScene(scene->objects, &holder));
    ASSERT_TRUE(builder.problems().empty());

    ASSERT_EQ(layout.areas.size(), 6u);
    std::size_t bases = 0, generators = 0;
    for (const LayoutArea& area : layout.areas) {
        SCOPED_TRACE(area.name);
        bases += area.enemyBases.size();
        generators += area.generators.size();
        // The ground corners are two-dimensional: their y component is compared with the world's
        // z. The tests are strict, so a point exactly on an edge counts as outside.
        const auto inside = [&](const glm::vec3& p) {
            return p.x > area.groundMin.x && p.x < area.groundMax.x && p.z > area.groundMin.y && p.z < area.groundMax.y;
        };
        ASSERT_EQ(area.spawnPoints.size(), 1u);
        EXPECT_TRUE(inside(area.spawnPoints[0]));
        EXPECT_TRUE(area.hasGate);
        // Area 0 is the start and has no border, while every later area must have one.
        EXPECT_EQ(area.hasBorder, area.number > 0);
        for (const LayoutMarker& b : area.enemyBases) EXPECT_TRUE(inside(b.position)) << b.name;
        for (const LayoutGenerator& g : area.generators) {
            EXPECT_TRUE(inside(g.marker.position));
            EXPECT_FLOAT_EQ(g.domeRadius, 11.0f);
            EXPECT_EQ(g.pads.size(), 1u);
        }
        if (area.number > 0) {
            // The attack pad stands in the area before, where the hero waits for the fight.
            ASSERT_EQ(area.attackPads.size(), 1u);
            // Uses the area number as an index, so the layout must list its areas in number order:
            // the pad of area 3 is checked against the ground at index 2.
            const LayoutArea& before = layout.areas[static_cast<std::size_t>(area.number - 1)];
            EXPECT_GT(area.attackPads[0].z, before.groundMin.y);
            EXPECT_LT(area.attackPads[0].z, before.groundMax.y);
            // A hero at 4 units a second reaches the pad from the spawn point in a few seconds.
            EXPECT_LT(glm::length(area.attackPads[0] - before.spawnPoints[0]) / 4.0f, 5.0f);
        }
    }
    // Together with the 5 generators this makes 13, the number of buildings the running scene
    // reports in the first test.
    EXPECT_EQ(bases, 8u);
    EXPECT_EQ(generators, 5u);
    ASSERT_TRUE(layout.hasMotherBase);
    // Asserted before back() is called, as that needs a track with points in it.
    ASSERT_GE(layout.track.size(), 2u);
    EXPECT_LT(glm::length(layout.track.back() - layout.motherBase.position), 8.0f) << "the track ends at the mother base";
    eng->destroyImmediate(holder);
}

}  // namespace
