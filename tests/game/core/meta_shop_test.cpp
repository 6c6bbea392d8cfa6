// Weapon upgrades, rank-ups and equipping, the hero upgrade and the skill
// trees, over a live game manager: prices, refusals, what is saved, and the
// analytics each purchase reports.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/analytics.h"
#include "game/core/meta/hero_upgrade.h"
#include "game/core/meta/skill_shop.h"
#include "game/core/meta/weapon_shop.h"
#include "game_manager_test_support.h"

namespace {

using gm_test::GameManagerTest;

// A weapon with round numbers: level n costs floor(100 * 2^n) coins; the
// maximum level is 3 at COMMON and grows by 2 per rank.
ShooterData testWeapon(std::int32_t id = 2, std::int32_t unlockWorld = 0) {
    // The world id counts from 0 while the player's current world counts from 1: 0 is open from
    // world 1, and 1 needs world 2.
    ShooterData w;
    w.weaponId = id;
    w.weaponName = "Blaster";
    w._maxLevel = 3;
    w._unlockWorldId = unlockWorld;
    w._baseUpgradeCost = 100;
    w._upgradeCostMultiplier = 2.0F;
    // Each row belongs to the rank being reached. Its second value is added to the base maximum,
    // so RARE allows 3 + 2 = 5 levels, and its last value is the fragment price of that step.
    w.allRankUpDatas = {{WEAPON_RANK::RARE, 2, 1, 0, 0, 30},
                        {WEAPON_RANK::EPIC, 4, 2, 0, 0, 60},
                        {WEAPON_RANK::LEGENDARY, 6, 3, 0, 0, 90}};
    return w;
}

class MetaShopTest : public GameManagerTest {
protected:
    // The Update calls add to the balance. On a new manager, which starts at zero, the arguments
    // therefore become the exact balances.
    GameManager& richManager(std::int32_t coins, std::int32_t playerFragments, std::int32_t weaponFragments) {
        GameManager& gm = createManager();
        gm.UpdateCoinAmount(coins);
        gm.UpdatePlayerFragment(playerFragments);
        gm.UpdateWeaponFragment(weaponFragments);
        // Drops what the setup itself reported, so a test that counts events sees only its own
        // purchases.
        engine::publisherAnalytics().reset();
        return gm;
    }
    static void setWeapon(GameManager& gm, std::int32_t id, WEAPON_RANK rank, std::int32_t level) {
        // GetPlayerData gives access to the live record, so the edit takes effect in place. The
        // save after it brings the file in line, which the tests need when they compare the two.
        gm.GetPlayerData().GetUnlockedWeaponData().set(id, WeaponSaveData(rank, level));
        gm.SavePlayerData(gm.GetPlayerData());
    }
};

// One row of the table: the starting state, the expected answer and the state afterwards. A
// refused row repeats its starting coins and level, so it also checks that nothing was charged.
struct UpgradeCase {
    // Also becomes the last part of the test's name, so it must be unique in its table and use
    // only letters, digits and underscores.
    const char* name;
    // Lets GoogleTest print the row by name in a failure instead of dumping its bytes.
    friend std::ostream& operator<<(std::ostream& out, const UpgradeCase& c) { return out << c.name; }
    std::int32_t coins;
    WEAPON_RANK rank;
    std::int32_t level;
    std::int32_t world;
    bool tutorial;
    PurchaseResult expected;
    std::int32_t coinsAfter;
    std::int32_t levelAfter;
};

// Joins the fixture's helpers with GetParam, so each row runs as a separate test on a fresh engine
// and folder.
class WeaponUpgradeTable : public MetaShopTest, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(WeaponUpgradeTable, PaysTheLevelPriceOrRefuses) {
    const UpgradeCase& c = GetParam();
    GameManager& gm = richManager(c.coins, 0, 0);
    // Must come before setWeapon: the world is only changed in memory here, and setWeapon saves
    // the whole player record.
    gm.GetPlayerData().currentWorldId = c.world;
    setWeapon(gm, 2, c.rank, c.level);
    const ShooterData weapon = testWeapon(2, 1);  // unlocked from world 2

