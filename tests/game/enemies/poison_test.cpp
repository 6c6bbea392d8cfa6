// Poison from a thrower's template, flown by the physics step: what a bomb
// costs each target it lands on (the hero, the hero behind its force field,
// the payload from its template), that drops hurt nothing, and that every
// bomb, drop and splash goes back to the pool.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "game/combat/combat_pool.h"
#include "game/combat/hero_test_support.h"
#include "engine/template_library.h"
#include "game/enemies/base_enemy.h"
#include "game/enemies/poison.h"
#include "game/services/object_pool.h"

namespace {

using herotest::HeroTest;

class PoisonTest : public HeroTest {
protected:
    BaseEnemy& thrower(glm::vec3 at, int bombs) {
        engine::GameObject* o = combat_pool::Take("poison-thrower");
        EXPECT_NE(o, nullptr);
        o->transform().setPosition(at);
        BaseEnemy* unit = o->getComponent<BaseEnemy>();
        unit->Setup(nullptr);
        unit->shouldMove = false;
        unit->_poisonBombCount = bombs;
        return *unit;
    }
    template <class T> int live() const {
        std::vector<T*> all;
        eng->findAllActive<T>(all);
        return static_cast<int>(all.size());
    }
};

TEST_F(PoisonTest, WhatABombCostsTheTargetItLandsOn) {
    struct Case {
        const char* what;
        bool atPayload;
        bool forceField;
        int bombs;
        float heroLoss, payloadLoss;
        bool costsField;
    };
    const Case cases[] = {
        {"the hero", false, false, 1, 10.0f, 0.0f, false},
        {"the hero, two bombs", false, false, 2, 20.0f, 0.0f, false},
        {"the hero behind its force field", false, true, 1, 0.0f, 0.0f, true},
        {"the payload, whatever the thrower hits for", true, false, 1, 0.0f, 5.0f, false},
        {"the hero, drops only", false, false, 0, 0.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spawnHero({0.0f, 0.0f, 0.0f});
        shooter()->Deactivate();
        // The payload from its own template: its hull is what a bomb meets.
        engine::GameObject& payloadObject =
            eng->instantiate(engine::templates().templateObject("Payload"), {20.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
        IDamageable* payload = payloadObject.getComponent<IDamageable>();
        ASSERT_NE(payload, nullptr);
        BaseEnemy& unit = thrower(c.atPayload ? glm::vec3(20.0f, 0.0f, 8.0f) : glm::vec3(0.0f, 0.0f, 8.0f), c.bombs);
        runSeconds(1.2f);  // dissolved in
        if (c.forceField) {
            player()->ShowForceField();
            runSeconds(0.5f);
            ASSERT_TRUE(player()->IsForceFieldActive());
        }
        const float field = player()->CurrentForceFieldTime();
        const float heroHealth = health()->CurrentHealth();
        const float payloadHealth = payload->CurrentHealth();
        unit.ShootPoison(c.atPayload ? payloadObject : *hero);
        runSeconds(0.3f);
        EXPECT_EQ(live<PoisonProjectile>(), c.bombs) << "taken from the pool and flying";
        EXPECT_EQ(live<PoisonDropObject>(), 4) << "the drops follow one by one";
        runSeconds(1.0f);  // landed
        EXPECT_FLOAT_EQ(heroHealth - health()->CurrentHealth(), c.heroLoss);
        EXPECT_FLOAT_EQ(payloadHealth - payload->CurrentHealth(), c.payloadLoss);
        if (c.forceField) {
            // 1.3 s of the field's own running down, and 3 s for the bomb.
            EXPECT_LT(player()->CurrentForceFieldTime(), field - 1.3f - 1.0f) << "time, not health";
        }
        EXPECT_GT(live<PoisonDropSplash>(), 0) << "splashes on the ground";
        runSeconds(3.0f);
        EXPECT_EQ(live<PoisonProjectile>() + live<PoisonDropObject>() + live<PoisonDropSplash>(), 0) << "all back in the pool";
        TearDown();
        SetUp();
    }
}

TEST_F(PoisonTest, ARangedUnitThrowsAtAHeroWithinReachThenWaitsOutItsCooldown) {
    struct Case {
        float distance;
        bool throws;
    };
    for (const Case c : {Case{5.0f, true}, Case{5.01f, false}}) {
        SCOPED_TRACE(c.distance);
        spawnHero({0.0f, 0.0f, 0.0f});
        shooter()->Deactivate();
        int thrown = 0;
        BaseEnemy& unit = thrower({0.0f, 0.0f, c.distance}, 1);
        unit.shouldMove = true;  // it has no path: it stands where it is
        unit.stoppingDistance = 0.5f;  // no melee: only the throw
        for (int frame = 0; frame < 510; ++frame) {
            const bool before = live<PoisonProjectile>() > 0;
            eng->step();
            thrown += !before && live<PoisonProjectile>() > 0;
        }
        // 8.5 s: a throw at once, the next 4.5 s later.
        EXPECT_EQ(thrown, c.throws ? 2 : 0);
        TearDown();
        SetUp();
    }
}

TEST_F(PoisonTest, APoisonGuardThrowsAtTheHeroInsteadOfHitting) {
    spawnHero({0.0f, 0.0f, 0.0f});
    shooter()->Deactivate();
    engine::GameObject* o = combat_pool::Take("poison-guard");
    ASSERT_NE(o, nullptr);
    o->transform().setPosition({2.5f, 0.0f, 0.0f});
    BaseEnemy* guard = o->getComponent<BaseEnemy>();
    guard->GuardSetup({2.5f, 0.0f, 0.0f});
    const float before = health()->CurrentHealth();
    int bombsSeen = 0;
    for (int frame = 0; frame < 60 * 4; ++frame) {
        eng->step();
        bombsSeen = std::max(bombsSeen, live<PoisonProjectile>());
    }
    EXPECT_GT(bombsSeen, 0) << "its hit moment throws";
    const float lost = before - health()->CurrentHealth();
    EXPECT_GT(lost, 0.0f);
    EXPECT_FLOAT_EQ(std::fmod(lost, PoisonProjectile::kHeroDamage), 0.0f) << "bombs only, no blow of its own: " << lost;
}

}  // namespace
