// Guards from their templates beside the real hero: the ring round a base
// and its return only while the base stands, detection at the radius and no
// further, hits only within the attack range, the force field paying for a
// hit, and the draws that must end and take their bounds in either order.
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "game/combat/combat_pool.h"
#include "game/combat/hero_test_support.h"
#include "game/enemies/guard.h"
#include "game/enemies/guard_ring.h"
#include "game/world/enemy_base_site.h"

namespace {

using herotest::HeroTest;

constexpr glm::vec3 kBaseAt{0.0f, 0.0f, 30.0f};

class GuardTest : public HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        BaseEnemy::OnEnemyDeath.add([this](BaseEnemy& u) {
            if (dynamic_cast<Guard*>(&u)) ++guardDeaths;
        });
    }
    // A base of world 1's third zone (two melee guards) with its ring.
    GuardRing& makeBase() {
        engine::GameObject& o = eng->createObject("Base");
        o.transform().setPosition(kBaseAt);
        site = &o.addComponent<EnemyBaseSite>();
        site->enemyBaseSetup.id = "w1a3-base1";
        GuardRing& ring = o.addComponent<GuardRing>();
        ring.radius = 4.5f;
        ring.distanceBetweenGuards = 40.0f;
        ring.newGuardSpawnDelay = 5.0f;
        eng->step();
        return ring;
    }
    std::vector<Guard*> liveGuards() const {
        std::vector<Guard*> all;
        eng->findAllActive<Guard>(all);
        std::erase_if(all, [](Guard* g) { return g->IsDying(); });
        return all;
    }
    // A guard standing on its post at `at`, the hero standing still.
    Guard& placeGuard(const std::string& templateId, glm::vec3 at) {
        engine::GameObject* o = combat_pool::Take(templateId);
        EXPECT_NE(o, nullptr) << templateId;
        o->transform().setPosition(at);
        Guard* guard = o->getComponent<Guard>();
        guard->GuardSetup(at);
        return *guard;
    }
    int guardDeaths = 0;
    EnemyBaseSite* site = nullptr;
};

TEST_F(GuardTest, TheRingStandsRoundItsBaseAndComesBackOnlyWhileTheBaseStands) {
    spawnHero({0.0f, 0.0f, -30.0f});
    GuardRing& ring = makeBase();
    site->SpawnGuards();  // the area's fight start
    runSeconds(4.0f);     // out of the base, onto their posts
    std::vector<Guard*> guards = liveGuards();
    ASSERT_EQ(guards.size(), 2u) << "the zone's setup asks for two";
    std::vector<float> angles;
    for (Guard* g : guards) {
        const glm::vec3 d = g->transform().position() - kBaseAt;
        EXPECT_NEAR(std::hypot(d.x, d.z), ring.radius, 0.6f) << "on the ring, give or take the z offset";
        EXPECT_FALSE(g->isChasing) << "the hero is far away";
        angles.push_back(std::atan2(d.z, d.x));
    }
    const float apart = std::abs(std::remainder(angles[0] - angles[1], 2.0f * glm::pi<float>()));
    EXPECT_GE(glm::degrees(apart), 39.0f);

    // All fall: the ring comes back after the delay, not before.
    for (Guard* g : guards) g->Death();
    runSeconds(4.5f);
    EXPECT_TRUE(liveGuards().empty());
    EXPECT_TRUE(ring.RespawnPending());
    runSeconds(1.0f);
    ASSERT_EQ(liveGuards().size(), 2u) << "back after newGuardSpawnDelay";

    // One falls, then the base: the other dies with it, once, and nothing comes back.
    liveGuards().front()->Death();
    runSeconds(0.1f);
    guardDeaths = 0;
    EXPECT_FALSE(site->TakeDamage(1e6f));
    runSeconds(0.1f);
    EXPECT_EQ(guardDeaths, 1) << "only the standing guard dies with the base";
    runSeconds(10.0f);
    EXPECT_TRUE(liveGuards().empty());
    EXPECT_EQ(guardDeaths, 1);
    site->SpawnGuards();
    EXPECT_TRUE(liveGuards().empty()) << "a destroyed base places no ring";
}

TEST_F(GuardTest, ABaseFallingWhileItsGuardsAreDueBackStopsThem) {
    spawnHero({0.0f, 0.0f, -30.0f});
    GuardRing& ring = makeBase();
    ring.SpawnGuards(0);
    runSeconds(0.5f);
    for (Guard* g : liveGuards()) g->Death();
    runSeconds(2.0f);
    ASSERT_TRUE(ring.RespawnPending());
    site->TakeDamage(1e6f);
    runSeconds(8.0f);
    EXPECT_TRUE(liveGuards().empty());
    EXPECT_FALSE(ring.RespawnPending());
}