    // The price depends on the level before the upgrade: 100 * 2^1 = 200 at level 1, 400 at level
    // 2 and 800 at level 3.
    EXPECT_EQ(WeaponShop::Upgrade(gm, weapon, c.tutorial), c.expected);

    EXPECT_EQ(gm.GetCoinAmount(), c.coinsAfter);
    EXPECT_EQ(gm.GetPlayerData().GetUnlockedWeaponData().find(2)->weaponLevel, c.levelAfter);
    // What the game holds is what the files hold.
    EXPECT_EQ(SaveLoadManager::LoadEconomyData()->coinCount, c.coinsAfter);
    EXPECT_EQ(SaveLoadManager::LoadPlayerData()->GetUnlockedWeaponData().find(2)->weaponLevel, c.levelAfter);
}

// The rows sit on the limits: 400 coins pay the level 2 price exactly and 399 do not. LockedCard
// has plenty of coins but stands in world 1 with a weapon that opens in world 2, so only the lock
// can refuse it. The rows at or past the maximum are Ignored, not reported as a lack of coins.
INSTANTIATE_TEST_SUITE_P(
    Weapons, WeaponUpgradeTable,
    ::testing::Values(
        UpgradeCase{"Level1Costs200", 500, WEAPON_RANK::COMMON, 1, 2, false, PurchaseResult::Done, 300, 2},
        UpgradeCase{"ExactPriceLeavesZero", 400, WEAPON_RANK::COMMON, 2, 2, false, PurchaseResult::Done, 0, 3},
        UpgradeCase{"OneCoinShort", 399, WEAPON_RANK::COMMON, 2, 2, false, PurchaseResult::NotEnoughCoin, 399, 2},
        UpgradeCase{"AtMaxLevel", 9999, WEAPON_RANK::COMMON, 3, 2, false, PurchaseResult::Ignored, 9999, 3},
        // A level past the maximum (a damaged save, a shortened table) stays put.
        UpgradeCase{"PastMaxLevel", 9999, WEAPON_RANK::COMMON, 7, 2, false, PurchaseResult::Ignored, 9999, 7},
        // RARE raises the maximum to 5: level 3 may climb again.
        UpgradeCase{"RankRaisesMax", 9999, WEAPON_RANK::RARE, 3, 2, false, PurchaseResult::Done, 9999 - 800, 4},
        UpgradeCase{"LockedCard", 9999, WEAPON_RANK::COMMON, 1, 1, false, PurchaseResult::Ignored, 9999, 1},
        UpgradeCase{"TutorialAllowsWeapon2", 500, WEAPON_RANK::COMMON, 1, 2, true, PurchaseResult::Done, 300, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MetaShopTest, TheTutorialRefusesEveryWeaponButTheSecond) {
    // Coins and fragments are plentiful and the weapon is open from world 1, so only the tutorial
    // rule can cause these refusals.
    GameManager& gm = richManager(9999, 0, 999);
    const ShooterData weapon = testWeapon(3);
    EXPECT_EQ(WeaponShop::Upgrade(gm, weapon, true), PurchaseResult::Ignored);
    EXPECT_EQ(WeaponShop::Equip(gm, weapon, true), PurchaseResult::Ignored);
    EXPECT_EQ(WeaponShop::RankUp(gm, weapon, true), PurchaseResult::Ignored);
    EXPECT_EQ(WeaponShop::RankUp(gm, testWeapon(2), true), PurchaseResult::Ignored) << "no rank-up in the tutorial";
    EXPECT_EQ(gm.GetCoinAmount(), 9999);
    EXPECT_EQ(gm.GetPlayerData().currentWeaponId, 1);
}

// The weapon level is not part of the row because the test sets it to 3 and expects it unchanged
// for each row.
struct RankCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& out, const RankCase& c) { return out << c.name; }
    std::int32_t fragments;
    WEAPON_RANK rank;
    PurchaseResult expected;
    std::int32_t fragmentsAfter;
    WEAPON_RANK rankAfter;
};

class WeaponRankUpTable : public MetaShopTest, public ::testing::WithParamInterface<RankCase> {};

TEST_P(WeaponRankUpTable, PaysFragmentsKeepsTheLevel) {
    const RankCase& c = GetParam();
    GameManager& gm = richManager(0, 0, c.fragments);
    setWeapon(gm, 2, c.rank, 3);
    EXPECT_EQ(WeaponShop::RankUp(gm, testWeapon(), false), c.expected);
    // Read back from the file and not from the manager, so a rank changed only in memory would
    // fail.
    const WeaponSaveData saved = *SaveLoadManager::LoadPlayerData()->GetUnlockedWeaponData().find(2);
    EXPECT_EQ(saved.rank, c.rankAfter);
    EXPECT_EQ(saved.weaponLevel, 3);
    EXPECT_EQ(SaveLoadManager::LoadEconomyData()->weaponFragment, c.fragmentsAfter);
}

// The price comes from the row of the next rank: COMMON pays the RARE price, 120 - 30 = 90, and
// EPIC pays 90 for LEGENDARY. RARE needs 60, so 59 falls one short. LEGENDARY has no next rank and
// answers AlreadyMaxRank, however many fragments there are.
INSTANTIATE_TEST_SUITE_P(
    Weapons, WeaponRankUpTable,
    ::testing::Values(RankCase{"CommonToRare", 120, WEAPON_RANK::COMMON, PurchaseResult::Done, 90, WEAPON_RANK::RARE},
                      RankCase{"EpicToLegendaryExact", 90, WEAPON_RANK::EPIC, PurchaseResult::Done, 0,
                               WEAPON_RANK::LEGENDARY},
                      RankCase{"FragmentsShort", 59, WEAPON_RANK::RARE, PurchaseResult::NotEnoughFragment, 59,
                               WEAPON_RANK::RARE},
                      RankCase{"AlreadyLegendary", 500, WEAPON_RANK::LEGENDARY, PurchaseResult::AlreadyMaxRank, 500,
                               WEAPON_RANK::LEGENDARY}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MetaShopTest, RefusalsCarryTheirToasts) {
    EXPECT_EQ(ToastText(PurchaseResult::NotEnoughCoin), "Not Enough Coin!");
    EXPECT_EQ(ToastText(PurchaseResult::NotEnoughFragment), "Not Enough Fragment!");
    EXPECT_EQ(ToastText(PurchaseResult::AlreadyMaxRank), "Already Max Rank!");
    EXPECT_EQ(ToastText(PurchaseResult::NotEnoughCoinOrFragment), "Not Enough Coin or Upgrade Fragment!");
    EXPECT_EQ(ToastText(PurchaseResult::AnotherChestOpening), "Another Chest Opening");
    // Ignored has no text, so a double tap or a locked card passes without a message.
    EXPECT_TRUE(ToastText(PurchaseResult::Ignored).empty());
}

TEST_F(MetaShopTest, EquipSavesRaisesAndRefusesLockedWeapons) {
    GameManager& gm = richManager(0, 0, 0);
    std::vector<std::int32_t> equipped;
    // The handler writes to a local list, so it has to be removed before the test returns; the
    // token is what identifies it.
    const auto token = WeaponShop::OnWeaponEquip.add([&](std::int32_t id) { equipped.push_back(id); });

    EXPECT_EQ(WeaponShop::Equip(gm, testWeapon(4, 2), false), PurchaseResult::Ignored) << "world 3 weapon in world 1";
    EXPECT_EQ(WeaponShop::Equip(gm, testWeapon(2, 0), false), PurchaseResult::Done);
    // Weapon 1 is open whatever its data says.
    EXPECT_TRUE(WeaponShop::IsUnlocked(testWeapon(1, 3), 1));

    // Exactly one entry: the refused weapon 4 raised no event.
    EXPECT_EQ(equipped, std::vector<std::int32_t>{2});
    EXPECT_EQ(gm.GetPlayerData().currentWeaponId, 2);
    // restart ends the manager behind gm, so gm must not be used after this line. The new manager
    // can only know the weapon from the save.
    EXPECT_EQ(restart().GetPlayerData().currentWeaponId, 2);
    WeaponShop::OnWeaponEquip.remove(token);
}

TEST_F(MetaShopTest, WeaponPurchasesReportItemUpgradeThenCurrency) {
    GameManager& gm = richManager(1000, 0, 100);
    // The order matters for the indexes below: each purchase adds two records, the item first and
    // then the currency.
    ASSERT_EQ(WeaponShop::Upgrade(gm, testWeapon(), false), PurchaseResult::Done);
    ASSERT_EQ(WeaponShop::RankUp(gm, testWeapon(), false), PurchaseResult::Done);

    const auto& events = engine::publisherAnalytics().records();
    // ASSERT, since the lines below index into the list.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].event, "itemUpgrade");
    EXPECT_EQ(events[0].field("itemId"), "Blaster Upgrade");
    EXPECT_EQ(events[0].field("level"), "2");
    EXPECT_EQ(events[1].event, "currency");
    EXPECT_EQ(events[1].field("flow"), "sink");
    EXPECT_EQ(events[1].field("amount"), "200");
    // The balance after paying: 1000 - 200 = 800.
    EXPECT_EQ(events[1].field("final"), "800");
    EXPECT_EQ(events[1].field("itemType"), "WeaponUpgrade");
    // The parent id ties the payment to the purchase it belongs to.
    EXPECT_EQ(events[1].parent, events[0].id);
    EXPECT_EQ(events[2].field("itemId"), "Blaster RankUp");
    EXPECT_EQ(events[2].field("level"), "1");
    EXPECT_EQ(events[3].field("currency"), "WEAPON_FRAGMENT");
    EXPECT_EQ(events[3].field("amount"), "30");
    // 100 - 30 = 70 fragments left.
    EXPECT_EQ(events[3].field("final"), "70");
    EXPECT_EQ(events[3].field("itemType"), "WeaponRankUp");
    EXPECT_EQ(events[3].parent, events[2].id);
}

// ---- hero upgrade ----------------------------------------------------------

PlayerDataSO testHero() {
    // Values grow by one step per level above the first. At level n an upgrade costs 300 + 200 *
    // (n - 1) coins and 10 + 5 * (n - 1) fragments, and health is 100 + 10 * (n - 1).
    PlayerDataSO h;
    h._maxUpgradeLevel = 4;
    h._baseHealth = 100;
    h._healthIncrease = 10;
    h._baseSpeed = 3;
    h._speedIncrease = 0.5F;
    h._baseCoinCost = 300;
    h._coinCostIncrease = 200;
    h._baseFragmentCost = 10;
    h._fragmentCostIncrease = 5;
    return h;
}

// Both balances are listed before and after, because an upgrade must take both or neither.
struct HeroCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& out, const HeroCase& c) { return out << c.name; }
    std::int32_t level, coins, fragments;
    PurchaseResult expected;
    std::int32_t levelAfter, coinsAfter, fragmentsAfter;
};

