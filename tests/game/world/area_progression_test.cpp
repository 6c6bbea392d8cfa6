// The chain of areas: restoring progress, the window of shown areas, the
// unlock sequence and the world's end, including runs cut short.
#include "world_test_support.h"

namespace worldtest {
namespace {

// Drives a chain of six areas through its controller and checks what is shown, stored and handed
// on. Most tests seed the key LastUnlockedAreaID, start the world, destroy the bases of the
// current locked area and let time run. The key is read when the world starts, so it has to be
// stored before the build or restart that should see it. An unlock changes state at once and
// raises the tokens and the popup after a delay, so the checks sit on both sides of that delay. At
// the far end of the chain no locked area is left, and the payload and the mother base take over.
class AreaProgressionTest : public WorldTest {
protected:
    // Flushes straight away, so the value is written out before a restart and not just held in
    // memory.
    void storeLastUnlocked(std::int32_t id) {
        engine::preferences().setInt("LastUnlockedAreaID", id);
        engine::preferences().flush();
    }
    std::vector<int> unlockedAreas() const {
        std::vector<int> out;
        for (std::size_t i = 0; i < areas.size(); ++i)
            if (areas[i]->IsUnlocked()) out.push_back(static_cast<int>(i));
        return out;
    }
    // Destroys the current locked area's enemy bases as the fight would.
    void winCurrentArea() {
        Area* locked = controller->GetCurrentLockArea();
        ASSERT_NE(locked, nullptr);
        // The ids are copied out first, so the reports below do not depend on the area's own list
        // staying unchanged while its bases are taken away.
        std::vector<std::int32_t> ids;
        for (const auto& b : locked->EnemyBases()) ids.push_back(b->GetEnemyBaseBuildingId());
        for (std::int32_t id : ids) locked->OnEnemyBaseDestroyedBehavior(id);
    }
    // Gives areas 0 to 5. Area 0 is open from the start, so at most five areas are left to win.
    static constexpr int kSixAreas = 6;
};

TEST_F(AreaProgressionTest, RestoresProgressAndShowsTheWindowAroundIt) {
    struct Case {
        std::optional<std::int32_t> stored;
        std::vector<int> unlocked, shown;
    };
    // The window reaches one area to each side of the last unlocked one and is cut at the ends of
    // the chain: 2 shows 1, 2 and 3, while 0 has nothing before it and shows 0 and 1.
    const std::vector<Case> cases = {
        {std::nullopt, {0}, {0, 1}},
        {-4, {0}, {0, 1}},  // a damaged key reads as the start
        {2, {0, 1, 2}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(-100));
        // The case without a stored value needs the key to be absent, which is not the same as a
        // stored 0.
        engine::preferences().deleteKey("LastUnlockedAreaID");
        if (c.stored) storeLastUnlocked(*c.stored);
        restartWith({{}, kSixAreas, {}, 0});
        EXPECT_EQ(unlockedAreas(), c.unlocked);
        EXPECT_EQ(shownAreas(), c.shown);
        // Unlocked areas run from 0 without gaps, so the first locked one is the last entry plus
        // one: {0, 1, 2} gives area 3.
        const int lockedNumber = c.unlocked.back() + 1;
        EXPECT_EQ(controller->GetCurrentLockArea(), areas[static_cast<std::size_t>(lockedNumber)]);
        EXPECT_TRUE(areas[static_cast<std::size_t>(lockedNumber)]->IsAreaToxic());
        ASSERT_TRUE(payload->placedAt);
        // The payload waits at the last unlocked area, not at the locked one that comes next.
        EXPECT_FLOAT_EQ(*payload->placedAt, areas[static_cast<std::size_t>(c.unlocked.back())]->SplineValue());
    }
    // Last unlocked 2: entering the toxic zone of area 3 and leaving it again.
    controller->OnLockedAreaEntered(3);
    // The window centres on the number passed in, not on the stored progress: entering with 3
    // shows 2 to 4, and the 2 passed on leaving brings back 1 to 3.
    EXPECT_EQ(shownAreas(), (std::vector<int>{2, 3, 4}));
    controller->OnLockedAreaExit(2);
    EXPECT_EQ(shownAreas(), (std::vector<int>{1, 2, 3}));
}

TEST_F(AreaProgressionTest, UnlockRunsOnRealTimeAndCapsTheKeptTokens) {
    struct Case {
        std::int32_t live, cap, kept;
    };
    // The kept amount is the smaller of live and cap: 150 against 100 keeps 100, and 40 against
    // 100 keeps 40.
    for (const Case& c : {Case{150, 100, 100}, Case{40, 40, 40}, Case{40, 100, 40}}) {
        SCOPED_TRACE(c.live);
        storeLastUnlocked(0);
        // Only the first record carries the cap under test. The 999s make the check of popup->cap
        // fail if another record is used.
        restartWith({{}, kSixAreas, {c.cap, 999, 999, 999, 999}, c.live});
        int tokenCalls = 0;
        AreaController::OnRadiationTokenRemains.add([&] { ++tokenCalls; });
        // With the scale at 0, a delay counted in game time would never end, so the popup below
        // can only come from real time.
        eng->time().setTimeScale(0.0f);  // a popup holds the game clock

        winCurrentArea();
        // No time has run since the last base fell: progress is stored within the report itself,
        // so a run that stops during the delay keeps the unlock. The player's area id is one above
        // the unlocked area, hence 2.
        EXPECT_EQ(engine::preferences().getInt("LastUnlockedAreaID"), 1);
        EXPECT_EQ(controller->lastUnlockedAreaId, 1);
        EXPECT_EQ(gm->playerData.currentAreaId, 2);
        EXPECT_TRUE(areas[1]->IsUnlocked());
        EXPECT_FALSE(areas[1]->IsAreaToxic());
        EXPECT_TRUE(areas[2]->GetAttackArea()->gameObject().activeSelf());
        EXPECT_EQ(shownAreas(), (std::vector<int>{0, 1, 2}));  // area 2 was outside the window
        EXPECT_EQ(popup->shown, 0);

        // Splits the delay in two: the token event comes within the first 0.3 s, the popup only
        // between 0.3 s and 0.6 s.
        runSeconds(0.3f);
        EXPECT_EQ(tokenCalls, 1);
        EXPECT_EQ(popup->shown, 0);
        runSeconds(0.3f);
        EXPECT_EQ(popup->shown, 1);
        EXPECT_EQ(gm->savedTokens, c.kept);
        EXPECT_EQ(popup->live, c.live);
        EXPECT_EQ(popup->kept, c.kept);
        EXPECT_EQ(popup->cap, c.cap);
        // A second report of the same bases does nothing.
        areas[1]->CheckStatus();
        // As long as the whole first sequence took, so a second popup would have shown by now.
        runSeconds(0.6f);
        EXPECT_EQ(popup->shown, 1);
    }
}

TEST_F(AreaProgressionTest, LastAreaMovesThePayloadThenTheMotherBaseEndsTheWorld) {
    BuildingSetup building;
    building.id = 1;
    building.unlockCost = {{ITEM_TYPE::COIN, 10}};
    // With 4 stored, area 5 is the locked one and also the last, so winning it completes the world
    // instead of opening the popup.
    storeLastUnlocked(4);
    build({{building}, kSixAreas, {70, 80, 90, 90, 90, 90}, 120});
    // Without this, finding no file at the end would prove nothing.
    ASSERT_TRUE(buildingFileExists());

    winCurrentArea();
    runSeconds(0.6f);
    EXPECT_TRUE(controller->isWorldComplete);
    // The default of -1 tells a written 0 from a missing key.
    EXPECT_EQ(engine::preferences().getInt("LastUnlockedAreaID", -1), 0);
    ASSERT_TRUE(payload->drivenTo);
    EXPECT_FLOAT_EQ(*payload->drivenTo, areas[5]->SplineValue());
    EXPECT_EQ(popup->shown, 0);
    EXPECT_EQ(controller->GetCurrentLockArea(), nullptr);

    controller->OnMotherBaseShot();
    runSeconds(3.0f + 2.0f + 0.2f);
    EXPECT_EQ(popup->shown, 1);
    EXPECT_EQ(popup->cap, 70);  // the first area's record, as the stored key is 0 by then
    // 120 live tokens are cut to 70. The records of 80 and 90 would give other amounts, so this
    // also shows which record was used.
    EXPECT_EQ(gm->savedTokens, 70);
    EXPECT_FALSE(buildingFileExists());
}

TEST_F(AreaProgressionTest, KilledRightAfterTheLastUnlockFinishesTheWorldOnTheNextRun) {
    storeLastUnlocked(5);  // the 0 that follows 0.5 s later was never written
    build({{}, kSixAreas, {}, 0});
    EXPECT_EQ(unlockedAreas(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(controller->GetCurrentLockArea(), nullptr);
    // The start itself finishes what the earlier run left open: it marks the world complete,
    // resets the key and sends the payload off, with no base destroyed in this run.
    EXPECT_TRUE(controller->isWorldComplete);
    EXPECT_EQ(engine::preferences().getInt("LastUnlockedAreaID", -1), 0);
    EXPECT_TRUE(payload->drivenTo);
    EXPECT_EQ(shownAreas(), (std::vector<int>{4, 5}));
    // Nothing that needs a current locked area breaks.
    world->ShowAttackArea();
    world->ShowEnemyBase();
    controller->OnAttackStarted();
    EXPECT_TRUE(controller->IsAllBasesDestroyed());
    // With nothing left to unlock, the call must not start the delayed sequence; 0.6 s would be
    // enough for its popup to show.
    controller->UnlockNextLockedArea();
    runSeconds(0.6f);
    EXPECT_EQ(popup->shown, 0);

    // A key from a longer world is clamped the same way.
    storeLastUnlocked(9);
    restart();
    EXPECT_TRUE(controller->isWorldComplete);
}

TEST_F(AreaProgressionTest, LeavingACompletedWorldEarlyStillEndsIt) {
    BuildingSetup building;
    building.id = 1;
    building.unlockCost = {{ITEM_TYPE::COIN, 10}};
    storeLastUnlocked(4);
    build({{building}, kSixAreas, {30, 80, 90, 90, 90, 90}, 50});
    winCurrentArea();
    runSeconds(0.6f);
    ASSERT_TRUE(controller->isWorldComplete);
    ASSERT_TRUE(buildingFileExists());
    FakeGameManager* manager = gm;
    eng->destroyImmediate(controller->gameObject());  // the scene goes before the mother base fell
    // The controller ends the world while it is being destroyed, so no frame runs before these
    // checks. The 50 live tokens are cut to the first record's 30, and completion is reported
    // exactly once.
    EXPECT_FALSE(buildingFileExists());
    EXPECT_EQ(manager->savedTokens, 30);
    EXPECT_EQ(manager->worldCompleteCalls, 1);
}

TEST_F(AreaProgressionTest, TurretPoolFollowsWorldAndArea) {
    build({{}, kSixAreas, {}, 0});
    gm->playerData.currentWorldId = 2;
    const auto kind = [](const char* id, std::int32_t w, std::int32_t a, std::vector<EnemyActionArea> targets) {
        TurretSpawnData t;
        t.assetId = id;
        t.unlockWorldId = w;
        t.unlockAreaId = a;
        t.targetEnemyTypes = std::move(targets);
        return t;
    };
    using enum EnemyActionArea;
    // With world 2 and A = 1, a kind from an earlier world passes whatever its area is (w1 has 5),
    // one from the same world needs an area of at most A (1 passes, 3 does not), and one from a
    // later world is left out. The number of target types then picks the list: one type goes to
    // single, two go to multi.
    world->allTurretSpawnData = {kind("w1", 1, 5, {GROUND}), kind("w2a2", 2, 1, {GROUND, AIR}),
                                 kind("w2a3", 2, 3, {AIR}), kind("w3", 3, 1, {AIR})};
    world->CreateTurretSpawnPool();  // current unlocked area 0: A = 1
    ASSERT_EQ(world->turretSpawnDataSingleTarget.size(), 1u);
    EXPECT_EQ(world->turretSpawnDataSingleTarget[0].assetId, "w1");
    ASSERT_EQ(world->turretSpawnDataMultiTarget.size(), 1u);
    EXPECT_EQ(world->turretSpawnDataMultiTarget[0].assetId, "w2a2");
    // The pool holds two kinds, so an offer of five has to repeat some. An empty pool gives an
    // empty offer, whatever number is asked for.
    const auto offer = world->GetRandomTurretSpawnData(5);
    EXPECT_EQ(offer.size(), 5u);
    world->allTurretSpawnData.clear();
    world->CreateTurretSpawnPool();
    EXPECT_TRUE(world->GetRandomTurretSpawnData(3).empty());
}

}  // namespace
}  // namespace worldtest