TEST_F(GuardTest, AGuardNoticesTheHeroWithinItsRadiusAndChasesItAnywhere) {
    struct Case {
        float distance;
        bool noticed;
    };
    for (const Case c : {Case{5.0f, true}, Case{5.01f, false}}) {
        SCOPED_TRACE(c.distance);
        spawnHero({0.0f, 0.0f, 0.0f});
        shooter()->Deactivate();
        Guard& guard = placeGuard("melee-guard", {c.distance, 0.0f, 0.0f});
        runSeconds(1.0f);
        EXPECT_EQ(guard.NoticedHero() != nullptr, c.noticed);
        EXPECT_EQ(guard.isChasing, c.noticed);
        engine::GameObject* marker = guard.exclamationUIPreab.get();
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->activeSelf(), c.noticed) << "the exclamation marker";
        if (c.noticed) {
            runSeconds(2.0f);
            EXPECT_FALSE(marker->activeSelf()) << "shown for 2.5 s";
            // The hero walks far off: the guard follows.
            hero->transform().setPosition({-30.0f, 0.0f, 0.0f});
            const float before = glm::distance(guard.transform().position(), hero->transform().position());
            runSeconds(2.0f);
            EXPECT_TRUE(guard.isChasing);
            EXPECT_LT(glm::distance(guard.transform().position(), hero->transform().position()), before - 3.0f);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(GuardTest, AGuardHitsOnlyWithinItsRangeAndTheForceFieldPaysForTheHit) {
    struct Case {
        const char* what;
        float distance;
        bool forceField;
        bool hurts;      // the hero loses health
        bool costsField;  // or force-field time
    };
    const Case cases[] = {
        {"at the attack range", 3.0f, false, true, false},
        {"just beyond it, inside the stopping distance", 3.2f, false, false, false},
        {"at the attack range, field up", 3.0f, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spawnHero({0.0f, 0.0f, 0.0f});
        shooter()->Deactivate();
        Guard& guard = placeGuard("melee-guard", {c.distance, 0.0f, 0.0f});
        // It attacks where it stands: the hero is within its stopping distance.
        guard.stoppingDistance = 3.5f;
        ASSERT_FLOAT_EQ(guard.attackRange, 3.0f);
        if (c.forceField) {
            player()->ShowForceField();
            runSeconds(0.5f);  // raised
            ASSERT_TRUE(player()->IsForceFieldActive());
            player()->currentForceFieldTime = 100.0f;
        }
        const float health = this->health()->CurrentHealth();
        const float field = player()->CurrentForceFieldTime();
        const float seconds = 6.0f;
        runSeconds(seconds);
        EXPECT_TRUE(guard.isAttacking) << "the attack loop runs either way";
        EXPECT_EQ(this->health()->CurrentHealth() < health, c.hurts);
        // A raised field also runs down with time.
        const float spent = field - player()->CurrentForceFieldTime();
        EXPECT_EQ(spent > (c.forceField ? seconds : 0.0f) + 1.0f, c.costsField) << spent;
        TearDown();
        SetUp();
    }
}

TEST_F(GuardTest, DrawsEndOnImpossibleSpacingsAndTakeTheirBoundsInEitherOrder) {
    engine::Random random(7);
    // Nine guards 40 degrees apart is all a ring holds; twenty still end.
    const std::vector<float> angles = GuardRing::DrawAngles(20, 40.0f, random);
    ASSERT_EQ(angles.size(), 20u);
    for (float a : angles) {
        EXPECT_GE(a, 0.0f);
        EXPECT_LE(a, 360.0f);
    }
    const std::vector<float> fit = GuardRing::DrawAngles(4, 40.0f, random);
    for (std::size_t i = 0; i < fit.size(); ++i)
        for (std::size_t j = i + 1; j < fit.size(); ++j) EXPECT_GE(std::abs(fit[i] - fit[j]), 40.0f);

    // By default the chase radius reads "between 3 and 2".
    spawnHero();
    engine::GameObject& o = eng->createObject("Guard");
    Guard& guard = o.addComponent<Guard>();
    ASSERT_GT(guard.stoppingDistance, guard.attackRange);
    float nearest = 1e9f, farthest = 0.0f;
    for (int i = 0; i < 500; ++i) {
        const glm::vec3 p = guard.ChasePoint({10.0f, 0.0f, 10.0f});
        const float r = glm::distance(p, glm::vec3(10.0f, 0.0f, 10.0f));
        nearest = std::min(nearest, r);
        farthest = std::max(farthest, r);
    }
    EXPECT_GE(nearest, 2.0f - 1e-4f);
    EXPECT_LE(farthest, 3.0f + 1e-4f);
    EXPECT_GT(farthest - nearest, 0.8f) << "spread over the whole span";
}

}  // namespace