class HeroUpgradeTable : public MetaShopTest, public ::testing::WithParamInterface<HeroCase> {};

TEST_P(HeroUpgradeTable, PaysCoinsAndFragmentsTogether) {
    const HeroCase& c = GetParam();
    GameManager& gm = richManager(c.coins, c.fragments, 0);
    // Changed in place and then saved, so that a refused upgrade still finds this level in the
    // file.
    gm.GetPlayerData().upgradeLevel = c.level;
    gm.SavePlayerData(gm.GetPlayerData());
    EXPECT_EQ(HeroUpgrade::Upgrade(gm, testHero()), c.expected);
    EXPECT_EQ(SaveLoadManager::LoadPlayerData()->upgradeLevel, c.levelAfter);
    EXPECT_EQ(SaveLoadManager::LoadEconomyData()->coinCount, c.coinsAfter);
    EXPECT_EQ(SaveLoadManager::LoadEconomyData()->playerFragment, c.fragmentsAfter);
}

// Level 3 costs 300 + 2 * 200 = 700 coins and 10 + 2 * 5 = 20 fragments, which leaves 300 and 10.
// In the two short rows one currency is more than enough, and it must stay untouched when the
// other is missing.
INSTANTIATE_TEST_SUITE_P(
    Hero, HeroUpgradeTable,
    ::testing::Values(HeroCase{"Level1Prices", 1, 300, 10, PurchaseResult::Done, 2, 0, 0},
                      HeroCase{"Level3Prices", 3, 1000, 30, PurchaseResult::Done, 4, 300, 10},
                      HeroCase{"CoinsShort", 1, 299, 50, PurchaseResult::NotEnoughCoinOrFragment, 1, 299, 50},
                      HeroCase{"FragmentsShort", 1, 5000, 9, PurchaseResult::NotEnoughCoinOrFragment, 1, 5000, 9},
                      HeroCase{"AtMax", 4, 5000, 50, PurchaseResult::Ignored, 4, 5000, 50},
                      HeroCase{"PastMax", 9, 5000, 50, PurchaseResult::Ignored, 9, 5000, 50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MetaShopTest, HeroStatsByLevelShowTheNextValueUntilTheMaximum) {
    GameManager& gm = richManager(0, 0, 0);
    const HeroUpgradeState fresh = HeroUpgrade::Describe(gm, testHero());
    EXPECT_EQ(fresh.level, 1);
    EXPECT_FLOAT_EQ(fresh.maxHealth, 100);
    EXPECT_FLOAT_EQ(fresh.nextMaxHealth, 110);
    EXPECT_FLOAT_EQ(fresh.nextSpeed, 3.5F);
    EXPECT_EQ(fresh.coinCost, 300);
    EXPECT_EQ(fresh.fragmentCost, 10);
    // The manager was created with empty balances, so even the first price is out of reach.
    EXPECT_FALSE(fresh.affordable);

    // Changed in memory without a save: Describe has to read the live record.
    gm.GetPlayerData().upgradeLevel = 4;
    const HeroUpgradeState top = HeroUpgrade::Describe(gm, testHero());
    EXPECT_TRUE(top.maxed);
    // 100 + 3 * 10 = 130 at the maximum level 4. There is no next level, so the next values repeat
    // the current ones instead of promising 140.
    EXPECT_FLOAT_EQ(top.maxHealth, 130);
    EXPECT_FLOAT_EQ(top.nextMaxHealth, 130);
    EXPECT_FLOAT_EQ(top.nextSpeed, top.speed);
}

TEST_F(MetaShopTest, HeroUpgradeReportsCoinsThenFragments) {
    GameManager& gm = richManager(1000, 100, 0);
    int presses = 0;
    const auto token = HeroUpgrade::OnUpgradeButtonPressedAction.add([&] { ++presses; });
    ASSERT_EQ(HeroUpgrade::Upgrade(gm, testHero()), PurchaseResult::Done);
    // Adding the negative of the balance empties it. The 90 fragments still left would be enough,
    // so it is the coins that cause the refusal.
    gm.UpdateCoinAmount(-gm.GetCoinAmount());
    engine::publisherAnalytics().reset();
    EXPECT_EQ(HeroUpgrade::Upgrade(gm, testHero()), PurchaseResult::NotEnoughCoinOrFragment);
    EXPECT_EQ(presses, 2) << "raised before any check";
    // A refused upgrade reports no purchase.
    EXPECT_TRUE(engine::publisherAnalytics().records().empty());
    HeroUpgrade::OnUpgradeButtonPressedAction.remove(token);
}

TEST_F(MetaShopTest, HeroUpgradeEventsInOrder) {
    GameManager& gm = richManager(1000, 100, 0);
    ASSERT_EQ(HeroUpgrade::Upgrade(gm, testHero()), PurchaseResult::Done);
    const auto& e = engine::publisherAnalytics().records();
    // One upgrade spends two currencies and reports each as its own pair of item and payment,
    // coins first.
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].field("itemId"), "PlayerUpgradeCoin");
    EXPECT_EQ(e[0].field("level"), "2");
    EXPECT_EQ(e[1].field("currency"), "COIN");
    EXPECT_EQ(e[1].field("amount"), "300");
    EXPECT_EQ(e[1].field("final"), "700");
    EXPECT_EQ(e[1].field("itemId"), "Player");
    EXPECT_EQ(e[1].parent, e[0].id);
    EXPECT_EQ(e[2].field("itemId"), "PlayerUpgradeFragment");
    EXPECT_EQ(e[3].field("currency"), "PLAYER_FRAGMENT");
    EXPECT_EQ(e[3].field("amount"), "10");
    EXPECT_EQ(e[3].field("final"), "90");
    EXPECT_EQ(e[3].parent, e[2].id);
}

