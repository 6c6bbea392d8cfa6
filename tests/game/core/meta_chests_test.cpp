// Chest slots, the one-at-a-time opening, rewards on open and the free
// rewards of the shop: timers from the saved times across restarts and time
// in the background, a double tap granting once, and the notifications each
// schedules (kept across a restart on the desktop).
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>

#include "engine/local_notifications.h"
#include "engine/random.h"
#include "game/core/meta/chest_opening.h"
#include "game/core/meta/free_rewards.h"
#include "game/core/mobile_notification_controller.h"
#include "game/core/notification_keeper.h"
#include "game/core/statics.h"
#include "game_manager_test_support.h"

namespace {

using gm_test::GameManagerTest;

// Shares one clock among its tests: the engine's clock reads the fixture's now, so wait, or
// assigning now directly, moves time for the game and for the checks alike.
class MetaChestTest : public GameManagerTest {
protected:
    // A game manager with the notification service beside it, as scene 0 places them.
    GameManager& createWithNotifications() {
        // The batch holds back the creation calls until endBatch, so the manager already has its
        // notification service when its own call runs.
        eng->beginBatch();
        MobileNotificationController& service =
            eng->createObject("Notifications").addComponent<MobileNotificationController>();
        GameManager& gm = eng->createObject("GameManager").addComponent<GameManager>();
        gm.mobileNotificationController = &service;
        eng->endBatch();
        return gm;
    }
    GameManager& restartWithNotifications() {
        // Keeps the order of SetUp: the old engine goes first, statics are reset, then folder,
        // clock and store are set before a new engine exists. The value of now is left alone, so
        // time that passed while the game was closed still counts. References to the old manager
        // are dead afterwards.
        eng.reset();
        engine::resetStatics();
        engine::setDataFolderOverride(folder);
        engine::DateTime::setClock([this] { return now; });
        bindStore();
        eng = std::make_unique<engine::Engine>();
        return createWithNotifications();
    }
    void addChest(GameManager& gm, const char* id, std::int32_t slot, CHEST_TYPE type) {
        gm.AddNewChest(Chest(id, slot, type, false));
    }
    // Takes negative values too, which is how a clock set back is played.
    void wait(std::int64_t seconds) { now = now.addSeconds(seconds); }
    // A constant seed makes the drawn rewards the same on each run.
    engine::Random random{7};
};

TEST_F(MetaChestTest, AMediumChestCountsDownFromItsSavedStartAcrossARestart) {
    GameManager& gm = createManager();
    addChest(gm, "c1", 1, CHEST_TYPE::MEDIUM);
    EXPECT_EQ(ChestOpening::Slot(gm.GetChestData(), 1, now).look, ChestSlotLook::Locked);
    // A chest that has not been started already reports its full time, 3600 seconds for MEDIUM.
    EXPECT_FLOAT_EQ(ChestOpening::Slot(gm.GetChestData(), 1, now).remainingSeconds, 3600);
    ASSERT_EQ(ChestOpening::StartOpening(gm, "c1"), PurchaseResult::Done);
    wait(1);
    const ChestSlotState oneSecond = ChestOpening::Slot(gm.GetChestData(), 1, now);
    EXPECT_EQ(oneSecond.look, ChestSlotLook::CountingDown);
    // 3600 - 1 = 3599 seconds, shown as 59 minutes and 59 seconds.
    EXPECT_EQ(Statics::FormatTime(oneSecond.remainingSeconds), "00:59:59");

    // Closed for 40 minutes, then 20 more in the background: the time counts all the same.
    wait(40 * 60);
    GameManager& again = restartWithNotifications();
    // 1 + 2400 seconds have passed since the start, so 3600 - 2401 = 1199 are left. The count
    // comes from the saved start time, since the manager that started it is gone.
    EXPECT_NEAR(ChestOpening::Slot(again.GetChestData(), 1, now).remainingSeconds, 20 * 60 - 1, 0.01);
    // Lands exactly on 3600 seconds: the chest is Ready at zero, not one second after it.
    wait(20 * 60 - 1);
    EXPECT_EQ(ChestOpening::Slot(again.GetChestData(), 1, now).look, ChestSlotLook::Ready);
    EXPECT_EQ(ChestOpening::Slot(again.GetChestData(), 0, now).look, ChestSlotLook::Empty);
}

TEST_F(MetaChestTest, OnlyOneChestOpensAtATime) {
    GameManager& gm = createManager();
    addChest(gm, "a", 0, CHEST_TYPE::SMALL);
    addChest(gm, "b", 2, CHEST_TYPE::LARGE);
    ASSERT_EQ(ChestOpening::StartOpening(gm, "a"), PurchaseResult::Done);
    EXPECT_EQ(ChestOpening::StartOpening(gm, "b"), PurchaseResult::AnotherChestOpening);
    // The chest's own state decides before the one-at-a-time rule: a started chest gives Ignored,
    // not AnotherChestOpening, although a chest is opening.
    EXPECT_EQ(ChestOpening::StartOpening(gm, "a"), PurchaseResult::Ignored) << "already started";
    EXPECT_EQ(ChestOpening::StartOpening(gm, "nope"), PurchaseResult::Ignored);
    // Read from the file, to show that the refused start was not saved either.
    EXPECT_FALSE(ChestOpening::Find(*SaveLoadManager::LoadChestData(), "b")->HasChestStartedOpenning());

    // A SMALL chest takes 1800 seconds. It has to be opened, not just be ready, before this test
    // starts the next one.
    wait(1800);
    ASSERT_TRUE(ChestOpening::Open(gm, "a", random));
    EXPECT_EQ(ChestOpening::StartOpening(gm, "b"), PurchaseResult::Done) << "free again once opened";
}

TEST_F(MetaChestTest, OpeningGrantsTheRewardAtOnceAndOnlyOnce) {
    GameManager& gm = createManager();
    addChest(gm, "c", 0, CHEST_TYPE::LARGE);
    EXPECT_FALSE(ChestOpening::Open(gm, "c", random)) << "not started";
    ChestOpening::StartOpening(gm, "c");
    // A LARGE chest takes 7200 seconds. Stopping at 7199 and then adding one pins the limit from
    // both sides.
    wait(7199);
    EXPECT_FALSE(ChestOpening::Open(gm, "c", random)) << "one second to go";
    wait(1);

    // The reward is drawn inside Open, so the test compares the files with the returned value and
    // not with constants.
    const std::optional<OpenedChest> opened = ChestOpening::Open(gm, "c", random);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->chestType, CHEST_TYPE::LARGE);
    EXPECT_FALSE(ChestOpening::Open(gm, "c", random)) << "a second tap finds no chest";

