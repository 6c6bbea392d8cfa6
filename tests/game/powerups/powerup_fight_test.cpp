// The power-ups in a fight next to the real hero: the frenzy meter, the
// drone's targets and flight, the grenades' burst, the meteors, and every
// routine through a popup that stops the clock mid-flight.
#include <vector>

#include "engine/test_support.h"
#include "game/combat/combat_pool.h"
#include "game/core/combat_events.h"
#include "game/services/bezier_component.h"
#include "powerups_test_support.h"

namespace {

using poweruptest::PowerUpsTest;
using poweruptest::TestSite;

class FrenzyMeterTest : public PowerUpsTest {
protected:
    void SetUp() override {
        PowerUpsTest::SetUp();
        spawnHero();
        meter = &eng->createObject("FrenzyMeter").addComponent<FrenzyUI>();
        PowerupEvents::FrenzyStatus.add([this](bool on) { statuses.push_back(on); });
        eng->step();
    }
    void kills(int n) {
        for (int i = 0; i < n; ++i) CombatEvents::OnEnemyDeath.raise(*hero);
    }
    FrenzyUI* meter = nullptr;
    std::vector<bool> statuses;
};

TEST_F(FrenzyMeterTest, TheKillThatReachesTheThresholdStartsFrenzyForTheWorldsTime) {
    kills(19);
    EXPECT_FALSE(meter->IsFrenzyMode());
    runSeconds(1.0f);
    EXPECT_NEAR(meter->frenzySlider.get()->fillAmount, 19.0f / 20.0f, 0.01f);  // eased towards the count
    kills(1);
    EXPECT_TRUE(meter->IsFrenzyMode());
    EXPECT_EQ(meter->killCount, 0);
    EXPECT_EQ(statuses, std::vector<bool>{true});
    EXPECT_TRUE(shooter()->isFrenzy);  // the hero fires and walks faster
    EXPECT_TRUE(movement()->isFrenzy);
    kills(5);  // not counted during frenzy
    EXPECT_EQ(meter->killCount, 0);
    runSeconds(7.9f);
    EXPECT_TRUE(meter->IsFrenzyMode());
    runSeconds(0.2f);
    EXPECT_FALSE(meter->IsFrenzyMode());
    EXPECT_EQ(statuses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(shooter()->isFrenzy);
    EXPECT_EQ(meter->frenzySlider.get()->fillAmount, 0.0f);
    kills(1);
    EXPECT_EQ(meter->killCount, 1);
}

// The icon's endless pulse must not outlive the meter: switched off or
// removed, the pulse stops and the icon is its own size again.
TEST_F(FrenzyMeterTest, TheIconPulseStopsWithTheMeter) {
    bool first = true;
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "switched off");
        if (!first) TearDown(), SetUp();
        first = false;
        kills(20);
        runSeconds(0.3f);
        engine::Transform& icon = meter->icon.get()->transform();
        ASSERT_LT(icon.localScale().x, 0.95f);
        const engine::TweenHandle pulse = meter->pulse;
        ASSERT_TRUE(engine::tweens().isActive(pulse));
        if (destroy) {
            eng->destroyImmediate(meter->gameObject());
            EXPECT_FALSE(engine::tweens().isActive(pulse));
            continue;
        }
        meter->gameObject().setActive(false);
        EXPECT_FALSE(engine::tweens().isActive(pulse));
        EXPECT_EQ(icon.localScale(), glm::vec3(1.0f));
        runSeconds(0.3f);
        EXPECT_EQ(icon.localScale(), glm::vec3(1.0f));
        meter->gameObject().setActive(true);  // shown again mid-frenzy: it pulses again
        runSeconds(0.3f);
        EXPECT_LT(icon.localScale().x, 0.95f);
    }
}

// ---- drone ----------------------------------------------------------------

