// Buildings paid piece by piece and upgraded, with restarts in between: what
// the hero's payments credit must survive a new run exactly.
#include <limits>

#include "world_test_support.h"

namespace worldtest {
namespace {

using enum ITEM_TYPE;
using State = BUILDING_UNLOCK_STATE;

// Pays for buildings in parts, restarts the world in between and checks that the amounts still
// owed, the states and the levels come back. A payment goes into the building, the building's
// entry goes into the table in buildingData.dat, and the next run works out what is pending as
// cost minus paid. The visual level takes another way, through one preferences key for each
// building id, so tests that plant old data have to write to the right store. A restart makes new
// building objects, so buildings[...] is read again and callbacks are attached again after it. The
// last tests plant tables and keys that ordinary play would not leave behind.
struct Payment {
    ITEM_TYPE item;
    std::int32_t amount;
};

// The two pending amounts are compared only when the building is not OPEN after the last restart.
// An expected -999 goes with an item that the cost does not name.
struct UnlockCase {
    const char* name;
    std::vector<RequiredItem> cost;
    bool saveEveryPayment;
    std::vector<Payment> payments;  // a restart follows each one
    State state;                    // after the last restart
    std::int32_t pendingCoins, pendingTokens;
};

class BuildingPaymentTest : public WorldTest {};

TEST_F(BuildingPaymentTest, UnlockPaymentsSurviveRestarts) {
    // Pending is the cost minus everything paid: 30 with two payments of 10 leaves 10. After 25 of
    // 30 only 5 is pending, so a payment of 10 overshoots and still opens the building. Without
    // saving at every payment, 10 of 30 is forgotten and 30 is owed again, while a payment that
    // opens the building is written in spite of the flag.
    const std::vector<UnlockCase> cases = {
        {"three partial payments open it", {{COIN, 30}}, true, {{COIN, 10}, {COIN, 10}, {COIN, 10}}, State::OPEN, 0, -999},
        {"two partials stay pending", {{COIN, 30}}, true, {{COIN, 10}, {COIN, 10}}, State::LOCKED, 10, -999},
        {"more than pending completes", {{COIN, 30}}, true, {{COIN, 25}, {COIN, 10}}, State::OPEN, 0, -999},
        {"a completed item is kept while another is pending", {{COIN, 10}, {RADIATION_TOKEN, 5}}, true,
         {{COIN, 10}}, State::LOCKED, 0, 5},
        {"both items complete", {{COIN, 10}, {RADIATION_TOKEN, 5}}, true, {{COIN, 10}, {RADIATION_TOKEN, 5}},
         State::OPEN, 0, 0},
        {"unsaved partials are lost", {{COIN, 30}}, false, {{COIN, 10}}, State::LOCKED, 30, -999},
        {"the opening is saved all the same", {{COIN, 30}}, false, {{COIN, 30}}, State::OPEN, 0, -999},
    };
    for (const UnlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case uses building id 7, so the table and its backup both go, or a case could
        // start from the progress of the one before.
        std::filesystem::remove(folder / "buildingData.dat");
        std::filesystem::remove(folder / "buildingData.dat.bak");
        BuildingSetup setup;
        setup.id = 7;
        setup.unlockCost = c.cost;
        setup.canSaveStateDataDirectly = c.saveEveryPayment;
        restartWith(buildingsOnly({setup}));
        int unlockedEvents = 0;
        for (const Payment& p : c.payments) {
            // Attached anew for every payment because the restart below replaces the buildings.
            // The counter lives across the whole case, so the opening has to be announced exactly
            // once over all the runs.
            buildings[0]->OnBuildingUnlocked.add([&](Building&) { ++unlockedEvents; });
            buildings[0]->OnBuildingUnlockAmountPay(p.item, p.amount);
            restart();
        }
        Building& b = *buildings[0];
        EXPECT_EQ(b.GetBuildingUnlockState(), c.state);
        EXPECT_EQ(unlockedEvents, c.state == State::OPEN ? 1 : 0);
        const auto saved = savedFile();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->buildingStateDataDic.find(7)->currentState, c.state);
        if (c.state != State::OPEN) {
            EXPECT_EQ(amountOf(b.GetPendingUnlockAmount(), COIN), c.pendingCoins);
            EXPECT_EQ(amountOf(b.GetPendingUnlockAmount(), RADIATION_TOKEN), c.pendingTokens);
            // The number on the pad has to agree with the restored pending amount, not with the
            // full cost.
            EXPECT_EQ(label(b, BUILDING_AREA_TYPE::UNLOCK_AREA, COIN), std::to_string(c.pendingCoins));
        } else {
            eng->runFrames(40);  // the unlock pad shrinks away
            EXPECT_FALSE(b.GetBuildingUnlockArea()->gameObject().activeSelf());
        }
    }
}

TEST_F(BuildingPaymentTest, FirstVisitWritesDefaultStates) {
    BuildingSetup a;
    a.id = 3;
    a.unlockCost = {{COIN, 40}, {RADIATION_TOKEN, 6}};
    BuildingSetup b;
    b.id = 9;
    b.state = State::DEPENDENT_LOCKED;
    // Nothing is paid in this test: starting the world without a saved table is enough to write
    // one.
    build(buildingsOnly({a, b}));
    const auto saved = savedFile();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->buildingStateDataDic.size(), 2);
    const BuildingStateData* first = saved->buildingStateDataDic.find(3);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->currentLevel, 1);
    EXPECT_EQ(first->currentState, State::LOCKED);
    EXPECT_EQ(first->visualStyle, VisualStyle::Regular);
    // Each item of the unlock cost gets an entry of 0, in the order of the cost. The upgrade
    // amounts are laid out from the same items, although this building has no upgrade costs.
    const std::vector<std::pair<ITEM_TYPE, std::int32_t>> zeroes = {{COIN, 0}, {RADIATION_TOKEN, 0}};
    EXPECT_EQ(first->paidUnlockAmount.entries(), zeroes);
    EXPECT_EQ(first->paidUpgradeAmount.entries(), zeroes);
    EXPECT_EQ(saved->buildingStateDataDic.find(9)->currentState, State::DEPENDENT_LOCKED);
    EXPECT_EQ(label(*buildings[0], BUILDING_AREA_TYPE::UNLOCK_AREA, RADIATION_TOKEN), "6");
}