    // Already in the files, before any reveal is played: a reveal cut short loses nothing.
    const EconomyData saved = *SaveLoadManager::LoadEconomyData();
    // The saved totals can equal the reward only because a new manager starts with empty balances.
    EXPECT_EQ(saved.coinCount, opened->reward.rewardCoin);
    EXPECT_EQ(saved.playerFragment, opened->reward.playerFragment);
    EXPECT_EQ(saved.weaponFragment, opened->reward.weaponFragment);
    EXPECT_EQ(SaveLoadManager::LoadChestData()->GetAllChests().size(), 0);
}

TEST_F(MetaChestTest, ChestContentsStayInsideTheirRanges) {
    struct Range {
        CHEST_TYPE type;
        std::int32_t coinLo, coinHi, fragLo, fragHi;
    };
    // NONE is listed with the same ranges as LARGE: a type without contents of its own is expected
    // to pay like the largest chest.
    for (const Range r : {Range{CHEST_TYPE::SMALL, 100, 500, 5, 10}, Range{CHEST_TYPE::MEDIUM, 800, 1500, 20, 30},
                          Range{CHEST_TYPE::LARGE, 2000, 3000, 30, 50}, Range{CHEST_TYPE::NONE, 2000, 3000, 30, 50}}) {
        SCOPED_TRACE(std::string(enumName(r.type)));
        bool lowSeen = false, highSeen = false;
        // Coins move in steps of 100, so LARGE has 11 possible amounts, 2000 to 3000. If these are
        // equally likely, 400 draws all but rule out missing either end. Fragments are only
        // checked against their limits.
        for (int i = 0; i < 400; ++i) {
            const ChestReward c = ChestOpening::GetChestReward(r.type, random);
            EXPECT_EQ(c.rewardCoin % 100, 0);
            EXPECT_GE(c.rewardCoin, r.coinLo);
            EXPECT_LE(c.rewardCoin, r.coinHi);
            EXPECT_GE(c.playerFragment, r.fragLo);
            EXPECT_LE(c.playerFragment, r.fragHi);
            EXPECT_GE(c.weaponFragment, r.fragLo);
            EXPECT_LE(c.weaponFragment, r.fragHi);
            lowSeen |= c.rewardCoin == r.coinLo;
            highSeen |= c.rewardCoin == r.coinHi;
        }
        EXPECT_TRUE(lowSeen && highSeen) << "both ends of the coin range are reachable";
    }
}