TEST_F(PowerUpsTest, TheDroneAimsAtTheNearestLiveUnitOrBaseWithinTenOfTheHero) {
    spawnHero({0, 0, 0});
    buildPowerUps();
    eng->step();
    struct Case {
        const char* what;
        std::vector<glm::vec3> units;
        std::vector<glm::vec3> bases;
        std::vector<glm::vec3> inactiveBases;
        int expected;  // index into units then bases; -1: none
    };
    const Case cases[] = {
        {"every candidate 10 or more away", {{10.2f, 0, 0}, {0, 0, -12}}, {{0, 0, 11}}, {}, -1},
        {"the nearer of two units", {{8, 0, 0}, {0, 0, 4}}, {}, {}, 1},
        {"a base nearer than every unit", {{0, 0, 7}}, {{5, 0, 0}}, {}, 1},
        {"a switched-off base at the origin is skipped", {{0, 0, 7}}, {}, {{0, 0, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<engine::GameObject*> made;
        for (glm::vec3 p : c.units) made.push_back(&unitAt(p).gameObject());
        for (glm::vec3 p : c.bases) made.push_back(&baseAt(p).gameObject());
        for (glm::vec3 p : c.inactiveBases) baseAt(p).gameObject().setActive(false);
        eng->step();
        engine::GameObject* chosen = gun->GetClosestTransform(*hero);
        EXPECT_EQ(chosen, c.expected < 0 ? nullptr : made[static_cast<std::size_t>(c.expected)]);
        for (engine::GameObject* o : made) eng->destroyImmediate(*o);
    }
}

TEST_F(PowerUpsTest, TheDroneFliesForTheRefreshTimeFiringAtItsReloadThenFoldsAway) {
    spawnHero({0, 0, 0});
    buildPowerUps();
    herotest::TestEnemy& unit = unitAt({4, 0, 3});
    unit.health = unit.maxHealth = 1e6f;
    eng->step();
    controller->OpenDroneController(20.0f, 3.0f, 0.25f);
    EXPECT_TRUE(rig->activeSelf());
    runSeconds(0.95f);  // warm-up
    EXPECT_EQ(gun->shotsFired, 0);
    runSeconds(2.05f);
    EXPECT_GE(gun->shotsFired, 8);
    EXPECT_LE(gun->shotsFired, 9);  // four a second at most
    EXPECT_TRUE(gun->GetIsShooting());
    EXPECT_EQ(gun->GetTargetEnemy(), &unit.gameObject());
    EXPECT_GT(unit.hits, 0);  // the shots reached it
    runSeconds(17.0f - 0.1f);
    EXPECT_TRUE(rig->activeSelf());
    runSeconds(0.5f);
    EXPECT_TRUE(rig->activeSelf());  // folding
    runSeconds(0.2f);
    EXPECT_FALSE(rig->activeSelf());
    const int shots = gun->shotsFired;
    runSeconds(2.0f);
    EXPECT_EQ(gun->shotsFired, shots);
    EXPECT_FALSE(gun->GetIsShooting());
}

// A refresh time under the fold time lets a second launch come while the
// first is still folding: the new flight takes over, the old closing and
// firing loop end.
TEST_F(PowerUpsTest, ASecondLaunchCancelsTheFirstFlightsClosingAndFiring) {
    spawnHero({0, 0, 0});
    buildPowerUps();
    herotest::TestEnemy& unit = unitAt({3, 0, 0});
    unit.health = unit.maxHealth = 1e6f;
    eng->step();
    controller->OpenDroneController(0.3f, 1.0f, 0.25f);
    runSeconds(0.4f);
    controller->OpenDroneController(10.0f, 1.0f, 0.25f);
    runSeconds(1.0f);
    EXPECT_TRUE(rig->activeSelf());  // the first closing did not fold the second flight
    const int before = gun->shotsFired;
    runSeconds(2.0f);
    EXPECT_LE(gun->shotsFired - before, 9);  // one firing loop, not two
    EXPECT_GE(gun->shotsFired - before, 7);
}

// ---- grenades -------------------------------------------------------------

class GrenadeTest : public PowerUpsTest {
protected:
    void SetUp() override {
        PowerUpsTest::SetUp();
        spawnHero({0, 0, 0});
        shooter()->SetIsActive(false);  // only the grenades hurt here
        runner = &eng->createObject("Thrower").addComponent<enginetest::Recorder>("runner");
        runner->logFrames = false;
    }
    // One grenade thrown from the hero to `to`, as the controller throws each.
    FrenzyBomb& throwTo(glm::vec3 to, std::int32_t damage) {
        engine::GameObject* g = combat_pool::Take("FrenzyGrenade");
        EXPECT_NE(g, nullptr);
        g->transform().setPosition({0, 1, 0});
        g->setActive(true);
        FrenzyBomb& bomb = *g->getComponent<FrenzyBomb>();
        bomb.InitFrenzyBomb(to, damage);
        runner->startRoutine(BezierComponent{}.Attack({0, 0, 0}, to, 10, *g, 4, 7, 10, 2, false));
        return bomb;
    }
    enginetest::Recorder* runner = nullptr;
};

TEST_F(GrenadeTest, ItLandsRestsAndBurstsOnceOnTheUnitsAndBasesInside) {
    herotest::TestEnemy& unit = unitAt({3, 0, 2});
    TestSite& base = baseAt({4, 0, 3});
    herotest::TestEnemy& far = unitAt({9, 0, 2});
    FrenzyBomb& bomb = throwTo({3, 0, 2}, 25);
    runSeconds(0.25f);
    EXPECT_NEAR(glm::distance(bomb.transform().position(), glm::vec3(3, 0, 2)), 0.0f, 0.05f);  // 2 / 10 s of flight
    runSeconds(1.4f);  // 1.65 s: resting on the ground, not yet burst
    EXPECT_GE(bomb.transform().position().y, -0.01f);
    EXPECT_NEAR(bomb.transform().position().y, 0.2f, 0.05f);  // its body on the ground plane
    EXPECT_EQ(unit.hits + base.hits, 0);
    runSeconds(0.25f);  // 1.9 s: burst
    EXPECT_TRUE(bomb._canDamageNow);
    EXPECT_EQ(unit.hits, 1);
    EXPECT_EQ(base.hits, 1);
    EXPECT_FLOAT_EQ(unit.health, 75.0f);
    EXPECT_FLOAT_EQ(base.health, 475.0f);
    EXPECT_EQ(far.hits, 0);
    EXPECT_FLOAT_EQ(health()->CurrentHealth(), health()->MaxHealth());  // the hero is not hurt
    runSeconds(0.6f);
    EXPECT_FALSE(bomb._canDamageNow);
    EXPECT_EQ(unit.hits, 1);  // once per entry
    runSeconds(1.5f);
    EXPECT_FALSE(bomb.gameObject().activeSelf());  // back in the pool
}

TEST_F(GrenadeTest, OnlyEntriesDuringTheHalfSecondWindowAreHurt) {
    struct Case {
        float enterAfterBurst;
        int hits;
    };
    for (const Case c : {Case{0.3f, 1}, Case{0.6f, 0}}) {
        SCOPED_TRACE(c.enterAfterBurst);
        herotest::TestEnemy& unit = unitAt({20, 0, 0});
        FrenzyBomb& bomb = throwTo({2, 0, 0}, 10);
        runSeconds(1.8f + 0.05f + c.enterAfterBurst);
        unit.transform().setPosition({2.5f, 0, 0});
        runSeconds(0.2f);
        EXPECT_EQ(unit.hits, c.hits);
        runSeconds(2.0f);
        EXPECT_FALSE(bomb.gameObject().activeSelf());
        eng->destroyImmediate(unit.gameObject());
    }
}

TEST_F(GrenadeTest, TheControllerThrowsEightAroundTheHeroAtTheCardsDamage) {
    buildPowerUps();
    controller->frenzySpreadRange = 0.0f;  // all on the hero's feet
    herotest::TestEnemy& unit = unitAt({0.5f, 0, 0});
    unit.health = unit.maxHealth = 1000.0f;
    eng->step();
    controller->ShootFrenzy(12);
    runSeconds(2.5f);
    EXPECT_EQ(unit.hits, 8);
    EXPECT_FLOAT_EQ(unit.health, 1000.0f - 8 * 12.0f);
    EXPECT_EQ(controller->TimesUsed(POWERUP_TYPE::FRENZY_GRANADE), 1);
}

// ---- artillery --------------------------------------------------------------

TEST_F(PowerUpsTest, MeteorsFallAroundTheHeroAndHurtUnitsOnlyThenLeaveNothing) {
    spawnHero({0, 0, 0});
    shooter()->SetIsActive(false);  // only the meteors hurt here
    buildPowerUps();
    controller->swarmSpawnPos = {1.0f, 2.0f};
    eng->step();
    const auto swarms = [this] {
        std::vector<MeteorSwarmScript*> found;
        eng->findAllActive(found);
        return found;
    };
    // No target in the hero's range: the swarm stands beside the hero.
    controller->ShootArtillery(30);
    ASSERT_EQ(swarms().size(), 1u);
    EXPECT_EQ(swarms().front()->transform().position(), glm::vec3(1, 0, 2));
    runSeconds(8.0f);
    EXPECT_TRUE(swarms().empty());  // the strike removed itself with its last meteor

    // A unit in range: the swarm stands on it, and the meteors that land on
    // the hero's spot hurt it (and not the base beside it, nor the hero).
    herotest::TestEnemy& unit = unitAt({0.3f, 0, 0.3f});
    unit.health = unit.maxHealth = 1e6f;
    TestSite& base = baseAt({-0.6f, 0, -0.6f});
    runSeconds(0.2f);
    ASSERT_FALSE(shooter()->TargetsInRangeList().empty());
    controller->ShootArtillery(30);
    ASSERT_EQ(swarms().size(), 1u);
    MeteorSwarmScript& swarm = *swarms().front();
    EXPECT_EQ(swarm.transform().position(), unit.transform().position());
    swarm.DestinationRadius = 0.0f;  // every meteor lands on the hero's feet
    runSeconds(2.5f);  // up to 1 s of wait, 1.2 s of fall
    EXPECT_GE(swarm.meteorsLaunched, 7);
    EXPECT_EQ(unit.hits, swarm.meteorsLaunched);  // one hit per meteor
    EXPECT_FLOAT_EQ(unit.health, 1e6f - 30.0f * static_cast<float>(unit.hits));
    EXPECT_EQ(base.hits, 0);
    EXPECT_FLOAT_EQ(health()->CurrentHealth(), health()->MaxHealth());
    runSeconds(5.0f);
    EXPECT_TRUE(swarms().empty());
    std::vector<Meteor*> meteors;
    eng->findAllActive(meteors);
    EXPECT_TRUE(meteors.empty());
}

// ---- a popup mid-flight --------------------------------------------------------

// Settings opened while a drone flies and grenades are in the air: the
// clock stops, the HUD hides, nothing moves on; closed again, every
// routine carries on from where it stood.
TEST_F(PowerUpsTest, EveryRoutinePausesThroughAPopupOpenedMidFlightAndResumes) {
    spawnHero({0, 0, 0});
    shooter()->SetIsActive(false);
    buildPowerUps();
    eng->createObject("Canvases").addComponent<poweruptest::HudCanvases>().hud = *hud;
    engine::GameObject& popupObject = eng->createObject("Settings");
    auto& popup = popupObject.addComponent<poweruptest::PausingPopup>();
    herotest::TestEnemy& unit = unitAt({1.5f, 0, 1.5f});
    unit.health = unit.maxHealth = 1e6f;
    eng->step();
    controller->OpenDroneController(2.0f, 1.0f, 0.25f);
    controller->frenzySpreadRange = 0.5f;
    controller->ShootFrenzy(5);
    controller->ShootArtillery(5);
    runSeconds(0.15f);  // one grenade a frame
    std::vector<FrenzyBomb*> bombs;
    eng->findAllActive(bombs);
    ASSERT_EQ(bombs.size(), 8u);
    const glm::vec3 inFlight = bombs.front()->transform().position();

    popup.OnUIEnabled();
    ASSERT_EQ(eng->time().timeScale(), 0.0f);
    EXPECT_FALSE(hud->activeSelf());
    runSeconds(5.0f);
    EXPECT_EQ(bombs.front()->transform().position(), inFlight);  // hangs where it was
    EXPECT_TRUE(rig->activeSelf());
    EXPECT_EQ(unit.hits, 0);
    EXPECT_TRUE(controller->droneClosing.running());

    popup.OnUIDisabled();
    EXPECT_EQ(eng->time().timeScale(), 1.0f);
    EXPECT_TRUE(hud->activeSelf());
    runSeconds(2.0f);
    EXPECT_GT(unit.hits, 0);  // the grenades burst after all
    for (FrenzyBomb* b : bombs) EXPECT_EQ(b->hitsDealt, 1);
    runSeconds(1.0f);
    EXPECT_FALSE(rig->activeSelf());  // the drone folded once its time had run
}

}  // namespace
