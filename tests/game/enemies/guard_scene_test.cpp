// World 1 from its scene file, the fight started the way a player starts
// it: the real hero stands on the attack pad of a zone whose bases keep
// guards, the pad's ring fills, and each base of the zone places its ring.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/preferences.h"
#include "game/combat/player.h"
#include "game/enemies/guard.h"
#include "game/world/building_area.h"
#include "game/world/enemy_base_site.h"
#include "game/world/world1_fixture.h"

namespace {

using worldtest::World1Scene;

class GuardSceneTest : public World1Scene {};

TEST_F(GuardSceneTest, TheAttackPadOfAGuardedZonePutsARingRoundEachOfItsBases) {
    // Two zones won: the third, whose two bases keep two guards each, is next.
    engine::preferences().setInt("LastUnlockedAreaID", 2);
    engine::preferences().flush();
    load();
    Area* zone = controller->GetCurrentLockArea();
    ASSERT_NE(zone, nullptr);
    std::vector<EnemyBaseSite*> bases;
    zone->gameObject().getComponentsInChildren<EnemyBaseSite>(bases, true);
    ASSERT_EQ(bases.size(), 2u);
    for (EnemyBaseSite* b : bases) ASSERT_EQ(b->enemyBaseSetup.get()->numberOfGuards, 2);

    Player* hero = eng->findFirstActive<Player>();
    ASSERT_NE(hero, nullptr) << "the world spawns the hero";
    BuildingArea* pad = zone->GetAttackArea();
    ASSERT_NE(pad, nullptr);
    std::vector<Guard*> guards;
    eng->findAllActive<Guard>(guards);
    EXPECT_TRUE(guards.empty()) << "no guards before the fight";

    hero->transform().setPosition(pad->transform().position());
    eng->runFrames(60 * 6);  // the pad's wait, then the guards walk to their posts
    eng->findAllActive<Guard>(guards);
    ASSERT_EQ(guards.size(), 4u);
    for (EnemyBaseSite* b : bases) {
        int near = 0;
        for (Guard* g : guards) {
            const glm::vec3 d = g->transform().position() - b->transform().position();
            near += std::hypot(d.x, d.z) < 6.0f;
        }
        EXPECT_EQ(near, 2) << "two round each base";
    }
}

}  // namespace