// ---- skill trees -------------------------------------------------------------

SkillTreeData testTree() {
    using A = SKILL_TREE_ATTRIBUTE_TYPE;
    // Cells are numbered from 1 in purchases and prices, while this list and the result of Cells
    // start at index 0.
    SkillTreeData t;
    t.skillTreeType = SKILL_TREE_TYPE::PAYLOAD;
    // PAYLOAD_HEALTH at cells 1, 4 and 6.
    t.skillAttributes = {A::PAYLOAD_HEALTH, A::PAYLOAD_DAMAGE, A::PAYLOAD_HEALTH_REGEN,
                         A::PAYLOAD_HEALTH, A::PAYLOAD_DAMAGE, A::PAYLOAD_HEALTH};
    return t;
}
// The first value is the price of cell 1 and the second the rise per cell, so cell k costs 100 +
// 50 * (k - 1).
constexpr SkillCellPrices kPrices{100, 50};

TEST_F(MetaShopTest, SkillCellsShowStateLevelAndPrice) {
    GameManager& gm = richManager(0, 0, 0);
    const std::vector<SkillCell> cells = SkillShop::Cells(gm, testTree(), kPrices);
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(cells[0].state, SkillCellState::Buyable);
    EXPECT_EQ(cells[0].cost, 100);
    // Cell 6: 100 + 5 * 50 = 350.
    EXPECT_EQ(cells[5].cost, 350);
    // Only the cell that comes next can be bought, whatever the balance: cell 1 is Buyable here
    // with no coins at all.
    for (std::size_t k = 1; k < cells.size(); ++k) EXPECT_EQ(cells[k].state, SkillCellState::Locked);
    // An attribute starts at level 1 and rises by one for each earlier cell that carries it.
    // PAYLOAD_HEALTH therefore stands at 1, 2 and 3 before cells 1, 4 and 6.
    EXPECT_EQ(cells[0].levelBefore, 1);
    EXPECT_EQ(cells[3].levelBefore, 2);
    EXPECT_EQ(cells[5].levelBefore, 3);
}

