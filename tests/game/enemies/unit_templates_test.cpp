// Every unit kind of the data has its template, and the template says what
// the data says: the kind's class, its tuning record and the flags both hold.
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/static_reset.h"
#include "engine/template_library.h"
#include "game/combat/combat_pool.h"
#include "game/composition/game_scenes.h"
#include "game/core/data/game_database.h"
#include "game/core/game_data.h"
#include "game/enemies/enemy_kinds.h"
#include "game/enemies/guard.h"

namespace {

// Takes one pooled unit for each enemy kind in the game database and compares its fields with that
// kind's record. The scenes are registered on a new engine first, then the database is fetched; a
// kind's assetId serves as both template name and pool key. This helper turns the record's class
// value into a dynamic_cast, so a unit of a derived class passes too, and a value outside the four
// cases gives false.
bool IsOfClass(const BaseEnemy& unit, EnemyComponentKind kind) {
    switch (kind) {
    case EnemyComponentKind::Zombie: return dynamic_cast<const Zombie*>(&unit) != nullptr;
    case EnemyComponentKind::CaveCrawler: return dynamic_cast<const CaveCrawler*>(&unit) != nullptr;
    case EnemyComponentKind::BossEnemy: return dynamic_cast<const BossEnemy*>(&unit) != nullptr;
    case EnemyComponentKind::Guard: return dynamic_cast<const Guard*>(&unit) != nullptr;
    }
    return false;
}

TEST(UnitTemplates, EveryKindOfTheDataHasATemplateThatAgreesWithIt) {
    engine::resetStatics();
    {
        // The inner block destroys the engine before the closing reset of the statics runs.
        engine::Engine eng;
        registerGameScenes(eng, PS_SOURCE_ASSET_DIR);
        const GameDatabase* db = GameData::Get();
        ASSERT_NE(db, nullptr);
        for (const EnemyKind& kind : db->enemyKinds().all()) {
            SCOPED_TRACE(kind.assetId);
            // ASSERT ends the whole test, so the first kind without a template leaves the later
            // ones unchecked.
            ASSERT_TRUE(engine::templates().has(kind.assetId));
            engine::GameObject* o = combat_pool::Take(kind.assetId);
            ASSERT_NE(o, nullptr);
            const BaseEnemy* unit = o->getComponent<BaseEnemy>();
            ASSERT_NE(unit, nullptr);
            EXPECT_TRUE(IsOfClass(*unit, kind.enemyClass));
            // Only the record's id is compared, not the values in it.
            EXPECT_EQ(unit->_enemyData.id, kind._enemyData);
            EXPECT_EQ(unit->shouldThrowPoison, kind.shouldThrowPoison);
            EXPECT_EQ(unit->_poisonBombCount, kind._poisonBombCount);
            EXPECT_EQ(unit->isBossEnemy, kind.isBossEnemy);
            if (kind.shouldThrowPoison) {
                EXPECT_TRUE(engine::templates().has(unit->poisonObject)) << "its bombs";
                EXPECT_TRUE(engine::templates().has(unit->poisonDropObject)) << "its drops";
            }
            // The cast gives null for a unit that is not a Zombie, which skips the walk and blast
            // checks.
            if (const auto* zombie = dynamic_cast<const Zombie*>(unit)) {
                EXPECT_EQ(zombie->walkStyle, kind.walkStyle);
                EXPECT_EQ(zombie->shouldBlastEnemy, kind.shouldBlastEnemy);
                if (kind.shouldBlastEnemy) {
                    EXPECT_TRUE(engine::templates().has(zombie->blastParticle)) << "its blast";
                }
            }
            EXPECT_FLOAT_EQ(unit->stoppingDistance, kind.stoppingDistance);
            EXPECT_NE(unit->GetAnimator(), nullptr) << "its clips";
            // Handed back before the next kind's unit is taken.
            combat_pool::Return(o);
        }
    }
    engine::resetStatics();
}

}  // namespace
