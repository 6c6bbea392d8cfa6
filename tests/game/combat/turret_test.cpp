// The turret kinds from their templates and data, on a stepped clock with
// the physics system: which units each accepts, how often it fires, how it
// changes target (one leaving, one dying, one going back to its pool and
// coming out again), the inferno's beams, the mortar's aimed shell, the
// stop of the fight through the hero's death and the payload's loss, and
// upgrades.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/template_library.h"
#include "game/combat/inferno_turret.h"
#include "game/combat/level_loss.h"
#include "game/combat/player.h"
#include "game/combat/player_base.h"
#include "game/combat/turret_kinds.h"
#include "game/core/combat_events.h"
#include "game/core/data/game_database.h"
#include "game/core/game_data.h"
#include "game/world/turret_upgrade_controller.h"
#include "hero_test_support.h"

namespace {

using herotest::HeroTest;
using herotest::TestEnemy;

// Places turrets through the same data and templates as the game, and gives them units that last.
// Tests read the turret's own counters and flags between runs of frames.
class TurretTest : public HeroTest {
protected:
    // A landed turret of the kind at `at` (level 1, active unless the fight is stopped).
    Turret& placeTurret(TURRET_TYPE type, glm::vec3 at = glm::vec3(0.0f), bool land = false) {
        const TurretSpawnData* data = GameData::Get()->turretOfType(type);
        EXPECT_NE(data, nullptr);
        engine::GameObject& o = eng->instantiate(engine::templates().templateObject(data->turretPrefab), at, glm::quat(1, 0, 0, 0));
        Turret* turret = o.getComponent<Turret>();
        TurretUnlockAreaData pad;
        pad.id = 1;
        turret->SetSpawnData(*data, 0, pad);
        // Two ways into play: the landing, which takes time before the turret is active, or a
        // direct restore at level 1.
        if (land) turret->OnTurretSpawned();
        else turret->RestoreAtLevel(1, 0);
        // These two frames already count towards the turret's clock when the caller gets it back.
        eng->runFrames(2);
        return *turret;
    }
    TestEnemy& enemyAt(glm::vec3 at, EnemyActionArea area = EnemyActionArea::GROUND) {
        TestEnemy& e = spawnEnemy(at, area);
        // Enough health that turret fire does not finish the unit during a test, so a death
        // happens just where the test calls kill.
        e.health = e.maxHealth = 1e6f;
        return e;
    }
    static void kill(TestEnemy& e) {
        // Health drops before the notice goes out, so whoever hears it and looks at the unit finds
        // it dead.
        e.health = 0.0f;
        CombatTally::EnemyDied(e.gameObject());
    }
};

TEST_F(TurretTest, EachKindAcceptsItsUnitsAndFiresAtItsPeriod) {
    struct Case {
        TURRET_TYPE type;
        EnemyActionArea unit;
        float shotsPerSecond;  // fireRate / shoot points at level 1
    };
    // A rate of 0 marks a unit the turret must refuse. The others are shots over seconds: the
    // machine gun's 2 / 0.4 is 5 a second, or 30 in the 6 s measured, and the cannon's 1 / 1.2
    // gives 5.
    const Case cases[] = {
        {TURRET_TYPE::CANNON, EnemyActionArea::GROUND, 1.0f / 1.2f},
        {TURRET_TYPE::CANNON, EnemyActionArea::AIR, 0.0f},
        {TURRET_TYPE::MACHINE_GUN, EnemyActionArea::AIR, 2.0f / 0.4f},
        {TURRET_TYPE::MISSILE, EnemyActionArea::GROUND, 2.0f / 2.5f},
        {TURRET_TYPE::AIR_CANNON, EnemyActionArea::GROUND, 0.0f},
        {TURRET_TYPE::AIR_CANNON, EnemyActionArea::AIR, 1.0f / 1.0f},
        {TURRET_TYPE::PLASMA, EnemyActionArea::GROUND, 1.0f / 0.8f},
        {TURRET_TYPE::MORTAR, EnemyActionArea::GROUND, 1.0f / 3.0f},
        {TURRET_TYPE::INFERNO, EnemyActionArea::AIR, 1.0f / 0.5f},  // damage ticks
    };
    for (const Case& c : cases) {
        // A failure shows the pair as one number: a type of value 3 with a unit of value 1 would
        // read 31.
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + static_cast<int>(c.unit));
        // Each case gets a new world, so no turret or unit of the last one can take part. The
        // fixture's own TearDown closes the final case.
        TearDown();
        SetUp();
        Turret& turret = placeTurret(c.type);
        TestEnemy& unit = enemyAt({4.0f, 1.0f, 1.0f}, c.unit);  // a body's height above the ground
        runSeconds(6.05f);
        const float expected = c.shotsPerSecond * 6.0f;
        // One shot either way is allowed, as the first may come early or late. The mortar needs
        // it: its second aim only begins at about 6 s, so it has fired once where 2 are expected.
        EXPECT_NEAR(static_cast<float>(turret.shotsFired), expected, 1.01f);
        runSeconds(3.0f);  // the last shells land
        if (c.shotsPerSecond > 0.0f) {
            EXPECT_GT(unit.hits, 0) << "its shots reach the unit";
        } else {
            EXPECT_EQ(turret.GetNearestTarget(), nullptr) << "the wrong kind of unit is not taken";
        }
    }
}

