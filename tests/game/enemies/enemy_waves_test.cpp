// An enemy base's waves on the game clock: when the boss comes and what
// follows it, equal entries, the shrinking interval and its floor, spawning
// ending with the base, and the wave manager's start, stop and instance.
#include <string>
#include <vector>

#include "game/combat/hero_test_support.h"
#include "engine/scene_render/camera_component.h"
#include "game/combat/camera_follow.h"
#include "game/combat/level_loss.h"
#include "game/combat/player_base.h"
#include "game/enemies/base_enemy.h"
#include "game/enemies/enemy_base.h"
#include "game/enemies/wave_manager.h"
#include "game/world/enemy_base_site.h"

namespace {

using herotest::HeroTest;

struct Spawned {
    bool boss;
    float at;  // seconds after the fight started
};

// Builds one wave. The interval and its minimum are both 1 s by default, so spawn times stay whole
// seconds unless a test asks for shrinking.
WaveData Wave(std::vector<EnemySpawnData> enemies, std::int32_t spawnAfter, bool boss, float interval = 1.0f,
              float minimum = 1.0f) {
    WaveData w;
    w.enemies = std::move(enemies);
    w.spawnAfter = spawnAfter;
    // Without a boss the field keeps its default, and spawnAfter then has no boss to call.
    if (boss) w.boss = {"brute-boss"};
    w.spawnInterval = interval;
    w.spawnIntervalMin = minimum;
    return w;
}

class EnemyWaveTest : public HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        BaseEnemy::OnEnemySpawn.add([this](BaseEnemy& u) {
            // Times are relative to startedAt, so it has to be set before the first unit appears:
            // by start(), or by hand where the wave manager starts the fight.
            spawned.push_back({u.IsBossEnemy(), static_cast<float>(eng->time().time() - startedAt)});
        });
    }
    // Each call makes a new base and points site at it, so site belongs to the latest base only.
    // Tests that want a single wave pass a delay of 30 s, longer than they run.
    EnemyBase& makeBase(std::vector<WaveData> waves, float perWaveDelay = 0.5f) {
        engine::GameObject& o = eng->createObject("Base");
        o.transform().setPosition({0.0f, 0.0f, 30.0f});
        site = &o.addComponent<EnemyBaseSite>();
        EnemyBase& base = o.addComponent<EnemyBase>();
        base.perWaveDelay = perWaveDelay;
        base.SetWaves(std::move(waves));
        return base;
    }
    void start(EnemyBase& base) {
        startedAt = eng->time().time();
        base.ActivateSpawnRoutine();
    }
    // Seconds on a 60 Hz clock, to the frame.
    void runSeconds(float seconds) { eng->runFrames(static_cast<int>(std::lround(seconds * 60.0f))); }

    std::vector<Spawned> spawned;
    double startedAt = 0.0;
    EnemyBaseSite* site = nullptr;
};

