// Enemy units from their world-1 templates next to the real hero: a unit
// dies exactly once however often it is killed, comes back from the pool as
// new, stops hitting once it dies, and is found and killed by the hero's
// shooter through the damage contract.
#include <functional>
#include <string>
#include <vector>

#include "game/core/combat_events.h"
#include "game/combat/combat_pool.h"
#include "game/combat/hero_test_support.h"
#include "game/combat/item.h"
#include "game/enemies/enemy_blast.h"
#include "game/enemies/enemy_kinds.h"
#include "game/enemies/random_movement_in_circle.h"
#include "game/services/object_pool.h"

namespace {

using herotest::HeroTest;

// A kind whose swing lands at once (no clip timing), counting its swings.
class SwingingEnemy : public engine::ComponentOf<SwingingEnemy, BaseEnemy> {
public:
    // Counts calls of PlayAttack, not hits: it goes up before DealDamage runs, so an attack that
    // does no damage still counts.
    int swings = 0;
    void PlayAttack() override {
        ++swings;
        DealDamage();
    }
};

// Counts deaths and spawns through BaseEnemy's static events, so the totals cover every unit in
// the scene, not a chosen one. Tests that need a clean count set deaths back to 0 themselves,
// because SetUp does not.
class EnemyUnitTest : public HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        BaseEnemy::OnEnemyDeath.add([this](BaseEnemy&) { ++deaths; });
        BaseEnemy::OnEnemySpawn.add([this](BaseEnemy&) { ++spawns; });
    }
    // Takes a copy from the pool and places it before Setup, so the unit starts its life at the
    // given point. The check is an EXPECT because a fatal ASSERT needs a function returning void.
    BaseEnemy& spawnUnit(const std::string& templateId, glm::vec3 at) {
        engine::GameObject* o = combat_pool::Take(templateId);
        EXPECT_NE(o, nullptr) << templateId;
        o->transform().setPosition(at);
        BaseEnemy* unit = o->getComponent<BaseEnemy>();
        unit->Setup(nullptr);
        return *unit;
    }
    // Counts the active items of the whole scene. Drops from earlier cases may still lie there, so
    // callers compare a count from before with one from after.
    int itemsLying() const {
        std::vector<Item*> items;
        eng->findAllActive<Item>(items);
        return static_cast<int>(items.size());
    }
    // Both halves matter: an object that is merely switched off has not been returned, and one the
    // pool holds must not be active.
    bool backInPool(const BaseEnemy& unit) const {
        return !unit.gameObject().activeSelf() && combat_pool::Pool().holds(unit.gameObject());
    }
    int deaths = 0;
    int spawns = 0;
};