TEST_F(BuildingPaymentTest, UpgradesClimbToTheTopAcrossRestarts) {
    BuildingSetup setup;
    setup.id = 4;
    setup.state = State::OPEN;
    setup.upgradable = true;
    setup.maxLevel = 3;
    setup.visualLevels = 2;
    // The first cost leads from level 1 to 2 and the second from 2 to 3, so three levels need two
    // entries.
    setup.upgradeCosts = {RequiredItemList({{COIN, 20}}), RequiredItemList({{COIN, 40}})};
    build(buildingsOnly({setup}));
    // The default table names no upgrade items for a building without an
    // unlock cost; the level's cost is payable all the same.
    EXPECT_EQ(amountOf(buildings[0]->GetPendingUpgradeAmount(), COIN), 20);

    // 5 of 20 leaves 15 and no new level. The part payment has to reach the saved table by itself,
    // as the restart follows directly.
    buildings[0]->OnBuildingUpgradeAmountPaid(COIN, 5);
    restart();
    EXPECT_EQ(buildings[0]->GetBuildingLevel(), 1);
    EXPECT_EQ(amountOf(buildings[0]->GetPendingUpgradeAmount(), COIN), 15);
    EXPECT_EQ(label(*buildings[0], BUILDING_AREA_TYPE::UPGRADE_AREA, COIN), "15");

    buildings[0]->OnBuildingUpgradeAmountPaid(COIN, 15);
    EXPECT_EQ(buildings[0]->GetBuildingLevel(), 2);
    // The key holds an index that starts at 0, so level 2 is stored as 1.
    EXPECT_EQ(engine::preferences().getInt("Max Level for Visuals 4"), 1);
    restart();
    EXPECT_EQ(buildings[0]->GetBuildingLevel(), 2);
    // The paid amount starts again from nothing at each level: the 20 spent on level 2 is not
    // taken off the 40 for level 3.
    EXPECT_EQ(amountOf(buildings[0]->GetPendingUpgradeAmount(), COIN), 40);
    EXPECT_TRUE(buildings[0]->visualsToShowOnEachLevel[1].regularVisuals[0].gameObject->activeSelf());

    buildings[0]->OnBuildingUpgradeAmountPaid(COIN, 60);  // more than pending completes it too
    EXPECT_EQ(buildings[0]->GetBuildingLevel(), 3);
    // Two visual levels only: the stored level stays on the last one.
    EXPECT_EQ(engine::preferences().getInt("Max Level for Visuals 4"), 1);
    eng->runFrames(40);
    EXPECT_FALSE(buildings[0]->GetBuildingUpgradeArea()->gameObject().activeSelf());
    restart();
    EXPECT_EQ(buildings[0]->GetBuildingLevel(), 3);
    // At the top level there is nothing left to buy, so the pad must be off after a restart too,
    // not just after its shrinking.
    EXPECT_FALSE(buildings[0]->GetBuildingUpgradeArea()->gameObject().activeSelf());
}

