// The hero's health: the damage contract, toxic damage and healing on the
// game clock, an enemy's touch with its cooldown, and death and respawn.
#include "game/combat/ui_health_bar.h"
#include "game/world/enemy_base_site.h"
#include "hero_test_support.h"

namespace herotest {
namespace {

// Drives the hero's HealthManager through direct calls and a stepped clock, then reads the effects
// back from health, movement, animation and colliders. Each test spawns its hero first, since the
// accessors work on that hero. Simulated time moves only through runSeconds and step, so checks
// sit just before and just after the moment a timer is due. Instant damage runs through one hit
// table shared with an enemy base, while the other cases cover the routines that death, respawn or
// a finished wave must cut short.
class HeroHealthTest : public HeroTest {};

struct Hit {
    float request;
    float dealt;  // what OnTakeDamage reports (none when 0)
    bool result;
};

// Every IDamageable of the game keeps the same contract.
void checkContract(IDamageable& target, float startHealth, const std::vector<Hit>& hits, int expectedDeaths) {
    std::vector<float> reported;
    int deaths = 0;
    target.OnTakeDamage().add([&](float d, glm::vec3) { reported.push_back(d); });
    target.OnDeath().add([&] { ++deaths; });
    float health = startHealth;
    for (const Hit& h : hits) {
        SCOPED_TRACE(h.request);
        // Cleared for each hit so the list shows what this hit alone reported; the death count is
        // kept across the whole table.
        reported.clear();
        EXPECT_EQ(target.TakeDamage(h.request), h.result);
        // The expected health follows the dealt amount, not the request: 100, 100, 70, 0 and 0
        // over the hits used here.
        health -= h.dealt;
        EXPECT_FLOAT_EQ(target.CurrentHealth(), health);
        if (h.dealt > 0.0f) EXPECT_EQ(reported, std::vector<float>{h.dealt});
        else EXPECT_TRUE(reported.empty());
    }
    // Checked after the last hit, which lands on a dead target, so a second death event would show
    // here.
    EXPECT_EQ(deaths, expectedDeaths);
}

TEST_F(HeroHealthTest, DamageContractOfTheHeroAndOfAnEnemyBase) {
    const std::vector<Hit> hits = {
        {-5.0f, 0.0f, true}, {0.0f, 0.0f, true}, {30.0f, 30.0f, true},
        {500.0f, 70.0f, false},  // clamped to what is left; this hit kills
        {10.0f, 0.0f, true},     // a hit on the dead does nothing
    };
    spawnHero();
    // The table's clamped hit of 70 holds only if 100 is the full health, so a changed maximum
    // stops the test here.
    ASSERT_FLOAT_EQ(health()->MaxHealth(), 100.0f);
    checkContract(*health(), 100.0f, hits, 1);
    EXPECT_TRUE(health()->IsDead());

    engine::GameObject& siteObject = eng->createObject("Base");
    EnemyBaseSite& site = siteObject.addComponent<EnemyBaseSite>();
    checkContract(site, 100.0f, hits, 1);
    EXPECT_TRUE(site.IsDestroyed());
}

TEST_F(HeroHealthTest, ToxicTicksAndHealingOnTheGameClock) {
    spawnHero();
    HealthManager& h = *health();
    h.TakeDamageOverTime();
    runSeconds(2.95f);
    EXPECT_FLOAT_EQ(h.CurrentHealth(), 100.0f) << "the first tick comes 3 s in";
    // 3.05 s in: one tick of 7 has landed.
    runSeconds(0.1f);
    EXPECT_FLOAT_EQ(h.CurrentHealth(), 93.0f);
    // 4.55 s in: the second tick came at 4.5 s, so 14 is gone.
    runSeconds(1.5f);
    EXPECT_FLOAT_EQ(h.CurrentHealth(), 86.0f);
    // 100 health lasts 3 + 14 x 1.5 = 24 s of toxic air: the 15th tick kills.
    runSeconds(24.0f - 4.55f - 0.1f);
    EXPECT_FALSE(h.IsDead());
    // At 23.9 s fourteen ticks have taken 98. The fifteenth, due at 24 s, needs only the last 2
    // health.
    runSeconds(0.2f);
    EXPECT_TRUE(h.IsDead());

    h.ResetState();
    ASSERT_FLOAT_EQ(h.CurrentHealth(), 100.0f);
    h.TakeDamage(40.0f);
    h.StartHealing(true);
    // Delay and step are read from the component, so retuning them does not break the checks; the
    // half second between two steps is fixed in the test.
    const float delay = h.healDelay;
    const float step = h.healAmount;
    runSeconds(delay - 0.05f);
    EXPECT_FLOAT_EQ(h.CurrentHealth(), 60.0f) << "nothing before the heal delay";
    runSeconds(0.1f);
    EXPECT_FLOAT_EQ(h.CurrentHealth(), 60.0f + step);
    runSeconds(0.5f);
    EXPECT_FLOAT_EQ(h.CurrentHealth(), 60.0f + 2.0f * step);
    // Runs long past the point where health is full, so a step beyond 100 would show.
    runSeconds(60.0f);
    EXPECT_FLOAT_EQ(h.CurrentHealth(), 100.0f) << "healing stops at full health";
}

TEST_F(HeroHealthTest, TouchesHurtBothWaysAtMostEveryTwoSeconds) {
    spawnHero();
    TestEnemy& enemy = spawnEnemy({1.0f, 0.0f, 0.0f});
    engine::GameObject& bossObject = eng->createObject("Boss");
    TestEnemy& boss = bossObject.addComponent<TestEnemy>();
    bossObject.addComponent<TestBoss>();
    HealthManager& h = *health();
    player()->SetSafetyFlag(false);  // in toxic air: no healing between the touches

    h.OnEnemyTouch(enemy.gameObject());
    // A touch that ignored the cooldown would leave the hero at 90 and the enemy at 60.
    h.OnEnemyTouch(enemy.gameObject());  // within the cooldown
    EXPECT_FLOAT_EQ(h.CurrentHealth(), 95.0f);
    EXPECT_FLOAT_EQ(enemy.health, 80.0f);
    EXPECT_TRUE(movement()->StopMoving()) << "knocked back";
    // Long enough for the knock-back to end, yet 0.1 s short of the cooldown, so the next touch
    // still does nothing.
    runSeconds(1.9f);
    EXPECT_FALSE(movement()->StopMoving());
    h.OnEnemyTouch(enemy.gameObject());
    EXPECT_FLOAT_EQ(h.CurrentHealth(), 95.0f);
    runSeconds(0.2f);
    // 2.1 s after the first touch the hero can be hurt again: 95 - 5 = 90.
    h.OnEnemyTouch(bossObject);
    EXPECT_FLOAT_EQ(h.CurrentHealth(), 90.0f);
    EXPECT_FLOAT_EQ(boss.health, 100.0f) << "a boss takes no touch damage";
}

TEST_F(HeroHealthTest, ATouchInTheForceFieldCostsThreeSecondsOfFieldAndNoHealth) {
    spawnHero();
    player()->ShowForceField();
    runSeconds(0.4f);
    ASSERT_TRUE(player()->IsForceFieldActive());
    // Read right before the touch with no step in between, so the field's own countdown does not
    // enter the difference.
    const float before = player()->CurrentForceFieldTime();
    health()->OnEnemyTouch(spawnEnemy({1.0f, 0.0f, 0.0f}).gameObject());
    EXPECT_FLOAT_EQ(health()->CurrentHealth(), 100.0f);
    EXPECT_NEAR(player()->CurrentForceFieldTime(), before - 3.0f, 1e-4f);
}

TEST_F(HeroHealthTest, TheDeadAreNotHealedHurtNorKnockedAndRespawnRestoresWhatDeathTookAway) {
    spawnHero();
    HealthManager& h = *health();
    // Leaves 3 health, less than the 5 a touch costs, so the touch below kills.
    h.TakeDamage(97.0f);
    player()->SetSafetyFlag(true);
    // The touch that kills: no healing starts on the corpse, and the knock-back
    // it began does not unlock the corpse's movement when it would end.
    h.OnEnemyTouch(spawnEnemy({1.0f, 0.0f, 0.0f}).gameObject());
    ASSERT_TRUE(h.IsDead());
    runSeconds(5.0f);
    EXPECT_FLOAT_EQ(h.CurrentHealth(), 0.0f);
    EXPECT_TRUE(movement()->StopMoving());
    EXPECT_EQ(animation()->GetPlayerState(), PlayerState::death);
    // A target appearing does not stand the corpse up.
    shooter()->OnEnemyEntered(spawnEnemy({2.0f, 0.0f, 0.0f}).gameObject(), true);
    EXPECT_EQ(animation()->GetPlayerState(), PlayerState::death);

    // Collected once and checked both dead and respawned, so the same colliders are compared,
    // including those on child objects.
    std::vector<engine::Collider*> colliders;
    hero->getComponentsInChildren<engine::Collider>(colliders);
    for (engine::Collider* c : colliders) EXPECT_FALSE(c->enabled());

    h.ResetState();
    EXPECT_FALSE(h.IsDead());
    EXPECT_FLOAT_EQ(h.CurrentHealth(), 100.0f);
    EXPECT_TRUE(h.canDoCollisionDamage);
    EXPECT_FALSE(movement()->StopMoving());
    EXPECT_EQ(animation()->GetPlayerState(), PlayerState::idle);
    for (engine::Collider* c : colliders) EXPECT_TRUE(c->enabled()) << c->gameObject().name();
}

TEST_F(HeroHealthTest, RespawnSwitchesOnOnlyWhatDeathSwitchedOff) {
    spawnHero();
    engine::Collider* range = shooter()->detectionCollider.get();
    ASSERT_TRUE(range);
    range->setEnabled(false);  // off before the death, for its own reasons
    health()->TakeDamage(1000.0f);
    health()->ResetState();
    // Turning on every collider at respawn would fail here, while the capsule below shows that the
    // ones death disabled do return.
    EXPECT_FALSE(range->enabled());
    EXPECT_TRUE(hero->getComponent<engine::CapsuleCollider>()->enabled());
}

TEST_F(HeroHealthTest, StoppingEveryRoutineMidKnockBackLeavesTheHeroFreeToMove) {
    spawnHero();
    health()->OnEnemyTouch(spawnEnemy({-1.0f, 0.0f, -1.0f}).gameObject());
    eng->step();
    ASSERT_TRUE(movement()->StopMoving());
    ASSERT_FALSE(health()->canDoCollisionDamage);
    health()->OnAllWavesCompleted();
    // No step runs after the call, so the call itself must release the lock and the cooldown
    // rather than leave it to a later frame.
    EXPECT_FALSE(movement()->StopMoving());
    EXPECT_TRUE(health()->canDoCollisionDamage);
    stick->stick.setDirectInput({0.0f, 1.0f});
    const glm::vec3 at = hero->transform().position();
    runSeconds(0.5f);
    // At 3 units a second half a second covers about 1.5 units, so 1 leaves room for the start.
    EXPECT_GT(glm::length(hero->transform().position() - at), 1.0f);
}

TEST_F(HeroHealthTest, APopupOpeningSoonAfterAnotherClosedKeepsTheBarsHidden) {
    spawnHero();
    HealthManager& h = *health();
    h.OnPopupEnabled();
    EXPECT_FALSE(UIHealthBar::canvasShown);
    h.OnPopupDisabled();
    runSeconds(0.1f);
    EXPECT_FALSE(UIHealthBar::canvasShown) << "shown only 0.25 s after the close";
    h.OnPopupEnabled();  // the next popup opens before that
    // Runs past the moment, 0.25 s after the first close, at which the bars would have come back,
    // so a delayed show left pending would be caught.
    runSeconds(0.5f);
    EXPECT_FALSE(UIHealthBar::canvasShown);
    h.OnPopupDisabled();
    runSeconds(0.3f);
    EXPECT_TRUE(UIHealthBar::canvasShown);
}

}  // namespace
}  // namespace herotest