TEST_F(MetaChestTest, AFullSetOfSlotsTakesNoFurtherChest) {
    GameManager& gm = createManager();
    // The reward names no slot. The manager finds a free one, so three grants fill slots 0, 1 and
    // 2 in turn.
    gm.GrantReward({{REWARD_TYPE::CHEST, 1}}, CHEST_TYPE::SMALL);
    gm.GrantReward({{REWARD_TYPE::CHEST, 1}}, CHEST_TYPE::MEDIUM);
    gm.GrantReward({{REWARD_TYPE::CHEST, 1}}, CHEST_TYPE::LARGE);
    // The fourth chest has nowhere to go and is dropped, while the coins of the same reward still
    // arrive. A full set of slots must not cancel the whole grant.
    gm.GrantReward({{REWARD_TYPE::CHEST, 1}, {REWARD_TYPE::COIN, 40}}, CHEST_TYPE::LARGE);
    const ChestData saved = *SaveLoadManager::LoadChestData();
    ASSERT_EQ(saved.GetAllChests().size(), 3);
    for (std::int32_t slot = 0; slot < 3; ++slot)
        EXPECT_EQ(ChestOpening::Slot(saved, slot, now).look, ChestSlotLook::Locked) << slot;
    EXPECT_EQ(ChestOpening::Slot(saved, 2, now).chest->chestType, CHEST_TYPE::LARGE);
    EXPECT_EQ(gm.GetCoinAmount(), 40) << "the rest of the reward is still paid";
}

TEST_F(MetaChestTest, StartingAChestSchedulesItsSlotsNotification) {
    GameManager& gm = createWithNotifications();
    addChest(gm, "c", 1, CHEST_TYPE::MEDIUM);
    now = now.addSeconds(0);
    ASSERT_EQ(ChestOpening::StartOpening(gm, "c"), PurchaseResult::Done);
    // Slots count from 0 but the notification types from one, so slot 1 uses SLOT_TWO. The id is
    // kept in the meta record, where it can be looked up later.
    const std::int32_t id = gm.GetGameMetaData().GetNotificationId(NotificationType::CHEST_OPEN_SCHEDULE_SLOT_TWO);
    ASSERT_GT(id, 0);
    const auto& sent = engine::localNotifications().sent();
    // Looked up by id, so the test does not depend on what else was sent or in which order.
    const auto it = std::find_if(sent.begin(), sent.end(), [id](const auto& n) { return n.id == id; });
    ASSERT_NE(it, sent.end());
    EXPECT_EQ(it->notification.title, "Chest Opened");
    EXPECT_EQ(it->notification.text, "Your chest is ready to open");
    // now has not moved since StartOpening, so this is the start time plus the 3600 seconds of a
    // MEDIUM chest.
    EXPECT_EQ(it->notification.fireTimeTicks, now.addSeconds(3600).ticks());
    EXPECT_EQ(it->channel, "ZVK_Ret_Channel");
}

// ---- notifications across a restart ------------------------------------------

TEST_F(MetaChestTest, NotificationsAreKeptAndTheDueOnesShownAtTheNextStart) {
    GameManager& gm = createWithNotifications();
    MobileNotificationController& service = *gm.mobileNotificationController.get();
    // Two hours later the first of these, set for 30 minutes, is due and the 24 hour one is not.
    // The third would be due as well, so its absence below can only come from the cancel.
    const std::int32_t soon = service.ScheduleNotification("Chest Opened", "Your chest is ready to open", 0, 30, 0);
    const std::int32_t later = service.ScheduleNotification("Hey Chief!", "Come back", 24, 0, 0);
    const std::int32_t dropped = service.ScheduleNotification("Gone", "cancelled", 1, 0, 0);
    service.CancelTemporaryNotification(dropped);

    wait(2 * 3600);  // the game is closed for two hours
    GameManager& again = restartWithNotifications();
    // Taking the due notifications also uses them up, which is why a second call comes back empty.
    const std::vector<engine::LocalNotification> due = MobileNotificationController::TakeDueNotifications();
    ASSERT_EQ(due.size(), 1u) << "the cancelled one never shows";
    EXPECT_EQ(due[0].text, "Your chest is ready to open");
    EXPECT_TRUE(MobileNotificationController::TakeDueNotifications().empty()) << "shown once";
    // The one still to come is scheduled again under the id the meta record may hold.
    EXPECT_TRUE(engine::localNotifications().isScheduled(later));
    EXPECT_FALSE(engine::localNotifications().isScheduled(soon));
    const std::int32_t next = again.mobileNotificationController.get()->ScheduleNotification("x", "y", 1, 0, 0);
    EXPECT_GT(next, later) << "new ids never reuse a kept one";

    // This third start proves that the shown one has left the saved file as well as the memory.
    // The 24 hour one still has almost 22 hours to go.
    wait(60);
    restartWithNotifications();
    EXPECT_TRUE(MobileNotificationController::TakeDueNotifications().empty()) << "not shown a second time";
}