TEST_F(TurretTest, TheMachineGunAlternatesItsBarrels) {
    Turret& turret = placeTurret(TURRET_TYPE::MACHINE_GUN);
    enemyAt({3.0f, 0.0f, 0.0f});
    std::vector<std::int32_t> barrels;
    std::int32_t shots = turret.shotsFired;
    // At 5 shots a second a shot falls every 12 frames, so 70 frames leave room for four.
    for (int frame = 0; frame < 70 && barrels.size() < 4; ++frame) {
        // Read before the frame runs, because firing moves the index on to the next barrel.
        const std::int32_t before = turret.currentShootPointIdx;
        eng->runFrames(1);
        if (turret.shotsFired != shots) barrels.push_back(before);
        shots = turret.shotsFired;
    }
    EXPECT_EQ(barrels, (std::vector<std::int32_t>{0, 1, 0, 1}));
}

TEST_F(TurretTest, TheNearestLiveUnitIsTheTargetAsUnitsLeaveDieAndComeBackFromThePool) {
    Turret& turret = placeTurret(TURRET_TYPE::CANNON);  // range 7
    // The three stand 2, 4 and 6 units away, all inside the range of 7, so distance alone decides
    // the order in which they are taken.
    TestEnemy& near = enemyAt({2.0f, 0.0f, 0.0f});
    TestEnemy& middle = enemyAt({4.0f, 0.0f, 0.0f});
    TestEnemy& far = enemyAt({-6.0f, 0.0f, 0.0f});
    eng->runFrames(2);
    EXPECT_EQ(turret.GetNearestTarget(), &near.gameObject());

    near.transform().setPosition({20.0f, 0.0f, 0.0f});  // walks out of range
    eng->runFrames(3);
    EXPECT_EQ(turret.GetNearestTarget(), &middle.gameObject());

    kill(middle);
    eng->runFrames(1);
    EXPECT_EQ(turret.GetNearestTarget(), &far.gameObject());

    // With no death notice, the turret has to drop the unit because it is inactive.
    far.gameObject().setActive(false);  // back to its pool, no death notice
    eng->runFrames(2);
    EXPECT_EQ(turret.GetNearestTarget(), nullptr);
    const std::int32_t shots = turret.shotsFired;
    // Longer than the cannon's 1.2 s period, so a turret that still held a target would have
    // fired.
    runSeconds(2.0f);
    EXPECT_EQ(turret.shotsFired, shots) << "nothing left to fire at";

    far.gameObject().setActive(true);  // taken out of the pool again, in range
    eng->runFrames(3);
    EXPECT_EQ(turret.GetNearestTarget(), &far.gameObject());
    runSeconds(1.5f);
    EXPECT_GT(turret.shotsFired, shots);
}

