// The data formulas read the game manager's records through the live
// adapter: a change handed to the game manager is seen by the next read,
// and a restart reads what was saved.
#include "game/core/live_progress.h"

#include "game/core/data/data_records.h"
#include "game_manager_test_support.h"

namespace gm_test {
namespace {

// The alias gives these tests their own suite name and keeps the base SetUp, which builds an
// engine but no game manager. The second test depends on that; the first calls createManager
// itself.
class LiveProgressTest : public GameManagerTest {};

TEST_F(LiveProgressTest, FormulasFollowTheLiveRecordsAndTheirSaves) {
    PlayerDataSO hero;
    hero._baseHealth = 100.0F;
    hero._healthIncrease = 10.0F;
    ShooterData pistol;
    pistol.weaponId = 1;
    pistol._damage = 5.0F;
    pistol._damageIncreasePerLevel = 0.5F;
    PayloadData payload;
    payload._baseDamage = 10.0F;
    payload._damageAttribute.attributeValueChange = 2.0F;

    GameManager& gm = createManager();
    // Taken once and kept over the restart below, so the last check also proves that this
    // reference follows the new manager.
    const GameProgress& live = LiveProgress::Get();
    const float pistolAtStart = pistol.GetDamage(live);
    EXPECT_FLOAT_EQ(hero.GetMaxHealth(live), 100.0F);
    EXPECT_FLOAT_EQ(payload.GetDamage(live), 10.0F);

    // A copy is edited here, and only UpdatePlayerData hands it back. The weapon lookup is
    // dereferenced unchecked, so a new player must own weapon 1.
    PlayerData player = gm.GetPlayerData();
    player.upgradeLevel = 3;
    player.GetUnlockedWeaponData().find(1)->weaponLevel = 3;
    gm.UpdatePlayerData(player);
    SkillTreeSavedData skills = gm.GetSkillTreeSavedData();
    skills.UpdateSkillTreeAttributeLevel(SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_DAMAGE);
    gm.UpdateSkillTreeSavedData(skills);

    const auto expectRaised = [&] {
        // Level 3 is two steps above level 1: 100 + 2 * 10 = 120. One skill step takes the payload
        // from 10 to 12.
        EXPECT_FLOAT_EQ(hero.GetMaxHealth(live), 120.0F);
        EXPECT_GT(pistol.GetDamage(live), pistolAtStart);
        EXPECT_FLOAT_EQ(payload.GetDamage(live), 12.0F);
    };
    expectRaised();
    restart();
    expectRaised();
}

TEST_F(LiveProgressTest, WithoutAGameManagerReadsAsANewPlayer) {
    const GameProgress& live = LiveProgress::Get();
    const PlayerData fresh;
    EXPECT_EQ(live.upgradeLevel(), 1);
    EXPECT_EQ(live.currentWorldId(), 1);
    // ASSERT, because the next line dereferences the result.
    ASSERT_TRUE(live.weaponProgress(6));
    EXPECT_EQ(live.weaponProgress(6)->rank, toInt(fresh.GetUnlockedWeaponData().find(6)->rank));
    EXPECT_FALSE(live.weaponProgress(7));
    EXPECT_EQ(live.skillAttributeLevel(SKILL_TREE_ATTRIBUTE_TYPE::DRONE_DAMAGE), 1);
}

}  // namespace
}  // namespace gm_test