TEST_F(EnemyWaveTest, TheBossComesWhenTheWaveReachesItsMark) {
    struct Case {
        const char* name;
        std::int32_t spawnAfter;
        std::vector<Spawned> expected;
    };
    // The mark counts units already spawned. In the first row units come at 0 and 1 s, the boss at
    // 2 s, and the next unit 4 s after it at 6 s. In the last row the fifth unit ends the wave
    // before the mark is acted on, so no boss comes.
    const std::vector<Case> cases = {
        // 3 + 2 units, the boss once 3 remain; 4 s later a unit without the usual interval.
        {"after two", 2, {{false, 0}, {false, 1}, {true, 2}, {false, 6}, {false, 7}, {false, 8}}},
        {"first", 0, {{true, 0}, {false, 4}, {false, 5}, {false, 6}, {false, 7}, {false, 8}}},
        {"never: the mark is the whole wave", 5, {{false, 0}, {false, 1}, {false, 2}, {false, 3}, {false, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spawned.clear();
        EnemyBase& base = makeBase({Wave({{"zombie-walker", 3}, {"zombie-runner", 2}}, c.spawnAfter, true)}, 30.0f);
        start(base);
        runSeconds(10.0f);
        // Fatal on a mismatch, because the loop below indexes both lists with the same i.
        ASSERT_EQ(spawned.size(), c.expected.size());
        for (std::size_t i = 0; i < spawned.size(); ++i) {
            EXPECT_EQ(spawned[i].boss, c.expected[i].boss) << i;
            // 0.05 s is three frames at 60 Hz, far less than the 1 s between units.
            EXPECT_NEAR(spawned[i].at, c.expected[i].at, 0.05f) << i;
        }
        // Spawning stops before the units are killed, so that no new one appears behind the
        // clean-up and lands in the next case's list.
        base.StopSpawning();
        base.KillAll(false);
        runSeconds(2.0f);
    }
}

TEST_F(EnemyWaveTest, EntriesOfTheSameUnitEachCountDown) {
    // Two entries name the same unit, so a count kept by id instead of by entry would go wrong
    // here. The five units need about 2 s at this interval; the rest of the 6 s would reveal extra
    // ones.
    EnemyBase& base = makeBase({Wave({{"zombie-walker", 2}, {"zombie-walker", 2}, {"zombie-runner", 1}}, 1, false, 0.5f, 0.5f)},
                               30.0f);
    start(base);
    runSeconds(6.0f);
    EXPECT_EQ(spawned.size(), 5u) << "each entry spawns its own count, no more";
    EXPECT_EQ(base.remainingSpawns, (std::vector<std::int32_t>{0, 0, 0}));
    // With nothing left the choice names no entry.
    EXPECT_EQ(EnemyBase::WeightedRandomEnemy({0, 0}, 0), -1);
    // The remaining counts act as weights and the second argument as the roll. With {2, 0, 3} roll
    // 1 still falls to entry 0, while roll 2 passes over the empty entry and lands on entry 2.
    EXPECT_EQ(EnemyBase::WeightedRandomEnemy({2, 0, 3}, 1), 0);
    EXPECT_EQ(EnemyBase::WeightedRandomEnemy({2, 0, 3}, 2), 2);
}

TEST_F(EnemyWaveTest, TheIntervalShrinksToTheFirstWavesMinimumAndStaysThere) {
    struct Case {
        float interval, minimum;
    };
    // 2.35 -> 1.2 in fifths does not land on the minimum in floats.
    for (const Case c : {Case{6.0f, 1.0f}, Case{2.35f, 1.2f}, Case{1.3f, 0.1f}}) {
        SCOPED_TRACE(c.interval);
        std::vector<float> intervals;
        EnemyBase* basePtr = nullptr;
        // The handler reads the base through a pointer captured by reference, as the base does not
        // exist yet. The pointer has to be set before the fight starts.
        const auto token = WaveData::OnWaveStarted.Subscribe([&](std::int32_t) { intervals.push_back(basePtr->delayInit); });
        // Two waves of one unit each, the second with intervals of its own
        // that play no part; the list repeats.
        EnemyBase& base = makeBase({Wave({{"zombie-walker", 1}}, 1, false, c.interval, c.minimum),
                                    Wave({{"zombie-walker", 1}}, 1, false, 0.2f, 0.1f)},
                                   0.1f);
        basePtr = &base;
        start(base);
        runSeconds(40.0f);
        // Five steps lead down to the minimum at index 5, so eight waves show the floor holding
        // for at least three.
        ASSERT_GE(intervals.size(), 8u);
        // For 6 s and a minimum of 1 s the step is 1 s: 6, 5, 4, 3, 2, 1, and then 1 for every
        // later wave.
        const float step = (c.interval - c.minimum) / 5.0f;
        for (std::size_t i = 0; i < intervals.size(); ++i) {
            // Checked without tolerance, unlike the next line: rounding must not carry the
            // interval even slightly below the minimum.
            EXPECT_GE(intervals[i], c.minimum) << i;
            EXPECT_NEAR(intervals[i], std::max(c.minimum, c.interval - step * static_cast<float>(i)), 1e-4f) << i;
        }
        // The event is static and the handler refers to locals of this loop pass, so it must go
        // before the pass ends.
        WaveData::OnWaveStarted.Unsubscribe(token);
        base.StopSpawning();
        base.KillAll(false);
        runSeconds(2.0f);
    }
}

TEST_F(EnemyWaveTest, WhileTheTutorialShowsTheBaseItsWavesRunOnceElseTheyRepeat) {
    herotest::TestTutorial& tutorial = eng->createObject("Tutorial").addComponent<herotest::TestTutorial>();
    for (const bool showing : {true, false}) {
        SCOPED_TRACE(showing ? "tutorial step 4" : "tutorial finished");
        tutorial.step = 4;
        // Only this flag differs between the two rows; the step stays at 4 in both.
        tutorial.finished = !showing;
        spawned.clear();
        // A pass has two units, so exactly 2 means that the wave ran once, and more than 4 means
        // that a third pass has begun.
        EnemyBase& base = makeBase({Wave({{"zombie-walker", 2}}, 2, false)}, 0.5f);
        start(base);
        runSeconds(12.0f);
        if (showing) {
            EXPECT_EQ(spawned.size(), 2u);
            // Read this flag with care: here it is true after the loop has ended, not while waves
            // repeat.
            EXPECT_TRUE(base.isRepeating) << "the loop has ended";
        } else {
            EXPECT_GT(spawned.size(), 4u);
        }
        base.StopSpawning();
        base.KillAll(false);
        eng->destroy(base.gameObject());
        runSeconds(2.0f);
    }
}

TEST_F(EnemyWaveTest, ADestroyedBaseStopsSpawningReleasesItsBossAndPutsItsBarAway) {
    engine::GameObject& lens = eng->createObject("MainCamera");
    lens.addComponent<engine::CameraComponent>();
    CameraFollow& camera = lens.addComponent<CameraFollow>();
    // The first unit comes at 0 s, the boss at 1 s, and the next unit would follow 4 s later at 5
    // s. That is why 3 s into the fight exactly two have spawned.
    EnemyBase& base = makeBase({Wave({{"zombie-walker", 6}}, 1, true)}, 30.0f);
    engine::GameObject& barObject = eng->createObject("HealthBar", &base.gameObject());
    site->healthBar = &barObject.addComponent<engine::WorldHealthBar>();
    site->healthBar->shown = false;
    eng->step();
    start(base);
    runSeconds(3.0f);  // the boss came after the first unit and holds the camera
    ASSERT_EQ(spawned.size(), 2u);
    ASSERT_NE(base.bossInFocus.get(), nullptr);
    EXPECT_TRUE(camera.isPermanentFocus);
    // While the boss is in focus, the camera's PlayerTransform yields the boss and not the hero.
    EXPECT_EQ(camera.PlayerTransform(), base.bossInFocus.get());
    site->TakeDamage(1.0f);
    EXPECT_TRUE(site->healthBar->shown);
    // TakeDamage answers false for the hit that destroys the base and true for a hit on a base
    // already down, the same contract the units follow.
    EXPECT_FALSE(site->TakeDamage(1e6f));
    EXPECT_EQ(base.bossInFocus.get(), nullptr) << "the camera is let go at once";
    EXPECT_FALSE(camera.isPermanentFocus);
    EXPECT_FALSE(site->healthBar->shown);
    EXPECT_EQ(site->uiHealthObject.get(), nullptr);
    EXPECT_TRUE(site->TakeDamage(0.0f));
    EXPECT_FALSE(site->healthBar->shown) << "a late hit of 0 shows no bar";
    EXPECT_FALSE(base.isWaveRunning);
    // Carries the clock from 3 s to 9 s, past the 5 s mark at which the next unit was due.
    runSeconds(6.0f);
    EXPECT_EQ(spawned.size(), 2u) << "nothing spawns from a destroyed base";
    base.ActivateSpawnRoutine();
    runSeconds(3.0f);
    EXPECT_EQ(spawned.size(), 2u) << "nor when asked again";
    // Reset with its zone: whole, its bar in use again.
    site->ResetEnemyBase();
    // Destruction emptied this handle, so the reset has to link it to the bar again, or later hits
    // would have no bar to show.
    EXPECT_EQ(site->uiHealthObject.get(), site->healthBar.get());
    EXPECT_FLOAT_EQ(site->CurrentHealth(), site->MaxHealth());
}

// Spawning holds while the fight is stopped, whatever order the hero's
// death and respawn and the payload's fall and revive come in, and picks
// up where it was: the wave loses no unit.
TEST_F(EnemyWaveTest, SpawningPausesThroughDeathsFallsRespawnsAndRevivesWithNoUnitLost) {
    enum Act { HeroDies, HeroRespawns, PayloadFalls, PayloadRevived };
    struct Step {
        // Seconds since the fight started, not since the previous step, so steps must be listed in
        // rising order.
        float at;
        Act act;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // The payload's fall stops the fight once its lost screen shows (1 s of dissolve).
    const std::vector<Case> cases = {
        {"the hero dies and comes back", {{2.5f, HeroDies}, {6.5f, HeroRespawns}}},
        {"the payload falls and is revived", {{1.5f, PayloadFalls}, {6.5f, PayloadRevived}}},
        {"hero down, payload down, hero back first", {{2.5f, HeroDies}, {3.0f, PayloadFalls}, {5.0f, HeroRespawns}, {6.5f, PayloadRevived}}},
        {"payload down, hero down, payload back first", {{1.5f, PayloadFalls}, {3.0f, HeroDies}, {5.0f, PayloadRevived}, {6.5f, HeroRespawns}}},
    };
    spawnHero({-20.0f, 0.0f, 0.0f});
    // One hero and one payload serve all the cases, so every case has to end with both of them
    // back.
    PlayerBase& payload =
        *eng->instantiate(engine::templates().templateObject("Payload"), glm::vec3(20.0f, 0.0f, 0.0f), glm::quat(1, 0, 0, 0))
             .getComponent<PlayerBase>();
    eng->step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spawned.clear();
        EnemyBase& base = makeBase({Wave({{"zombie-walker", 6}}, 6, false)}, 30.0f);
        start(base);
        for (const Step& step : c.steps) {
            // Runs only the time still missing. For steps at 2.5 and 6.5 s that is 2.5 s and then
            // 4 s, so waits do not add up.
            runSeconds(step.at - static_cast<float>(eng->time().time() - startedAt));
            switch (step.act) {
            case HeroDies: health()->TakeDamage(1e6f); break;
            // Coming back takes both calls: the first restores the health, the second reports the
            // respawn.
            case HeroRespawns:
                player()->ResetHealth();
                player()->OnRespawned();
                break;
            case PayloadFalls: payload.TakeDamage(1e6f); break;
            case PayloadRevived: payload.Revive(); break;
            }
        }
        runSeconds(4.0f);
        // In every case the fight stops after the unit at 2 s and before the one at 3 s. A payload
        // falling at 1.5 s stops it only at 2.5 s. The last of the two returns at 6.5 s, when the
        // waiting unit comes at once and the 1 s rhythm goes on.
        const std::vector<float> expected = {0.0f, 1.0f, 2.0f, 6.5f, 7.5f, 8.5f};
        ASSERT_EQ(spawned.size(), expected.size());
        for (std::size_t i = 0; i < spawned.size(); ++i) EXPECT_NEAR(spawned[i].at, expected[i], 0.05f) << i;
        // Confirms that no stop is left over, which would hold back the spawns of the next case.
        EXPECT_FALSE(LevelLoss::IsFightStopped());
        base.StopSpawning();
        base.KillAll(false);
        eng->destroy(base.gameObject());
        runSeconds(2.0f);
    }
}

TEST_F(EnemyWaveTest, TheWaveManagerStartsStopsAndLetsGoOfItsInstance) {
    engine::GameObject& m = eng->createObject("WaveManager");
    WaveManager& manager = m.addComponent<WaveManager>();
    ASSERT_EQ(WaveManager::instance.get(), &manager);
    engine::GameObject& second = eng->createObject("WaveManager2");
    second.addComponent<WaveManager>();
    eng->step();
    // The first manager keeps the instance; the later one must neither replace nor clear it.
    EXPECT_EQ(WaveManager::instance.get(), &manager) << "a second manager removes itself";

    EnemyBase& base = makeBase({Wave({{"zombie-walker", 3}}, 1, false)}, 30.0f);
    engine::GameObject& idle = eng->createObject("RemovedBase");
    EnemyBase& removed = idle.addComponent<EnemyBase>();
    removed.SetWaves({Wave({{"zombie-walker", 3}}, 1, false)});
    idle.setActive(false);  // a base of a won area, removed
    int completed = 0;
    WaveManager::AllWaveCompleted.add([&] { ++completed; });
    std::vector<std::int32_t> deathCounts;
    WaveManager::EnemyDeathAction.add([&](std::int32_t n) { deathCounts.push_back(n); });
    // The manager starts the fight here instead of start(), so the reference time is set by hand.
    startedAt = eng->time().time();
    manager.StartWave();
    // Long enough for the units at 0 and 1 s, and short of the third at 2 s.
    runSeconds(1.5f);
    EXPECT_EQ(spawned.size(), 2u) << "only the standing base fights";
    EXPECT_FALSE(removed.isWaveRunning);
    manager.StopWave();
    runSeconds(2.0f);
    EXPECT_EQ(completed, 1);
    // The action receives a running count, 1 and then 2, not the number of units still alive.
    EXPECT_EQ(deathCounts, (std::vector<std::int32_t>{1, 2})) << "the left-over units die";
    EXPECT_EQ(spawned.size(), 2u);
    manager.StopWave();
    EXPECT_EQ(completed, 1) << "no units left: nothing to announce";
    (void)base;

    // The instance handle must read as empty once the manager's object is gone, rather than keep
    // pointing at it.
    eng->destroy(m);
    eng->step();
    EXPECT_EQ(WaveManager::instance.get(), nullptr);
}

}  // namespace