TEST_F(MetaShopTest, SkillsAreBoughtInOrderAndRaiseTheirAttribute) {
    GameManager& gm = richManager(10000, 0, 0);
    const SkillTreeData tree = testTree();
    // Enough coins are there, so it is the order of the cells that refuses cell 2.
    EXPECT_EQ(SkillShop::Buy(gm, tree, kPrices, 2), PurchaseResult::Ignored) << "a locked cell";
    for (std::int32_t cell = 1; cell <= 4; ++cell) ASSERT_EQ(SkillShop::Buy(gm, tree, kPrices, cell), PurchaseResult::Done);

    EXPECT_EQ(gm.GetCoinAmount(), 10000 - (100 + 150 + 200 + 250));
    GameManager& again = restart();
    // Progress names the next cell to buy and starts at 1, so four purchases give 5. The other
    // tree keeps its own count.
    EXPECT_EQ(SkillShop::Progress(again, SKILL_TREE_TYPE::PAYLOAD), 5);
    EXPECT_EQ(SkillShop::Progress(again, SKILL_TREE_TYPE::POWERUP), 1);
    // Cells 1 and 4 both raise it: 1 + 2 = 3. The other two attributes were raised once each.
    EXPECT_EQ(again.GetSkillAttributeLevel(SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_HEALTH), 3);
    EXPECT_EQ(again.GetSkillAttributeLevel(SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_DAMAGE), 2);
    EXPECT_EQ(again.GetSkillAttributeLevel(SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_HEALTH_REGEN), 2);
    const std::vector<SkillCell> cells = SkillShop::Cells(again, tree, kPrices);
    EXPECT_EQ(cells[3].state, SkillCellState::Bought);
    EXPECT_EQ(cells[4].state, SkillCellState::Buyable);
}