TEST_F(TurretTest, TheInfernoBurnsAsManyAsItsLevelAllowsEachWithItsBeam) {
    // The cast is unchecked and relies on the inferno's template carrying this class.
    InfernoTurret& inferno = static_cast<InfernoTurret&>(placeTurret(TURRET_TYPE::INFERNO));  // range 6, 2 then 3 targets
    // Distances are 1.5, 2.5, 4 and 5, all in range, so a limit of two must pick a and b. One of
    // them flies, as the inferno takes both kinds.
    TestEnemy& a = enemyAt({1.5f, 0.0f, 0.0f});
    TestEnemy& b = enemyAt({0.0f, 0.0f, 2.5f}, EnemyActionArea::AIR);
    TestEnemy& c = enemyAt({-4.0f, 0.0f, 0.0f});
    TestEnemy& d = enemyAt({0.0f, 0.0f, -5.0f});
    eng->runFrames(3);
    EXPECT_EQ(inferno.targets.size(), 2u) << "never more than the level's limit";
    EXPECT_EQ(inferno.BeamCount(), 2u);
    // Ticks come every 0.5 s, so about one second holds two of them and stops well short of a
    // third.
    runSeconds(1.02f);
    EXPECT_EQ(a.hits, 2);
    EXPECT_EQ(b.hits, 2);
    EXPECT_EQ(c.hits, 0);

    kill(a);  // its beam goes back, the next nearest gets one
    eng->runFrames(1);
    EXPECT_EQ(inferno.BeamCount(), 2u);
    EXPECT_NE(std::find(inferno.targets.begin(), inferno.targets.end(), engine::ObjectHandle(c.gameObject())),
              inferno.targets.end());

    // The beams must be gone as soon as the call returns, before any frame runs. Once the swap is
    // over, the three units still alive, b, c and d, exactly fill the new limit of three.
    inferno.UpgradeTurret();
    EXPECT_EQ(inferno.BeamCount(), 0u) << "no beam stays on the old level's model";
    EXPECT_FALSE(inferno.isActive);
    runSeconds(0.5f);
    EXPECT_TRUE(inferno.isActive);
    EXPECT_EQ(inferno.targets.size(), 3u);
    EXPECT_EQ(inferno.BeamCount(), 3u);
    EXPECT_GT(d.hits + c.hits + b.hits, 0);
}

TEST_F(TurretTest, TheMortarAimsThenLobsItsShellWhereTheTargetStood) {
    MortarTurret& mortar = static_cast<MortarTurret&>(placeTurret(TURRET_TYPE::MORTAR));  // every 3 s
    TestEnemy& unit = enemyAt({5.0f, 0.0f, 2.0f});
    // The 3 s wait ends in an aim and not in a shot: canShoot is false while the barrel turns, and
    // the counter stays at 0.
    runSeconds(3.05f);  // the barrel starts turning
    EXPECT_FALSE(mortar.canShoot);
    EXPECT_EQ(mortar.shotsFired, 0);
    unit.gameObject().setActive(false);  // gone while it aims
    runSeconds(0.5f);
    EXPECT_EQ(mortar.shotsFired, 1) << "the shell still goes";
    // Compared exactly, since the aim point must be the unit's position as stored and not
    // something worked out from the barrel.
    EXPECT_EQ(mortar.aimPoint, glm::vec3(5.0f, 0.0f, 2.0f));
    EXPECT_TRUE(mortar.canShoot);
}