TEST_F(EnemyUnitTest, AUnitDiesExactlyOnceHoweverItIsKilled) {
    struct Case {
        const char* name;
        std::function<void(BaseEnemy&, engine::Engine&)> kill;
        int items;  // the walker drops 2 tokens with its rewards
        int onDeaths = 0;  // the unit's own OnDeath: raised by a lethal hit only
    };
    // The first death decides the rewards. Death first gives 2 items even if a clean-up follows,
    // and DeathWithoutRewards first gives 0 even if Death or a lethal shot follows. TakeDamage
    // answers false for the hit that kills and true for a hit on a unit that is already dying.
    const std::vector<Case> cases = {
        {"two deaths in one frame", [](BaseEnemy& u, engine::Engine&) { u.Death(); u.Death(); }, 2},
        {"a lethal hit, then the wave's clean-up in the same frame",
         [](BaseEnemy& u, engine::Engine&) { EXPECT_FALSE(u.TakeDamage(1e6f)); u.Death(); u.DeathWithoutRewards(); }, 2, 1},
        {"cleared without rewards, then shot dead in the same frame",
         [](BaseEnemy& u, engine::Engine&) { u.DeathWithoutRewards(); EXPECT_TRUE(u.TakeDamage(1e6f)) << "no kill"; }, 0},
        {"without rewards, then with", [](BaseEnemy& u, engine::Engine&) { u.DeathWithoutRewards(); u.Death(); }, 0},
        {"again during the dissolve",
         [](BaseEnemy& u, engine::Engine& e) {
             u.Death();
             e.runFrames(36);  // 0.6 s: dissolving
             ASSERT_TRUE(u.IsDead());
             u.Death();
             u.DeathWithoutRewards();
         },
         2},
    };
    // The hero stands 30 units from where the units appear, as its shooter is left running in this
    // test.
    spawnHero({0.0f, 0.0f, -20.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        deaths = 0;
        BaseEnemy& unit = spawnUnit("zombie-walker", {0.0f, 0.0f, 10.0f});
        const int itemsBefore = itemsLying();
        // The tally is static and keeps growing from case to case, so only the difference counts.
        const std::int64_t killsBefore = CombatTally::kills;
        int poolReturns = 0;
        int onDeaths = 0;
        // The handler writes to a local of this loop pass. It has to be removed before the pass
        // ends, or the reused unit would call it with a dead reference.
        const std::uint64_t listening = unit.OnDeath().add([&] { ++onDeaths; });
        eng->runFrames(2);
        c.kill(unit, *eng);
        // Waits at most 200 frames, about 3.3 s at 60 Hz, and stops as soon as the unit is back.
        for (int frame = 0; frame < 200 && !backInPool(unit); ++frame) eng->step();
        const bool returned = backInPool(unit);
        EXPECT_TRUE(returned) << "the death sequence runs to its end";
        poolReturns += returned;
        // Two more seconds after the return give a second death, a late drop or a second reward
        // time to show up in the counts below.
        runSeconds(2.0f);
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(CombatTally::kills - killsBefore, 1);
        EXPECT_EQ(itemsLying() - itemsBefore, c.items);
        EXPECT_EQ(poolReturns, 1);
        EXPECT_EQ(onDeaths, c.onDeaths);
        unit.OnDeath().remove(listening);  // the pool hands the same unit to the next case
        EXPECT_FALSE(unit.gameObject().activeSelf()) << "nothing took it out again";
    }
}

TEST_F(EnemyUnitTest, AUnitComesBackFromThePoolAsNew) {
    spawnHero({0.0f, 0.0f, -20.0f});
    BaseEnemy& unit = spawnUnit("zombie-runner", {0.0f, 0.0f, 10.0f});
    const float full = unit.MaxHealth();
    ASSERT_GT(full, 0.0f);
    int reached = 0;
    // Leaves as much behind as possible before the death: a direct move under way, the attack flag
    // set and half the health gone. Setup has to clear all of it for the next life.
    unit.MoveTowardsTarget({0.0f, 0.0f, 30.0f}, [&](bool) { ++reached; });
    unit.isAtAttackPosition = true;
    unit.SetAttackPosition({});
    unit.TakeDamage(full / 2.0f);
    eng->runFrames(3);
    unit.Death();
    runSeconds(2.0f);
    ASSERT_TRUE(backInPool(unit));

    engine::GameObject& object = unit.gameObject();
    BaseEnemy& again = spawnUnit("zombie-runner", {0.0f, 0.0f, 10.0f});
    EXPECT_EQ(&again.gameObject(), &object) << "the pool hands out the same copy";
    // One spawn event for each spawnUnit call, so a reused copy announces itself like a fresh one.
    EXPECT_EQ(spawns, 2);
    EXPECT_FLOAT_EQ(again.CurrentHealth(), full);
    EXPECT_FALSE(again.IsDead());
    EXPECT_FALSE(again.IsDying());
    EXPECT_TRUE(again.shouldMove);
    EXPECT_FALSE(again.isAtAttackPosition);
    EXPECT_FALSE(again.doMoveTowardsTarget);
    EXPECT_EQ(again.targetPos, glm::vec3(0.0f));
    EXPECT_FALSE(static_cast<bool>(again.EnemyReachedAttackPosition));
    EXPECT_FALSE(again.AttackRunning());
    EXPECT_FALSE(again.MeleeLoopRunning());
    runSeconds(1.0f);
    // The old move aimed 20 units further along z, so a leftover of it would show within this
    // second. The callback of the first life must not fire either, neither at the death nor after
    // the reuse.
    EXPECT_EQ(again.gameObject().transform().position(), glm::vec3(0.0f, 0.0f, 10.0f)) << "no old direct move resumes";
    EXPECT_EQ(reached, 0);
    // And it dies again, once.
    deaths = 0;
    again.Death();
    runSeconds(2.0f);
    EXPECT_EQ(deaths, 1);
}

TEST_F(EnemyUnitTest, AWalkerTurnsOnTheHeroAndStopsHittingWhenItDies) {
    spawnHero();
    // With the shooter off the walker lives long enough to land its hits.
    shooter()->Deactivate();
    BaseEnemy& unit = spawnUnit("zombie-walker", {0.0f, 0.0f, 2.0f});
    ASSERT_NE(unit.GetAnimator(), nullptr) << "its clips come from the zombie controller";
    runSeconds(5.0f);
    const float afterHits = health()->CurrentHealth();
    EXPECT_LT(afterHits, health()->MaxHealth()) << "the attack clip's hit moment hurts the hero";
    EXPECT_TRUE(unit.isAtAttackPosition);
    // From here DealDamage is called by hand at three moments: in the frame of the death, 0.6 s
    // into the sequence, and after 3 s in all, when the unit is back in the pool. Each call must
    // leave the hero's health as it was.
    unit.DeathWithoutRewards();
    unit.DealDamage();  // the clip's hit moment in the frame the death is pending
    runSeconds(0.6f);
    unit.DealDamage();  // and while it dissolves
    runSeconds(2.4f);
    EXPECT_FLOAT_EQ(health()->CurrentHealth(), afterHits) << "no hit from the death sequence";
    unit.DealDamage();  // back in the pool
    EXPECT_FLOAT_EQ(health()->CurrentHealth(), afterHits);
}

TEST_F(EnemyUnitTest, OneMeleeLoopAtATime) {
    spawnHero();
    shooter()->Deactivate();
    // A ranged unit standing next to the hero: it throws, waits out its
    // cool-down, throws again; its hits keep the rhythm of a single loop.
    engine::GameObject& o = eng->createObject("Spitter");
    // The object stays inactive while its id and distances are filled in, so the values are in
    // place before Setup starts the unit.
    o.setActive(false);
    o.transform().setPosition({0.0f, 0.0f, 2.0f});
    SwingingEnemy& unit = o.addComponent<SwingingEnemy>();
    unit._enemyData.id = "poison-thrower";
    ASSERT_NE(unit.GetEnemyData(), nullptr);
    unit.shouldThrowPoison = true;
    unit.stoppingDistance = 5.0f;
    unit.Setup(nullptr);
    const float delay = unit.GetEnemyData()->basicAttackDelay;
    const float seconds = 20.0f;
    runSeconds(seconds);
    // One throw at the start and one for each full 4.5 s after the first 0.5 s: 1 + int(19.5 /
    // 4.5) = 5 throws in 20 s.
    const int throws = 1 + static_cast<int>((seconds - 0.5f) / 4.5f);
    // With a delay of 2 s, for example, this gives 11, so 9 to 16 swings pass. Two loops side by
    // side would make about 22 and fail.
    const int singleLoop = static_cast<int>(seconds / delay) + 1;
    EXPECT_GE(unit.swings, singleLoop - 2);
    EXPECT_LE(unit.swings, singleLoop + throws) << "a second loop would double the hits";
    unit.Death();
    const int swingsAtDeath = unit.swings;
    runSeconds(3.0f);
    // One swing already due at the moment of death is tolerated; a loop that kept running would
    // add more.
    EXPECT_LE(unit.swings, swingsAtDeath + 1);
}

TEST_F(EnemyUnitTest, ABlastingZombieKillsTheUnitsAroundItTakesFiftyFromABossAndHurtsAHeroCloserThanFive) {
    struct Case {
        // The two rows sit on either side of the limit: at 4.9 the hero loses 15, at exactly 5.0
        // nothing, so the comparison is a strict "closer than".
        float heroDistance;
        float heroLoss;
    };
    for (const Case c : {Case{4.9f, 15.0f}, Case{5.0f, 0.0f}}) {
        SCOPED_TRACE(c.heroDistance);
        spawnHero({c.heroDistance, 0.0f, 0.0f});
        shooter()->Deactivate();
        BaseEnemy& blaster = spawnUnit("zombie-blaster", {0.0f, 0.0f, 0.0f});
        BaseEnemy& walker = spawnUnit("zombie-walker", {-1.5f, 0.0f, 0.0f});
        BaseEnemy& boss = spawnUnit("brute-boss", {0.0f, 0.0f, -2.0f});
        // Nobody may walk, since the rows differ by only 0.1 units. The walker stays 1.5 and the
        // boss 2 units from the blast.
        for (BaseEnemy* u : {&blaster, &walker, &boss}) u->shouldMove = false;
        runSeconds(1.5f);  // on the enemies' layer
        const float heroHealth = health()->CurrentHealth();
        const float bossHealth = boss.CurrentHealth();
        // Also needed because the second row runs on the same fixture object, where the count of
        // the first row is still present.
        deaths = 0;
        blaster.Death();
        runSeconds(1.0f);
        EXPECT_EQ(deaths, 2) << "the blaster and the walker it caught";
        EXPECT_TRUE(walker.IsDead());
        EXPECT_FLOAT_EQ(bossHealth - boss.CurrentHealth(), EnemyBlast::kBossDamage);
        EXPECT_FLOAT_EQ(heroHealth - health()->CurrentHealth(), c.heroLoss);
        // Gives each row a fresh scene; the unit references above are not used past this point.
        // The closing SetUp also leaves a scene for the TearDown that gtest runs after the test
        // body.
        TearDown();
        SetUp();
    }
}

TEST_F(EnemyUnitTest, AUnitClearedWithoutRewardsNeverBlasts) {
    // At 2 units the hero is well inside the range in which a blast hurts, so unchanged health
    // means that there was no blast.
    spawnHero({2.0f, 0.0f, 0.0f});
    shooter()->Deactivate();
    BaseEnemy& blaster = spawnUnit("zombie-blaster", {0.0f, 0.0f, 0.0f});
    BaseEnemy& walker = spawnUnit("zombie-walker", {-1.5f, 0.0f, 0.0f});
    blaster.shouldMove = walker.shouldMove = false;
    runSeconds(1.5f);
    const float heroHealth = health()->CurrentHealth();
    const int itemsBefore = itemsLying();
    deaths = 0;
    blaster.DeathWithoutRewards();
    runSeconds(2.0f);
    EXPECT_EQ(deaths, 1) << "OnEnemyDeath all the same";
    EXPECT_FALSE(walker.IsDead());
    EXPECT_FLOAT_EQ(health()->CurrentHealth(), heroHealth);
    EXPECT_EQ(itemsLying(), itemsBefore);
}

TEST_F(EnemyUnitTest, AWandererKeepsToItsCircleAndChangesCourse) {
    engine::GameObject& centre = eng->createObject("Centre");
    centre.transform().setPosition({10.0f, 0.0f, 10.0f});
    engine::GameObject& o = eng->createObject("Wanderer");
    o.transform().setPosition({10.0f, 0.5f, 10.0f});
    RandomMovementInCircle& wanderer = o.addComponent<RandomMovementInCircle>();
    wanderer.centerPoint = &centre;
    eng->step();
    std::vector<glm::vec3> targets;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        eng->step();
        const glm::vec3 at = o.transform().position();
        // Distance is measured on the ground plane only, as the centre lies at height 0 and the
        // wanderer at 0.5.
        EXPECT_LE(glm::distance(glm::vec2(at.x, at.z), glm::vec2(10.0f, 10.0f)), wanderer.radius + 1e-3f);
        EXPECT_FLOAT_EQ(at.y, 0.5f) << "at its own height";
        // Records a target only when it changes. Ten seconds with a new point every 2 s give at
        // least 5 entries.
        if (targets.empty() || targets.back() != wanderer.targetPosition) targets.push_back(wanderer.targetPosition);
    }
    EXPECT_GE(targets.size(), 5u) << "a new point every 2 s";
    // The targets lie on the rim itself, not somewhere inside. A straight walk between two rim
    // points never leaves the circle.
    for (const glm::vec3& t : targets)
        EXPECT_NEAR(glm::distance(glm::vec2(t.x, t.z), glm::vec2(10.0f, 10.0f)), wanderer.radius, 1e-3f);
}

TEST_F(EnemyUnitTest, TheHeroesShooterFindsAndKillsUnits) {
    spawnHero();
    BaseEnemy& unit = spawnUnit("toxic-wasp", {0.0f, 0.0f, 4.0f});
    unit.shouldMove = false;  // holds still to be shot
    deaths = 0;
    // Gives the shooter up to 20 s and leaves the loop in the frame of the kill, so the check on
    // the nearest target sees the state right after the death.
    for (int i = 0; i < 60 * 20 && deaths == 0; ++i) eng->step();
    EXPECT_EQ(deaths, 1) << "detected by the range sphere and shot dead";
    EXPECT_NE(shooter()->GetNearestTarget(), &unit.gameObject());
}

}  // namespace