TEST_F(MetaShopTest, ASecondTapOnTheCellJustBoughtBuysNothing) {
    GameManager& gm = richManager(10000, 0, 0);
    const SkillTreeData tree = testTree();
    ASSERT_EQ(SkillShop::Buy(gm, tree, kPrices, 1), PurchaseResult::Done);
    // The panel still names cell 1: without the check this bought cell 2 and
    // raised PAYLOAD_HEALTH (the panel's attribute) instead of PAYLOAD_DAMAGE.
    EXPECT_EQ(SkillShop::Buy(gm, tree, kPrices, 1), PurchaseResult::Ignored);
    // Only the first purchase was paid: 10000 - 100 = 9900.
    EXPECT_EQ(gm.GetCoinAmount(), 9900);
    EXPECT_EQ(gm.GetSkillAttributeLevel(SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_HEALTH), 2);
    EXPECT_EQ(gm.GetSkillAttributeLevel(SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_DAMAGE), 1);
    EXPECT_EQ(SkillShop::Progress(gm, SKILL_TREE_TYPE::PAYLOAD), 2);
}

TEST_F(MetaShopTest, SkillRefusalsAndTheEndOfTheTree) {
    // One coin below the price of cell 1.
    GameManager& gm = richManager(99, 0, 0);
    const SkillTreeData tree = testTree();
    EXPECT_EQ(SkillShop::Buy(gm, tree, kPrices, 1), PurchaseResult::NotEnoughCoin);
    // The refusal must leave the saved progress at its start, or the loop below could not buy cell
    // 1.
    EXPECT_EQ(SaveLoadManager::LoadSkillTreeData()->GetSkillTreeProgress(SKILL_TREE_TYPE::PAYLOAD), 1);
    gm.UpdateCoinAmount(100000);
    // The six cells cost 100 + 150 + 200 + 250 + 300 + 350 = 1350 in all, well inside the balance,
    // so none fails for lack of coins.
    for (std::int32_t cell = 1; cell <= 6; ++cell) ASSERT_EQ(SkillShop::Buy(gm, tree, kPrices, cell), PurchaseResult::Done);
    // Progress has now reached 7, the number asked for, so the size of the tree has to stop this
    // purchase; matching the progress is not enough.
    EXPECT_EQ(SkillShop::Buy(gm, tree, kPrices, 7), PurchaseResult::Ignored) << "past the last cell";
}