TEST_F(TurretTest, NoTurretFiresWhileTheFightIsStoppedWhateverTheOrderOfNotices) {
    Turret& turret = placeTurret(TURRET_TYPE::MACHINE_GUN);
    enemyAt({3.0f, 0.0f, 0.0f});
    // Compares the counter before and after, so shots from earlier steps do not count.
    const auto firesOver = [&](float seconds) {
        const std::int32_t before = turret.shotsFired;
        runSeconds(seconds);
        return turret.shotsFired > before;
    };
    ASSERT_TRUE(firesOver(0.5f));
    struct Step {
        const char* what;
        std::function<void()> notice;
        bool fires;
    };
    // The steps build on one another and must run in this order. Hero and payload are separate
    // reasons to stop, so the hero's return alone does not restart the fire. Each step sets the
    // state before raising its notice, so listeners read the new state.
    const Step steps[] = {
        {"hero dies", [] { LevelLoss::SetHeroDown(true); Player::OnPlayerDeadCall.raise(); }, false},
        {"payload lost", [] { LevelLoss::SetPayloadDown(true); PlayerBase::OnLevelFailedAction.raise(); }, false},
        {"hero respawns", [] { LevelLoss::SetHeroDown(false); Player::OnPlayerSpawnCall.raise(); }, false},
        {"continue revives the payload", [] { LevelLoss::SetPayloadDown(false); PlayerBase::OnPlayerBaseRevive.raise(); }, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.notice();
        EXPECT_EQ(firesOver(1.0f), s.fires);
    }
}

TEST_F(TurretTest, ATurretLandingOrAimingInAStoppedFightFiresNothing) {
    LevelLoss::SetHeroDown(true);  // no notice: the turret reads the state when shown
    Turret& landing = placeTurret(TURRET_TYPE::CANNON, {0, 0, 0}, true);
    // Set 20 units aside, so that the cannon with its range of 7 cannot reach the mortar's unit.
    MortarTurret& mortar = static_cast<MortarTurret&>(placeTurret(TURRET_TYPE::MORTAR, {0, 0, 20}));
    enemyAt({3.0f, 0.0f, 0.0f});
    enemyAt({3.0f, 0.0f, 20.0f});
    // Covers the cannon's 1.2 s and the mortar's 3 s, so both would have come due in a running
    // fight.
    runSeconds(4.0f);
    EXPECT_TRUE(landing.isActive) << "it has landed";
    // Active and suspended are separate: the landing completes as usual, and the stopped fight
    // alone holds the fire.
    EXPECT_TRUE(landing.suspended);
    EXPECT_EQ(landing.shotsFired, 0);
    EXPECT_EQ(mortar.shotsFired, 0);

    // The mortar starts aiming in a running fight; the fight stops mid-aim.
    LevelLoss::SetHeroDown(false);
    Player::OnPlayerSpawnCall.raise();
    runSeconds(3.1f);
    // Makes sure the aim is under way; otherwise the stop below would not fall in the middle of
    // it.
    ASSERT_FALSE(mortar.canShoot);
    LevelLoss::SetHeroDown(true);
    Player::OnPlayerDeadCall.raise();
    // Longer than the 0.5 s within which an undisturbed mortar gets its shell off.
    runSeconds(0.6f);
    EXPECT_EQ(mortar.shotsFired, 0) << "the delayed shot respects the stop";
}

TEST_F(TurretTest, UpgradesRaiseTheLevelOneAtATimeAndTheLastFoldsThePad) {
    Turret& turret = placeTurret(TURRET_TYPE::MACHINE_GUN);
    enemyAt({3.0f, 0.0f, 0.0f});
    TurretUpgradeController& pad = *turret.turretUpgradeController;
    EXPECT_EQ(pad.GetUpgradeAmount(), 70);
    // Level 1 has two barrels, so 7 lies outside the list and must be brought back into range when
    // the turret fires.
    turret.currentShootPointIdx = 7;  // left over from a level with more barrels
    runSeconds(0.3f);
    EXPECT_GT(turret.shotsFired, 0);
    EXPECT_LT(turret.currentShootPointIdx, 2) << "the barrel index follows the level's count";

    turret.UpgradeTurret();
    EXPECT_EQ(turret.CurrentLevel(), 2);
    // The new range applies at once, though the turret stays inactive until the swap ends.
    EXPECT_EQ(turret.sphereCollider->radius(), 6.5f);
    EXPECT_FALSE(turret.isActive) << "inactive during the swap";
    runSeconds(0.6f);
    EXPECT_TRUE(turret.isActive);
    EXPECT_EQ(pad.GetUpgradeAmount(), 140);
    turret.UpgradeTurret();
    runSeconds(0.6f);
    EXPECT_EQ(turret.CurrentLevel(), 3);
    EXPECT_FALSE(turret.CanUpgradeFurther());
    EXPECT_FALSE(pad.gameObject().activeSelf()) << "the last level folds the upgrade pad";
    EXPECT_FALSE(turret.attributeWindowParent->activeSelf()) << "no attribute window at the last level";
    // A further upgrade at the last level must change nothing.
    turret.UpgradeTurret();
    EXPECT_EQ(turret.CurrentLevel(), 3);
}

}  // namespace