TEST_F(MetaChestTest, ADamagedNotificationFileIsSetAsideAndTheGameStarts) {
    {
        // JSON cut off in the middle of a value, like a write that never finished. The inner
        // braces close the stream, so the text is on disk before the service reads it.
        std::ofstream out(std::filesystem::path(folder) / NotificationKeeper::kFileName);
        out << "{ \"notifications\": [ { \"id\": ";
    }
    // Captured only around the creation, so the warning must come from loading the file.
    testing::internal::CaptureStderr();
    createWithNotifications();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("damaged"), std::string::npos) << err;
    EXPECT_TRUE(MobileNotificationController::TakeDueNotifications().empty());
    // The unreadable file is kept under a second name instead of being deleted.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / "notifications.json.damaged"));
}

TEST_F(MetaChestTest, ThePermissionAskSchedulesTheReturnNotificationsOnTheDesktop) {
    GameManager& gm = createWithNotifications();
    // The frames must cover the answer plus the one second delay. With too few, nothing would be
    // scheduled yet and the ids would still be unset.
    eng->runFrames(80);  // the answer, then one second later the scheduling
    EXPECT_GT(gm.GetGameMetaData().GetNotificationId(NotificationType::GAME_SIX_HOUR), 0);
    EXPECT_GT(gm.GetGameMetaData().GetNotificationId(NotificationType::GAME_TWENTY_FOUR_HOUR), 0);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / NotificationKeeper::kFileName));
}

// ---- free rewards -----------------------------------------------------------------

struct CoinCase {
    std::int32_t amount, paid;
};

TEST_F(MetaChestTest, FreeCoinsArePaidInFiftyWholeParts) {
    // The amount is divided by 50 without remainder and only whole parts are paid: 1010 / 50 = 20
    // parts of 50 = 1000. Below 50 the parts are empty, so 49 pays 0, and a negative amount takes
    // nothing away.
    for (const CoinCase c : {CoinCase{1000, 1000}, CoinCase{1010, 1000}, CoinCase{49, 0}, CoinCase{-5, 0}})
        EXPECT_EQ(FreeRewards::CoinsPaid(c.amount), c.paid) << c.amount;
}

TEST_F(MetaChestTest, AFirstStartShowsEveryFreeRewardReady) {
    GameManager& gm = createManager();
    for (FreeRewardKind kind : {FreeRewardKind::Coin, FreeRewardKind::PlayerFragment, FreeRewardKind::WeaponFragment,
                                FreeRewardKind::Chest})
        EXPECT_TRUE(FreeRewards::IsAvailable(gm.GetGameMetaData(), kind, now));
}

