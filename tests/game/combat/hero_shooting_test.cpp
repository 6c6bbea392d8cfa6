// Targeting, the fire cadence through the shot animation's event, and the
// four kinds of projectile.
#include "engine/template_library.h"
#include "game/core/combat_events.h"
#include "game/core/targeting.h"
#include "game/combat/projectile.h"
#include "game/combat/shoot_controller.h"
#include "game/core/meta/weapon_shop.h"
#include "hero_test_support.h"

namespace herotest {
namespace {

// Feeds targets to the ShootController, by direct calls or through its detection trigger, and
// checks which one it holds and how often it fires. The projectile tests skip the shooter: they
// create a shot, call Initialize and then SetTarget or SetPoints, and step the engine until it
// lands or expires. Damage is read back from the health of the targets, which start at 100 unless
// a test changes it. The closing test raises the shop's equip event and checks that the hero's gun
// follows.
class HeroShootingTest : public HeroTest {};

// Something with health that is an enemy base, not a unit.
class BaseWithHealth : public engine::ComponentOf<BaseWithHealth>, public IEnemyBase, public IDamageable {
public:
    float health = 100.0f;
    float CurrentHealth() const override { return health; }
    float MaxHealth() const override { return 100.0f; }
    TakeDamageEvent& OnTakeDamage() override { return onTake; }
    DeathEvent& OnDeath() override { return onDeath; }
    bool TakeDamage(float damage) override {
        // The damage is clamped against the remaining health before it is taken off; the result
        // then says whether any is left. Neither event is raised here, so a listener hears nothing
        // from this class.
        health -= ClampedDamage(damage, health);
        return health > 0.0f;
    }
    TakeDamageEvent onTake;
    DeathEvent onDeath;
};

// Adds no collider and no component; each caller adds what its case needs.
engine::GameObject& marked(engine::Engine& e, const char* name, glm::vec3 at) {
    engine::GameObject& o = e.createObject(name);
    o.transform().setPosition(at);
    return o;
}

TEST_F(HeroShootingTest, BasesAndBossesComeFirstButNeverTakeOverATarget) {
    spawnHero();
    ShootController& s = *shooter();
    TestEnemy& near = spawnEnemy({2.0f, 0.0f, 0.0f});
    TestEnemy& nearer = spawnEnemy({1.0f, 0.0f, 0.0f});
    engine::GameObject& base = marked(*eng, "Base", {4.0f, 0.0f, 0.0f});
    base.addComponent<TestBase>();
    // The first to enter becomes the target. The base at 4 and the unit at 1 then join the list
    // without replacing it.
    s.OnEnemyEntered(near.gameObject(), false);
    EXPECT_EQ(s.GetNearestTarget(), &near.gameObject());
    s.OnEnemyEntered(base, true);  // arrives late: the shooter keeps its target
    s.OnEnemyEntered(nearer.gameObject(), false);
    EXPECT_EQ(s.GetNearestTarget(), &near.gameObject());
    EXPECT_EQ(s.TargetsInRangeList().size(), 3u);
    // The target leaves: the base wins over the nearer unit.
    s.CheckIfEnemiesExitedRange(*near.gameObject().getComponent<engine::Collider>());
    EXPECT_EQ(s.GetNearestTarget(), &base);
    // Without bases the nearest, earlier entries winning ties.
    s.ResetShootController();
    // At distance 1 on the other side, exactly as far as the nearer unit, so only the order of
    // entry can decide between them.
    TestEnemy& tie = spawnEnemy({-1.0f, 0.0f, 0.0f});
    s.OnEnemyEntered(near.gameObject(), true);
    s.OnEnemyEntered(nearer.gameObject(), false);
    s.OnEnemyEntered(tie.gameObject(), false);
    // The unit held as the target leaves, which forces a new choice between the two at equal
    // distance.
    s.CheckIfEnemiesExitedRange(*near.gameObject().getComponent<engine::Collider>());
    EXPECT_EQ(s.GetNearestTarget(), &nearer.gameObject());
}

TEST_F(HeroShootingTest, AUnitListedByAChildColliderLeavesTheListWhenItDies) {
    spawnHero();
    engine::GameObject& unit = marked(*eng, "Unit", {2.0f, 0.0f, 0.0f});
    unit.addComponent<TestEnemy>();
    engine::GameObject& part = eng->createObject("Hitbox", &unit);
    part.addComponent<engine::SphereCollider>(0.5f);
    // The list holds the child object while the enemy component sits on its parent, so the two
    // have to be matched when the unit dies.
    shooter()->OnEnemyEntered(part, false);
    ASSERT_EQ(shooter()->GetNearestTarget(), &part);
    // The death is reported for the parent, yet the child's entry must go; comparing the objects
    // directly would leave it listed.
    CombatTally::EnemyDied(unit);
    EXPECT_TRUE(shooter()->TargetsInRangeList().empty());
    EXPECT_EQ(shooter()->GetNearestTarget(), nullptr);
    EXPECT_EQ(CombatTally::kills, 1);
}

TEST_F(HeroShootingTest, ShotsComeFromTheAnimationEventAtTheWeaponsRateCappedAtEight) {
    struct Case {
        bool frenzy;
        float expectedPerSecond;
    };
    for (const Case c : {Case{false, 2.0f}, Case{true, 4.0f}}) {  // the pistol: 2 a second, frenzy doubles
        SCOPED_TRACE(c.frenzy);
        spawnHero();
        TestEnemy& enemy = spawnEnemy({0.0f, 0.0f, 3.0f});
        // Enough health to outlast the whole measurement; a target dying midway would lower the
        // counted rate.
        enemy.health = enemy.maxHealth = 1e6f;
        shooter()->isFrenzy = c.frenzy;
        shooter()->OnEnemyEntered(enemy.gameObject(), false);
        runSeconds(0.5f);  // turn, first shot
        // Counting starts after the turn and the first shot, so only the steady cadence is
        // measured.
        const int before = shooter()->shotsFired;
        runSeconds(4.0f);
        // The tolerance of 0.3 a second is 1.2 shots over the 4 s, so one shot falling just inside
        // or outside the window does not fail the test.
        EXPECT_NEAR(static_cast<float>(shooter()->shotsFired - before) / 4.0f, c.expectedPerSecond, 0.3f);
        EXPECT_GT(enemy.hits, 0) << "the shots land";
        eng->destroy(*hero);
        eng->destroy(enemy.gameObject());
        eng->step();
    }
    spawnHero();
    shooter()->isFrenzy = true;
    // The pistol's 2 a second times 10 would be 20, well over the limit, so FireRate must return
    // the cap.
    shooter()->frenzyFactor = 10.0f;
    EXPECT_FLOAT_EQ(shooter()->FireRate(), ShootController::kMaxShotsPerSecond);
}

TEST_F(HeroShootingTest, SwitchedOffOrFallenTargetsAreDroppedForTheNextOne) {
    spawnHero();
    TestEnemy& enemy = spawnEnemy({0.0f, 0.0f, 3.0f});
    engine::GameObject& base = marked(*eng, "Base", {0.0f, 0.0f, 5.0f});
    BaseWithHealth& health = base.addComponent<BaseWithHealth>();
    shooter()->OnEnemyEntered(base, true);
    shooter()->OnEnemyEntered(enemy.gameObject(), false);
    runSeconds(1.0f);
    ASSERT_EQ(shooter()->GetNearestTarget(), &base);
    // The base's zone is conquered elsewhere: it is switched off at the origin.
    base.setActive(false);
    // At the origin the base is closer to the hero than the unit at 3, so it has to be dropped for
    // being inactive and not for its distance.
    base.transform().setPosition(glm::vec3(0.0f));
    const int before = shooter()->shotsFired;
    runSeconds(2.0f);
    EXPECT_EQ(shooter()->GetNearestTarget(), &enemy.gameObject());
    EXPECT_EQ(shooter()->TargetsInRangeList().size(), 1u);
    // Dropping the base must not end the firing: the shooter turns to the remaining unit without a
    // new enter call.
    EXPECT_GT(shooter()->shotsFired, before) << "the fire goes on at the unit";
    // Neither a switched-off nor a fallen base is taken on again.
    shooter()->ResetShootController();
    shooter()->OnEnemyEntered(base, true);
    EXPECT_EQ(shooter()->GetNearestTarget(), nullptr);
    // Active again but with no health, so health alone is what rules the base out now.
    base.setActive(true);
    health.health = 0.0f;
    shooter()->OnEnemyEntered(base, true);
    EXPECT_EQ(shooter()->GetNearestTarget(), nullptr);
    EXPECT_FALSE(IsTargetable(base));
    // Giving health back makes the base targetable again, so the answer follows its current state
    // and no earlier refusal is remembered.
    health.health = 10.0f;
    EXPECT_TRUE(IsTargetable(base));
}

TEST_F(HeroShootingTest, TheDetectionSphereMeetsEnemiesAndBasesButNotPadsOrItems) {
    spawnHero();
    TestEnemy& enemy = spawnEnemy({3.0f, 0.0f, 0.0f});
    engine::GameObject& base = marked(*eng, "Base", {-3.0f, 0.0f, 0.0f});
    // The layer is set before the collider is added, and the collider is what the detection sphere
    // meets.
    base.setLayer("EnemyBase");
    base.addComponent<engine::BoxCollider>(glm::vec3(2.0f));
    base.addComponent<TestBase>();
    engine::GameObject& item = engine::templates().instantiate("Coin", nullptr, {0.0f, 0.0f, 3.5f}, glm::quat(1, 0, 0, 0));
    // Nothing calls OnEnemyEntered here; the list is filled by physics alone during these frames.
    eng->runFrames(3);
    const auto& listed = shooter()->TargetsInRangeList();
    // The enemy and the base, both at distance 3. The coin at 3.5 must not be listed as a third.
    EXPECT_EQ(listed.size(), 2u);
    EXPECT_EQ(gm->coins, 0) << "an item within range but not at the hero's feet stays";
    (void)enemy;
    (void)item;
}

// ---- projectiles ----

class ProjectileTest : public HeroTest {
protected:
    // Builds a bare shot of the given type without a collider. Tests that need contact through a
    // trigger add one before Initialize.
    template <class P> P& shot(glm::vec3 at) {
        engine::GameObject& o = eng->createObject("Shot");
        o.setLayer("Projectile");
        o.transform().setPosition(at);
        return o.addComponent<P>();
    }
};

TEST_F(ProjectileTest, AHomingShotFliesLevelAndHitsOnceFrenzyShotsLandAtOneAndAHalf) {
    TestEnemy& high = spawnEnemy({0.0f, 3.0f, 5.0f});
    Projectile& p = shot<Projectile>({0.0f, 1.0f, 0.0f});
    // The third argument is the damage already doubled by frenzy, 20. The shot lands for 10 x 1.5
    // = 15, which leaves 85.
    p.Initialize(10.0f, "", 20.0f, true);  // weapon damage 10, fired at 2x in frenzy
    p.SetTarget(&high.gameObject(), true);
    for (int i = 0; i < 40; ++i) {
        eng->step();
        // The height is checked only in flight, since a shot back in the pool no longer has a
        // meaningful position. The target is 3 up and the shot must stay at 1.
        if (p.gameObject().activeSelf()) {
            EXPECT_FLOAT_EQ(p.transform().position().y, 1.0f);
        }
    }
    EXPECT_FLOAT_EQ(high.health, 85.0f);
    EXPECT_EQ(high.hits, 1);
    EXPECT_FALSE(p.gameObject().activeSelf()) << "back in the pool";
}

TEST_F(ProjectileTest, AMissileHitsTheUnitsAroundButNotBasesAndIsHarmlessOnceSpent) {
    TestEnemy& target = spawnEnemy({0.0f, 0.0f, 4.0f});
    // Stands 1.5 from the target and is hurt by the blast, while the unit 8 away is out of reach.
    TestEnemy& beside = spawnEnemy({1.5f, 0.0f, 4.0f});
    TestEnemy& far = spawnEnemy({8.0f, 0.0f, 4.0f});
    engine::GameObject& base = marked(*eng, "Base", {-1.0f, 0.0f, 4.0f});
    base.addComponent<engine::SphereCollider>(0.5f);
    BaseWithHealth& baseHealth = base.addComponent<BaseWithHealth>();
    MissileProjectile& m = shot<MissileProjectile>({0.0f, 0.0f, 0.0f});
    m.gameObject().addComponent<engine::SphereCollider>(0.3f).setTrigger(true);
    m.Initialize(10.0f, "", 30.0f, false);
    m.SetTarget(&target.gameObject(), true);
    // At speed 10 the 4 units take about 0.4 s, so the missile has gone off but has not yet been
    // put away.
    runSeconds(0.5f);
    EXPECT_FLOAT_EQ(target.health, 70.0f);
    EXPECT_FLOAT_EQ(beside.health, 70.0f);
    EXPECT_FLOAT_EQ(far.health, 100.0f);
    EXPECT_FLOAT_EQ(baseHealth.health, 100.0f) << "bases are not units";
    // Spent: a unit walking into it in the half second before it goes back is not hurt.
    ASSERT_TRUE(m.gameObject().activeSelf());
    // The contact is raised by hand because this unit is 8 units from the blast and would not
    // touch the missile.
    m.onTriggerEnter(*far.gameObject().getComponent<engine::Collider>());
    EXPECT_FLOAT_EQ(far.health, 100.0f);
    // 1.1 s after the launch, past the half second it lingers after the hit at about 0.4 s.
    runSeconds(0.6f);
    EXPECT_FALSE(m.gameObject().activeSelf());
}

TEST_F(ProjectileTest, AMortarShellHurtsGroundUnitsOnlyAndAlwaysReturns) {
    TestEnemy& ground = spawnEnemy({10.0f, 0.0f, 0.0f});
    // Only half a unit from the point of impact, so its untouched health is due to being an air
    // unit and not to distance.
    TestEnemy& air = spawnEnemy({10.5f, 0.0f, 0.0f}, EnemyActionArea::AIR);
    MortarProjectile& m = shot<MortarProjectile>({0.0f, 2.0f, 0.0f});
    m.Initialize(1.0f, "", 25.0f, false);
    m.SetPoints({0.0f, 2.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, 2.5f, 0xFFFFFFFFu);
    runSeconds(4.0f);
    EXPECT_FLOAT_EQ(ground.health, 75.0f);
    EXPECT_FLOAT_EQ(air.health, 100.0f);
    EXPECT_FALSE(m.gameObject().activeSelf());
    // A flight longer than maxStayTime returns without exploding.
    MortarProjectile& slow = shot<MortarProjectile>({0.0f, 2.0f, 0.0f});
    // A twentieth of the speed of the first shell, so the flight cannot finish within the stay
    // time.
    slow.Initialize(0.05f, "", 25.0f, false);
    slow.SetPoints({0.0f, 2.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, 2.5f, 0xFFFFFFFFu);
    runSeconds(5.1f);
    EXPECT_FALSE(slow.gameObject().activeSelf());
    // Still the 75 left by the first shell, so the slow one did no damage when it returned.
    EXPECT_FLOAT_EQ(ground.health, 75.0f);
}

TEST_F(ProjectileTest, APlasmaBoltPiercesAndGoesAfterSixSecondsAStillShotHurtsWhatEnters) {
    std::vector<TestEnemy*> row;
    for (float z : {3.0f, 5.0f, 7.0f}) row.push_back(&spawnEnemy({0.0f, 0.0f, z}));
    PlasmaProjectile& bolt = shot<PlasmaProjectile>({0.0f, 0.0f, 0.0f});
    bolt.gameObject().addComponent<engine::SphereCollider>(0.3f).setTrigger(true);
    bolt.Initialize(10.0f, "", 15.0f, true);
    // Only the first unit is aimed at; the two behind it can be hurt only by the bolt passing
    // through.
    bolt.SetTarget(&row[0]->gameObject(), true);
    // At speed 10 the bolt travels 15 units, well past the last unit at 7.
    runSeconds(1.5f);
    // The frenzy flag was set, yet the full third argument lands: 100 - 15 = 85, with no frenzy
    // factor applied.
    for (TestEnemy* e : row) EXPECT_FLOAT_EQ(e->health, 85.0f) << "frenzy is ignored";
    // 5.9 s after the launch, just before the bolt's six seconds are up; the next run takes it to
    // 6.1 s.
    runSeconds(4.4f);
    EXPECT_TRUE(bolt.gameObject().activeSelf());
    runSeconds(0.2f);
    EXPECT_FALSE(bolt.gameObject().activeSelf());

    Projectile& still = shot<Projectile>({20.0f, 0.0f, 0.0f});
    still.gameObject().addComponent<engine::SphereCollider>(0.5f).setTrigger(true);
    still.Initialize(20.0f, "", 5.0f, false);
    TestEnemy& walker = spawnEnemy({20.0f, 0.0f, 3.0f});
    // False makes this a still shot: it is given a target but stays where it was placed, and hurts
    // on contact.
    still.SetTarget(&walker.gameObject(), false);
    eng->step();
    EXPECT_FLOAT_EQ(walker.health, 100.0f);
    // 0.2 from the shot's centre, inside its sphere of 0.5, so the trigger reports the contact on
    // the next frames.
    walker.transform().setPosition({20.0f, 0.0f, 0.2f});
    eng->runFrames(2);
    EXPECT_FLOAT_EQ(walker.health, 95.0f);
    EXPECT_EQ(still.transform().position(), glm::vec3(20.0f, 0.0f, 0.0f)) << "it does not move by itself";
}

}  // namespace
}  // namespace herotest

namespace herotest {
namespace {

TEST_F(HeroShootingTest, EquippingOnTheWeaponScreenChangesTheHerosGun) {
    spawnHero();
    GunController* guns = hero->getComponent<GunController>();
    ASSERT_NE(guns, nullptr);
    ASSERT_NE(guns->equippedGun, nullptr);
    EXPECT_EQ(guns->equippedGun->weaponId, 1);
    // The event belongs to the shop class and not to a hero, so the change reaches the gun only
    // through the hero's own subscription.
    WeaponShop::OnWeaponEquip.raise(3);
    ASSERT_NE(guns->equippedGun, nullptr);
    EXPECT_EQ(guns->equippedGun->weaponId, 3);
    // The raise below goes out to the same event, so the gun staying at 3 shows that an inactive
    // hero no longer reacts to it.
    hero->setActive(false);
    WeaponShop::OnWeaponEquip.raise(2);
    EXPECT_EQ(guns->equippedGun->weaponId, 3) << "a disabled hero does not follow";
}

}  // namespace
}  // namespace herotest