TEST_F(BuildingPaymentTest, AFreshTableClearsVisualLevelsOfAnEarlierWorld) {
    // Index 3 is within range for the four visual levels below, so only the clearing of the key,
    // not a range check, can explain why that level stays off.
    engine::preferences().setInt("Max Level for Visuals 4", 3);
    engine::preferences().flush();
    BuildingSetup setup;
    setup.id = 4;
    setup.state = State::OPEN;
    setup.visualLevels = 4;
    // There is no saved table at this point, so the start creates one, and the old key is dropped
    // with it.
    restartWith(buildingsOnly({setup}));
    EXPECT_FALSE(engine::preferences().hasKey("Max Level for Visuals 4"));
    const auto& levels = buildings[0]->visualsToShowOnEachLevel;
    EXPECT_TRUE(levels[0].regularVisuals[0].gameObject->activeSelf());
    EXPECT_FALSE(levels[3].regularVisuals[0].gameObject->activeSelf());
}

TEST_F(BuildingPaymentTest, PaidAmountsAtTheEndsOfTheRangeInASaveNeverOverflow) {
    // A hand-edited or damaged save: paid amounts no payment could reach.
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    BuildingDictionary table;
    BuildingStateData::PaidAmounts overpaid;
    // Two amounts of 2147483647 would wrap to -2 in 32 bits, and the cost of 15 minus -2 would
    // read as 17 still owed. Held at the maximum, the sum leaves a total far below zero.
    overpaid.set(COIN, kMax);
    overpaid.set(RADIATION_TOKEN, kMax);
    table.set(1, BuildingStateData(1, State::LOCKED, overpaid, {}, VisualStyle::Regular));
    BuildingStateData::PaidAmounts negative;
    negative.set(COIN, kMin);
    table.set(2, BuildingStateData(1, State::LOCKED, negative, {}, VisualStyle::Regular));
    SaveLoadManager::SaveBuildingData(BuildingSavedData(table));
    BuildingSetup one;
    one.id = 1;
    one.unlockCost = {{COIN, 12}, {RADIATION_TOKEN, 3}};
    BuildingSetup two;
    two.id = 2;
    two.unlockCost = {{COIN, 12}};
    restartWith(buildingsOnly({one, two}));
    // Overpaid stays overpaid: the sum of the paid amounts stops at the top
    // instead of wrapping to a small debt.
    EXPECT_LT(buildings[0]->GetTotalPendingUnlockAmount(), 0);
    // 12 minus -2147483648 is 2147483660, which is above the 32-bit maximum, so the pending amount
    // is held at 2147483647.
    EXPECT_EQ(amountOf(buildings[1]->GetPendingUnlockAmount(), COIN), kMax);
    buildings[1]->OnBuildingUnlockAmountPay(COIN, 5);
    // After the payment of 5 the exact result is 2147483655, still 8 above the maximum, so the
    // pending amount does not move.
    EXPECT_EQ(amountOf(buildings[1]->GetPendingUnlockAmount(), COIN), kMax);
}

TEST_F(BuildingPaymentTest, MissingEntriesAndOutOfRangeVisualLevelsAreHarmless) {
    // A saved table that lacks building 2 and names no paid amounts for 1.
    BuildingDictionary table;
    // Empty paid amounts count as nothing paid, so the full 12 and 3 are expected to be pending
    // below.
    table.set(1, BuildingStateData(1, State::LOCKED, {}, {}, VisualStyle::Regular));
    SaveLoadManager::SaveBuildingData(BuildingSavedData(table));
    engine::preferences().setInt("Max Level for Visuals 2", 9);
    engine::preferences().flush();
    BuildingSetup one;
    one.id = 1;
    one.unlockCost = {{COIN, 12}, {RADIATION_TOKEN, 3}};
    BuildingSetup two;
    two.id = 2;
    two.state = State::OPEN;
    two.upgradable = true;
    two.upgradeCosts = {RequiredItemList({{COIN, 5}})};
    two.visualLevels = 0;
    restartWith(buildingsOnly({one, two}));
    EXPECT_EQ(amountOf(buildings[0]->GetPendingUnlockAmount(), COIN), 12);
    EXPECT_EQ(amountOf(buildings[0]->GetPendingUnlockAmount(), RADIATION_TOKEN), 3);
    const auto saved = savedFile();
    // The start fills the gap in the table: building 2 gets an entry from its authored state, and
    // the table is written back with it.
    ASSERT_TRUE(saved && saved->buildingStateDataDic.contains(2));
    EXPECT_EQ(saved->buildingStateDataDic.find(2)->currentState, State::OPEN);
    // No visual levels at all: the upgrade still raises the level.
    buildings[1]->OnBuildingUpgradeAmountPaid(COIN, 5);
    EXPECT_EQ(buildings[1]->GetBuildingLevel(), 2);
    // With no visual levels, the last index would be -1. The stored value ends at 0 instead, and
    // the planted 9 is gone.
    EXPECT_EQ(engine::preferences().getInt("Max Level for Visuals 2"), 0);
}

}  // namespace
}  // namespace worldtest