TEST_F(MetaShopTest, SkillPurchaseReportsTheAttributeAndItsNewLevel) {
    GameManager& gm = richManager(1000, 0, 0);
    const SkillTreeData tree = testTree();
    gm.GetSkillTreeSavedData() = SkillTreeSavedData();
    ASSERT_EQ(SkillShop::Buy(gm, tree, kPrices, 1), PurchaseResult::Done);
    // Drops the two records of cell 1. Cells 2, 3 and 4 then fill six places, and cell 4 sits at
    // indexes 4 and 5.
    engine::publisherAnalytics().reset();
    ASSERT_EQ(SkillShop::Buy(gm, tree, kPrices, 2), PurchaseResult::Done);
    ASSERT_EQ(SkillShop::Buy(gm, tree, kPrices, 3), PurchaseResult::Done);
    ASSERT_EQ(SkillShop::Buy(gm, tree, kPrices, 4), PurchaseResult::Done);
    const auto& e = engine::publisherAnalytics().records();
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[4].field("itemId"), "PAYLOAD_HEALTH");
    EXPECT_EQ(e[4].field("level"), "3") << "cell 4 is the second PAYLOAD_HEALTH cell: level 2 -> 3";
    EXPECT_EQ(e[5].field("itemType"), "SkillUpgrade");
    // The price of cell 4: 100 + 3 * 50 = 250.
    EXPECT_EQ(e[5].field("amount"), "250");
    EXPECT_EQ(e[5].parent, e[4].id);
}

// Uses no fixture, because these functions need neither an engine nor a game manager.
TEST(SkillShopText, TreesAndNumbers) {
    EXPECT_EQ(SkillShop::TreeOf(SKILL_TREE_ATTRIBUTE_TYPE::FRENZY_GRANADE_REFRESH_TIME), SKILL_TREE_TYPE::POWERUP);
    EXPECT_EQ(SkillShop::TreeOf(SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_HEALTH), SKILL_TREE_TYPE::PAYLOAD);
    EXPECT_EQ(DefaultNumberText(3.0F), "3");
    EXPECT_EQ(DefaultNumberText(12.5F), "12.5");
    // 0.1F is not exactly 0.1 in binary, so the text has to be the short form and not the digits
    // of the stored value.
    EXPECT_EQ(DefaultNumberText(0.1F), "0.1");
}

}  // namespace