TEST_F(MetaChestTest, FreeFragmentsAreCreditedAtThePressAndWaitSixHoursAcrossARestart) {
    GameManager& gm = createWithNotifications();
    // Moves the clock to a round hour before the press. The saved collection time is then 08:00,
    // and the times below can be read straight off the clock.
    now = *engine::DateTime::fromCivil(2024, 5, 17, 8, 0, 0, engine::DateTimeKind::Local);
    ASSERT_EQ(FreeRewards::CollectCurrency(gm, REWARD_TYPE::PLAYER_FRAGMENT, 15), PurchaseResult::Done);
    // The first press has already stored its collection time, so this one finds the card waiting.
    EXPECT_EQ(FreeRewards::CollectCurrency(gm, REWARD_TYPE::PLAYER_FRAGMENT, 15), PurchaseResult::Ignored)
        << "a double tap grants once";
    // Paid and saved at the press: a kill or a quit while the icons fly loses nothing.
    EXPECT_EQ(SaveLoadManager::LoadEconomyData()->playerFragment, 15);
    EXPECT_GT(gm.GetGameMetaData().GetNotificationId(NotificationType::SIX_HOUR_PLAYER_FRAGMENT), 0);

    now = *engine::DateTime::fromCivil(2024, 5, 17, 10, 0, 0, engine::DateTimeKind::Local);
    GameManager& again = restartWithNotifications();
    // Collected at 08:00 and read at 10:00: 6 - 2 = 4 hours left, counted from the saved time by a
    // manager that never saw the press.
    const float left = FreeRewards::RemainingSeconds(again.GetGameMetaData(), FreeRewardKind::PlayerFragment, now);
    EXPECT_EQ(Statics::FormatTime(left), "04:00:00");
    EXPECT_TRUE(FreeRewards::IsAvailable(again.GetGameMetaData(), FreeRewardKind::Coin, now)) << "cards are separate";

    // Exactly six hours after the press: the card is ready at the limit itself.
    now = *engine::DateTime::fromCivil(2024, 5, 17, 14, 0, 0, engine::DateTimeKind::Local);
    EXPECT_TRUE(FreeRewards::IsAvailable(again.GetGameMetaData(), FreeRewardKind::PlayerFragment, now));
    ASSERT_EQ(FreeRewards::CollectCurrency(again, REWARD_TYPE::PLAYER_FRAGMENT, 15), PurchaseResult::Done);
    // 15 from before the restart plus 15 now, so the saved balance was loaded and added to, not
    // replaced.
    EXPECT_EQ(again.GetPlayerFragment(), 30);
}

TEST_F(MetaChestTest, CurrencyCardsPayTheirOwnCounter) {
    GameManager& gm = createManager();
    ASSERT_EQ(FreeRewards::CollectCurrency(gm, REWARD_TYPE::COIN, 1010), PurchaseResult::Done);
    ASSERT_EQ(FreeRewards::CollectCurrency(gm, REWARD_TYPE::WEAPON_FRAGMENT, 12), PurchaseResult::Done);
    EXPECT_EQ(gm.GetCoinAmount(), 1000);
    EXPECT_EQ(gm.GetWeaponFragment(), 12);
    EXPECT_EQ(gm.GetPlayerFragment(), 0);
    // Each card stores its own time. The untouched one still holds resetDateTime, the value that
    // stands for never collected.
    EXPECT_EQ(SaveLoadManager::LoadGameMetaData()->freeCoinCollectionTime, now);
    EXPECT_EQ(SaveLoadManager::LoadGameMetaData()->freePlayerFragmentCollectionTime, Statics::resetDateTime);
}

TEST_F(MetaChestTest, TheFreeChestOpensAtOnceAndWaitsADay) {
    GameManager& gm = createWithNotifications();
    // No slot and no opening time are involved: the contents are drawn, paid and returned in one
    // call.
    const std::optional<ChestReward> reward = FreeRewards::CollectChest(gm, CHEST_TYPE::MEDIUM, random);
    ASSERT_TRUE(reward);
    EXPECT_FALSE(FreeRewards::CollectChest(gm, CHEST_TYPE::MEDIUM, random)) << "a double tap grants once";
    EXPECT_EQ(SaveLoadManager::LoadEconomyData()->coinCount, reward->rewardCoin);
    EXPECT_EQ(gm.GetChestData().GetAllChests().size(), 0) << "never takes a slot";
    EXPECT_GT(gm.GetGameMetaData().GetNotificationId(NotificationType::CHEST_TWENTY_FOUR_HOUR), 0);
    // One second short of 24 hours. The restart in the next check ends the manager behind gm, so
    // the last check asks GetInstance for the new one instead.
    wait(86399);
    EXPECT_FALSE(FreeRewards::IsAvailable(restartWithNotifications().GetGameMetaData(), FreeRewardKind::Chest, now));
    wait(1);
    EXPECT_TRUE(FreeRewards::IsAvailable(GameManager::GetInstance()->GetGameMetaData(), FreeRewardKind::Chest, now));
}

TEST_F(MetaChestTest, AClockSetBackNeverWaitsLongerThanOneTimer) {
    GameManager& gm = createManager();
    ASSERT_EQ(FreeRewards::CollectCurrency(gm, REWARD_TYPE::COIN, 100), PurchaseResult::Done);
    // The collection time now lies three days ahead. Plain subtraction would give 21600 + 259200 =
    // 280800 seconds to wait; the expected result is capped at one full timer, 21600.
    wait(-3 * 86400);
    EXPECT_FLOAT_EQ(FreeRewards::RemainingSeconds(gm.GetGameMetaData(), FreeRewardKind::Coin, now), 21600);
}

}  // namespace
