// The game manager's experience, rewards, chests, world completion and
// return notifications.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>

#include "engine/analytics.h"
#include "engine/local_notifications.h"
#include "game/core/mobile_notification_controller.h"
#include "game_manager_test_support.h"

namespace {

using gm_test::GameManagerTest;
// Drives a real GameManager through experience grants, rewards, chest operations, world completion
// and return notifications, then compares its live records with what was written to disk. A test
// creates the manager, seeds its state, clears or installs the recorders it needs, and acts. The
// saved-file list, the counting UI, the analytics records and the sent notifications then show the
// side effects. The fixture's clock stands still unless a test moves it, and chest ids and
// notification times depend on that.
constexpr std::int32_t kMaxInt = 2147483647;

// A starting level and experience, the amount granted, and the pair that must result. The grant
// may be negative.
struct XpCase {
    const char* name;
    // GoogleTest prints a parameter through this operator when a case fails; without it the struct
    // would appear as raw bytes. The other case structs have one for the same reason.
    friend std::ostream& operator<<(std::ostream& out, const XpCase& c) { return out << c.name; }
    std::int32_t level, xp, grant;
    std::int32_t expectedLevel, expectedXp;
};

class XpGrant : public GameManagerTest, public ::testing::WithParamInterface<XpCase> {};

// Experience left after paying for a level stays in xp: in OneLevel 150 + 100 = 250, level 1 costs
// 200, and 50 remains at level 2.
TEST_P(XpGrant, ConvertsExperienceIntoLevelsAndSaves) {
    const XpCase& c = GetParam();
    GameManager& gm = createManager();
    PlayerData player = gm.GetPlayerData();
    player.currentXpLevel = c.level;
    player.xp = c.xp;
    // Seeding writes the player file too, so the list of saved files is cleared further down, just
    // before the grant. What it holds afterwards comes from GrantXp alone.
    gm.SavePlayerData(player);
    gm_test::CountingUi& ui = installUi();
    files.saved.clear();

    gm.GrantXp(c.grant);

    EXPECT_EQ(gm.GetPlayerData().currentXpLevel, c.expectedLevel);
    EXPECT_EQ(gm.GetPlayerData().xp, c.expectedXp);
    // The whole list is compared, so a grant that crosses three levels must still write the player
    // file once, not once per level.
    EXPECT_EQ(files.saved, std::vector<std::string>{"playerdata.dat"});
    EXPECT_EQ(SaveLoadManager::LoadPlayerData()->xp, c.expectedXp);
    EXPECT_EQ(ui.xp, 1);
}

// IntoLevel83 shows a saturated price of 2147483645, as 2147483647 leaves 2. PastTheIntRange pays
// the same price: 2147483640 + 2147483647 = 4294967287, less 2147483645 leaves 2147483642, which
// is too little for another level. In the negative case 10 - 50 would be -40, so xp becomes 0 and
// level 3 is kept.
INSTANTIATE_TEST_SUITE_P(
    GameManager, XpGrant,
    ::testing::Values(XpCase{"OneLevel", 1, 150, 100, 2, 50},
                      XpCase{"ThreeLevels", 1, 0, 1000, 4, 265},  // 200, 240 and 295 spent
                      XpCase{"NothingStillSaves", 1, 100, 0, 1, 100},
                      // Level 83 needs more than 32 bits would hold: the requirement saturates.
                      XpCase{"IntoLevel83", 82, 0, kMaxInt, 83, 2},
                      // xp + grant passes 2^31; summed in 64 bits, one saturated level is paid.
                      XpCase{"PastTheIntRange", 83, 2147483640, kMaxInt, 84, 2147483642},
                      XpCase{"NegativeStopsAtZero", 3, 10, -50, 3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The world and area that are current when the world is finished, and the world expected next. The
// area needs no expected field because it is 1 in every case.
struct WorldCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& out, const WorldCase& c) { return out << c.name; }
    std::int32_t world, area;
    std::int32_t expectedWorld;
};

class WorldCompletion : public GameManagerTest, public ::testing::WithParamInterface<WorldCase> {};

// The starting world and area are set through the reference that GetPlayerData returns, with no
// save. The new values can therefore reach the file only through OnWorldComplete.
TEST_P(WorldCompletion, AdvancesToTheNextWorldAtAreaOne) {
    const WorldCase& c = GetParam();
    GameManager& gm = createManager();
    gm.GetPlayerData().currentWorldId = c.world;
    gm.GetPlayerData().currentAreaId = c.area;

    gm.OnWorldComplete();

    EXPECT_TRUE(gm.isWorldComplete);
    EXPECT_EQ(gm.GetPlayerData().currentWorldId, c.expectedWorld);
    EXPECT_EQ(gm.GetPlayerData().currentAreaId, 1);
    const auto saved = SaveLoadManager::LoadPlayerData();
    EXPECT_EQ(saved->currentWorldId, c.expectedWorld);
    EXPECT_EQ(saved->currentAreaId, 1);
}

// World 4 has no successor, so the player stays there, yet the area still goes from 6 back to 1.
INSTANTIATE_TEST_SUITE_P(GameManager, WorldCompletion,
                         ::testing::Values(WorldCase{"World2", 2, 3, 3}, WorldCase{"LastWorldStays", 4, 6, 4},
                                           WorldCase{"World1", 1, 5, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// One reward holds all six entry types, so an entry that stopped the loop or touched another
// currency would show up in the totals below.
TEST_F(GameManagerTest, GrantRewardGrantsEachEntryInOrder) {
    GameManager& gm = createManager();
    gm_test::CountingUi& ui = installUi();
    const std::vector<RewardTypeAndAmount> rewards = {
        {REWARD_TYPE::COIN, 100},           {REWARD_TYPE::RADIATION_TOKEN, 7}, {REWARD_TYPE::XP, 250},
        {REWARD_TYPE::PLAYER_FRAGMENT, 3},  {REWARD_TYPE::WEAPON_FRAGMENT, 4}, {REWARD_TYPE::CHEST, 3},
    };

    gm.GrantReward(rewards, CHEST_TYPE::MEDIUM);

    // The EconomyData arguments are coins, radiation tokens, player fragments and weapon
    // fragments, in that order. The 7 tokens of the reward appear in neither the saved nor the
    // live count, although the token display is refreshed once.
    EXPECT_EQ(SaveLoadManager::LoadEconomyData(), EconomyData(100, 0, 3, 4))
        << "tokens are saved by the area progression, not by the reward";
    EXPECT_EQ(gm.GetRadiationTokenAmount(), 0);
    EXPECT_EQ(ui.tokens, 1);
    EXPECT_EQ(ui.coins, 1);
    // The 250 experience pays the 200 that level 1 costs and leaves 50.
    EXPECT_EQ(gm.GetPlayerData().currentXpLevel, 2);
    EXPECT_EQ(gm.GetPlayerData().xp, 50);

    const auto chests = SaveLoadManager::LoadChestData()->GetAllChests();
    ASSERT_EQ(chests.size(), 1) << "a chest entry of amount 3 adds one chest";
    // The id is "chest-" followed by the time on the fixture's clock, to the second.
    EXPECT_EQ(chests[0].chestId, "chest-5/17/2024 2:30:00 PM");
    EXPECT_EQ(chests[0].slotId, 0);
    EXPECT_EQ(chests[0].chestType, CHEST_TYPE::MEDIUM);
    EXPECT_FALSE(chests[0].isInstantOpenChest);
    EXPECT_FALSE(chests[0].HasChestStartedOpenning());

    const auto& events = engine::publisherAnalytics().records();
    // Of the six entries only the coins leave an analytics record. Its "final" field equals the
    // coin balance after the grant, 0 + 100.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, "currency");
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"flow", "source"},   {"currency", "COIN"},  {"amount", "100"},   {"final", "100"},
        {"itemType", "WORLD COMPLETE REWARD"}, {"itemId", "1"}, {"reason", "other"}};
    EXPECT_EQ(events[0].fields, fields);
    EXPECT_FALSE(events[0].parent);
}

// Slots already occupied before the reward, and the slot the new chest should get.
struct SlotCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& out, const SlotCase& c) { return out << c.name; }
    std::vector<std::int32_t> taken;
    std::optional<std::int32_t> newSlot;  // nothing: the chest is skipped
};

class ChestSlotChoice : public GameManagerTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(ChestSlotChoice, ChestRewardTakesTheFreeSlotOrIsSkipped) {
    const SlotCase& c = GetParam();
    GameManager& gm = createManager();
    // The old chests are SMALL and the reward is LARGE, so the new one can be told apart by its
    // type.
    for (std::int32_t slot : c.taken)
        gm.AddNewChest(Chest("old-" + std::to_string(slot), slot, CHEST_TYPE::SMALL, false));

    // The coin entry comes after the chest on purpose: a full chest row must skip only that entry
    // and go on with the next.
    gm.GrantReward({{REWARD_TYPE::CHEST, 1}, {REWARD_TYPE::COIN, 20}}, CHEST_TYPE::LARGE);

    const auto& chests = gm.GetChestData().GetAllChests();
    EXPECT_EQ(gm.GetCoinAmount(), 20) << "the rest of the reward is granted either way";
    if (c.newSlot) {
        ASSERT_EQ(chests.size(), static_cast<std::int32_t>(c.taken.size()) + 1);
        // A new chest is appended, so it is the last element whatever slot number it received.
        EXPECT_EQ(chests[static_cast<std::size_t>(chests.size() - 1)].slotId, *c.newSlot);
    } else {
        EXPECT_EQ(chests.size(), 3);
        EXPECT_TRUE(std::none_of(chests.begin(), chests.end(), [](const Chest& ch) { return ch.chestType == CHEST_TYPE::LARGE; }));
    }
}

// There are three slots, 0 to 2, and the lowest free one is taken. {2, 1} lists the occupied slots
// out of order to show that the choice goes by slot number and not by position in the list.
INSTANTIATE_TEST_SUITE_P(GameManager, ChestSlotChoice,
                         ::testing::Values(SlotCase{"Empty", {}, 0}, SlotCase{"ZeroAndTwo", {0, 2}, 1},
                                           SlotCase{"OneAndTwo", {2, 1}, 0},
                                           SlotCase{"AllFull", {0, 1, 2}, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// The clock does not move between grants, so all the ids share one time stamp and need a suffix to
// differ. The second chest gets "-2" and the third "-3", whether they come from one reward or two.
TEST_F(GameManagerTest, ChestsGrantedInTheSameSecondGetDistinctIds) {
    GameManager& gm = createManager();
    const std::string base = "chest-5/17/2024 2:30:00 PM";

    gm.GrantReward({{REWARD_TYPE::CHEST, 1}, {REWARD_TYPE::CHEST, 1}}, CHEST_TYPE::SMALL);
    gm.GrantReward({{REWARD_TYPE::CHEST, 1}}, CHEST_TYPE::MEDIUM);

    const auto& chests = gm.GetChestData().GetAllChests();
    ASSERT_EQ(chests.size(), 3);
    EXPECT_EQ(chests[0].chestId, base);
    EXPECT_EQ(chests[1].chestId, base + "-2");
    EXPECT_EQ(chests[2].chestId, base + "-3");

    // The chest operations act on the first match, so each id reaches its own chest.
    gm.StartChestOpening(base + "-3");
    EXPECT_FALSE(chests[0].HasChestStartedOpenning());
    EXPECT_TRUE(chests[2].HasChestStartedOpenning());
    // Removing "-2" closes the gap in the list, leaving the plain id and "-3". The next chest is
    // therefore appended at index 2, while it takes over both the freed id and the freed slot 1.
    gm.DeleteOpenedChest(base + "-2");
    gm.GrantReward({{REWARD_TYPE::CHEST, 1}}, CHEST_TYPE::LARGE);
    EXPECT_EQ(chests[2].chestId, base + "-2") << "a freed id may be used again";
    EXPECT_EQ(chests[2].slotId, 1);
}

TEST_F(GameManagerTest, ChestOperationsChangeTheFirstMatchAndAlwaysSave) {
    GameManager& gm = createManager();
    gm.AddNewChest(Chest("a", 0, CHEST_TYPE::SMALL, false));
    gm.AddNewChest(Chest("b", 1, CHEST_TYPE::MEDIUM, false));

    gm.StartChestOpening("b");
    // Reducing the time by 60 seconds moves the recorded start 60 seconds into the past, so the
    // chest counts as having been opening for longer.
    gm.ReduceChestTime("b", 60);
    // The id selects the chest to replace; slot and type come from the argument, so "a" moves from
    // slot 0 to 2 and from SMALL to LARGE.
    gm.UpdateChest(Chest("a", 2, CHEST_TYPE::LARGE, true));
    const auto& chests = gm.GetChestData().GetAllChests();
    EXPECT_FALSE(chests[0].HasChestStartedOpenning());
    EXPECT_TRUE(chests[1].HasChestStartedOpenning());
    EXPECT_EQ(chests[1].GetChestStartOpenTime().ticks(), now.addSeconds(-60).ticks());
    EXPECT_EQ(chests[0].chestType, CHEST_TYPE::LARGE);
    EXPECT_EQ(chests[0].slotId, 2);

    files.saved.clear();
    // This has to be a copy. A reference would follow the manager's own data and the comparison
    // below could not fail.
    const ChestData before = gm.GetChestData();
    gm.StartChestOpening("missing");
    gm.ReduceChestTime("missing", 10);
    gm.DeleteOpenedChest("missing");
    gm.UpdateChest(Chest("missing", 0, CHEST_TYPE::SMALL, false));
    EXPECT_EQ(gm.GetChestData(), before) << "an id that matches nothing changes nothing";
    // Four calls without a match give four writes of the chest file.
    EXPECT_EQ(files.saved, std::vector<std::string>(4, "chestData.dat")) << "but the file is still written";

    gm.DeleteOpenedChest("a");
    ASSERT_EQ(chests.size(), 1);
    EXPECT_EQ(chests[0].chestId, "b");
    EXPECT_EQ(*SaveLoadManager::LoadChestData(), gm.GetChestData());
}

// Adds a notification controller to the fixture and gives short access to the service's log of
// sent notifications. With runsOnPhone false a test registers the channel itself.
class Notifications : public GameManagerTest {
protected:
    MobileNotificationController& addController(bool runsOnPhone) {
        auto& c = eng->createObject("Notifications").addComponent<MobileNotificationController>();
        c.runsOnPhone = runsOnPhone;
        return c;
    }
    // The channel the phone build registers at start.
    static void registerChannel() {
        engine::localNotifications().registerChannel(
            {std::string(MobileNotificationController::channelId), "ZVK", "ZVK Notifications", "Main",
             engine::NotificationImportance::High});
    }
    // Returns the service's own list by reference, so a later call also sees notifications sent in
    // the meantime.
    static const std::vector<engine::SentNotification>& sent() { return engine::localNotifications().sent(); }
};

// Walks the clock through 0, 5 and 7 hours. The six-hour notification is due before the last step
// and the 24-hour one is not, so only the first may be scheduled again.
TEST_F(Notifications, ReturnNotificationsAreNotAddedWhileEarlierOnesArePending) {
    GameManager& gm = createManager();
    gm.mobileNotificationController = addController(false);
    registerChannel();
    // A copy, because the test moves now later on and still measures from the first call.
    const engine::DateTime start = now;

    gm.ScheduleInitNotifications();

    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[0].notification.title, "Master Dore!");
    EXPECT_EQ(sent()[0].notification.text, "Monsters Are Attacking Our Payload, Defeat Them!");
    EXPECT_EQ(sent()[0].notification.fireTimeTicks, start.addSeconds(6 * 3600).ticks());
    EXPECT_EQ(sent()[1].notification.title, "Hey Chief!");
    EXPECT_EQ(sent()[1].notification.text, "We Need You To Defeat Those Monsters!");
    EXPECT_EQ(sent()[1].notification.fireTimeTicks, start.addSeconds(24 * 3600).ticks());
    const GameMetaData saved = *SaveLoadManager::LoadGameMetaData();
    // Both the ids and the due times go into the metadata file, so they are there after a restart
    // as well.
    EXPECT_EQ(saved.GetNotificationId(NotificationType::GAME_SIX_HOUR), sent()[0].id);
    EXPECT_EQ(saved.GetNotificationId(NotificationType::GAME_TWENTY_FOUR_HOUR), sent()[1].id);
    EXPECT_EQ(saved.SixHourNotificationTime, start.addSeconds(6 * 3600));
    EXPECT_EQ(saved.TwentyFourHourNotificationTime, start.addSeconds(24 * 3600));

    now = start.addSeconds(5 * 3600);
    gm.ScheduleInitNotifications();
    EXPECT_EQ(sent().size(), 2u) << "within 6 hours of the first call nothing is scheduled";

    now = start.addSeconds(7 * 3600);
    gm.ScheduleInitNotifications();
    ASSERT_EQ(sent().size(), 3u) << "the six-hour one has passed, the 24-hour one is still pending";
    EXPECT_EQ(sent()[2].notification.title, "Master Dore!");
    EXPECT_EQ(gm.GetGameMetaData().GetNotificationId(NotificationType::GAME_SIX_HOUR), sent()[2].id);
}

// The test makes no scheduling call itself: the controller asks for permission and everything
// follows from running frames.
TEST_F(Notifications, AllowedPermissionSchedulesOneSecondLaterAndRefusalNever) {
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed ? "allowed" : "refused");
        // GoogleTest has already run SetUp before the body, so each pass first tears that state
        // down and builds it anew. Otherwise the refused pass would still hold the two
        // notifications of the allowed one. The last SetUp is matched by the framework's own
        // TearDown.
        TearDown();
        SetUp();
        engine::localNotifications().scriptPermissionAnswer(
            allowed ? engine::NotificationPermission::Allowed : engine::NotificationPermission::Denied, 3);
        GameManager& gm = createManager();
        gm.mobileNotificationController = addController(true);

        eng->runFrames(5);  // start, three pending polls, the answer
        EXPECT_TRUE(sent().empty());
        // 70 frames at 60 per second are about 1.17 seconds, enough to pass the one-second delay
        // that kept the list empty above.
        eng->runFrames(70);  // a little over one second at 60 frames per second

        EXPECT_EQ(sent().size(), allowed ? 2u : 0u);
    }
}

TEST_F(Notifications, SchedulingForgetsTheEarlierIdWithoutCancelling) {
    GameManager& gm = createManager();
    gm.mobileNotificationController = addController(false);
    registerChannel();

    // The last three arguments are a delay whose final part is seconds, so 1800 means half an
    // hour.
    gm.ScheduleNotification(NotificationType::CHEST_OPEN_SCHEDULE_SLOT_TWO, "Chest Opened",
                            "Your chest is ready to open", 0, 0, 1800);
    gm.ScheduleNotification(NotificationType::CHEST_OPEN_SCHEDULE_SLOT_TWO, "Chest Opened",
                            "Your chest is ready to open", 0, 0, 900);

    ASSERT_EQ(sent().size(), 2u);
    // The metadata has room for one id per notification type. The first notification stays
    // scheduled, but its id is replaced by the second one's and can no longer be looked up there.
    EXPECT_TRUE(engine::localNotifications().isScheduled(sent()[0].id));
    EXPECT_EQ(SaveLoadManager::LoadGameMetaData()->GetNotificationId(NotificationType::CHEST_OPEN_SCHEDULE_SLOT_TWO),
              sent()[1].id);
    EXPECT_EQ(sent()[1].notification.fireTimeTicks, now.addSeconds(900).ticks());

    // Without the service (headless) nothing is scheduled and no id is kept.
    gm.mobileNotificationController = nullptr;
    gm.ScheduleNotification(NotificationType::CHEST_OPEN_SCHEDULE_SLOT_TWO, "Chest Opened",
                            "Your chest is ready to open", 0, 0, 60);
    EXPECT_EQ(sent().size(), 2u);
    // The id stored by the previous call is overwritten with -1 in the file, even though no new
    // notification takes its place.
    EXPECT_EQ(SaveLoadManager::LoadGameMetaData()->GetNotificationId(NotificationType::CHEST_OPEN_SCHEDULE_SLOT_TWO),
              -1);
}

}  // namespace
