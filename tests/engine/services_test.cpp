/*
 * Drives the engine's shared services (notifications, analytics, random seeds, data folder,
 * network state) and checks what each one records or answers. The services are reached through
 * accessor functions and keep their state from call to call, so the fixtures reset them around
 * tests and the last test checks that one global reset restores several of them together. Time
 * never comes from a clock here: notification tests pass tick values in and move delivery on by
 * hand. Failures and delayed answers are scripted on the service before the call that meets them.
 */
#include <gtest/gtest.h>

#include "engine/analytics.h"
#include "engine/local_notifications.h"
#include "engine/data_folder.h"
#include "engine/network.h"
#include "engine/random.h"
#include "engine/static_reset.h"

namespace {

// 36,000,000,000 ticks per hour is 3600 s times 10,000,000, so one tick is 100 ns.
constexpr std::int64_t kTicksPerHour = 36'000'000'000LL;

class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The service outlives each test, so old records and channels go first; the channel must
        // then exist before send() will accept its id.
        service.reset();
        service.registerChannelGroup({"Main", "ZVK Notifications"});
        service.registerChannel({"ZVK_Ret_Channel", "ZVK", "ZVK Notifications", "Main",
                                 engine::NotificationImportance::High});
    }
    engine::LocalNotificationService& service = engine::localNotifications();
};

TEST_F(NotificationsTest, ScheduleQueryCancelAndDeliver) {
    const std::int64_t now = 1000 * kTicksPerHour;
    // Records are kept in sending order, so sent()[0] is this one and sent()[1] is the chest
    // below.
    const auto six = service.send({"Come back", "Rewards wait", now + 6 * kTicksPerHour}, "ZVK_Ret_Channel");
    const auto day = service.send({"Chest", "Ready", now + 24 * kTicksPerHour}, "ZVK_Ret_Channel");
    EXPECT_GT(six, 0);
    EXPECT_NE(six, day);
    EXPECT_TRUE(service.isScheduled(six));
    EXPECT_EQ(service.sent()[0].notification.fireTimeTicks, now + 6 * kTicksPerHour);

    service.deliverDue(now + 6 * kTicksPerHour);  // six hours later: the first has been shown
    EXPECT_FALSE(service.isScheduled(six));
    EXPECT_TRUE(service.isScheduled(day));
    service.cancel(six);  // already shown: stays a delivered record, not a cancelled one
    EXPECT_FALSE(service.sent()[0].cancelled);
    service.cancel(day);
    EXPECT_FALSE(service.isScheduled(day));
    // Hour 48 is well past the chest's hour 24, so only the cancellation can be holding it back.
    service.deliverDue(now + 48 * kTicksPerHour);
    EXPECT_FALSE(service.sent()[1].delivered);  // a cancelled one never shows
    // -1 is also what send() returns on failure, so a caller may hand a failed id straight to
    // cancel().
    for (std::int32_t unknown : {-1, 0, 999}) {
        service.cancel(unknown);  // harmless
        EXPECT_FALSE(service.isScheduled(unknown));
    }
    // An unknown channel is refused with -1 and leaves no record, so the count below stays at two.
    EXPECT_EQ(service.send({"x", "y", now}, "no such channel"), -1);
    EXPECT_EQ(service.sent().size(), 2u);
    // Registering the channel again (each start-up does) keeps one entry.
    service.registerChannel({"ZVK_Ret_Channel", "ZVK", "ZVK Notifications", "Main",
                             engine::NotificationImportance::High});
    EXPECT_EQ(service.channels().size(), 1u);
    EXPECT_EQ(service.channels()[0].importance, engine::NotificationImportance::High);
}

TEST_F(NotificationsTest, PermissionIsPolledUntilAnswered) {
    struct Case {
        engine::NotificationPermission answer;
        int pendingPolls;
    };
    // With 3 pending polls, status() answers Pending three times and gives the real answer on the
    // fourth call; with 0 the first call already has it.
    for (const auto& c : {Case{engine::NotificationPermission::Allowed, 3},
                          Case{engine::NotificationPermission::Denied, 1},
                          Case{engine::NotificationPermission::Allowed, 0}}) {
        // The answer is scripted before the request is made, and each round replaces the script of
        // the round before.
        service.scriptPermissionAnswer(c.answer, c.pendingPolls);
        auto request = service.requestPermission();
        int polls = 0;
        engine::NotificationPermission status;
        while ((status = request.status()) == engine::NotificationPermission::Pending) ++polls;
        EXPECT_EQ(polls, c.pendingPolls);
        EXPECT_EQ(status, c.answer);
        EXPECT_EQ(request.status(), c.answer);  // the answer stays
    }
    // The service is not reset between the cases, so the three requests add up.
    EXPECT_EQ(service.permissionRequests(), 3);
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::resetAnalytics(); }
    void TearDown() override { engine::resetAnalytics(); }
};

TEST_F(AnalyticsTest, RecordsCallsInOrderWithIdsAndParents) {
    auto& pub = engine::publisherAnalytics();
    // The last argument asks for an id. Without it the result is empty, yet the event is still
    // recorded as r[0].
    EXPECT_FALSE(pub.send("open", {{"what", "shop"}}, false));
    const auto parent = pub.send("upgrade", {{"level", "4"}}, true);
    ASSERT_TRUE(parent);
    const auto child = pub.send("spend", {{"amount", "250"}, {"final", "750"}}, true, parent);
    ASSERT_TRUE(child);
    EXPECT_NE(*child, *parent);
    const auto& r = pub.records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].event, "open");
    EXPECT_EQ(r[0].field("what"), "shop");
    EXPECT_EQ(r[0].field("missing"), "");
    EXPECT_FALSE(r[0].id);
    EXPECT_EQ(r[2].parent, parent);
    EXPECT_EQ(r[2].field("final"), "750");

    pub.setReturnsIds(false);  // a service that gives no id: callers pass none on
    EXPECT_FALSE(pub.send("checkpoint", {}, true));
    EXPECT_FALSE(pub.records().back().id);
}

TEST_F(AnalyticsTest, ProgressionFailureThrowsAndRecordsNothing) {
    auto& prog = engine::progressionAnalytics();
    prog.progression(engine::ProgressionStatus::Start, "Level-1", "Area-0");
    // From here the call throws before anything is stored, so the earlier Start stays the only
    // record.
    prog.setFailing(true);
    EXPECT_THROW(prog.progression(engine::ProgressionStatus::Fail, "Level-1", "Area-0"), engine::AnalyticsFailure);
    ASSERT_EQ(prog.records().size(), 1u);
    EXPECT_EQ(prog.records()[0].progression2, "Area-0");
    // The reset clears the failing switch as well as the records, and the reference held in prog
    // remains usable.
    engine::resetAnalytics();
    EXPECT_TRUE(prog.records().empty());
    EXPECT_NO_THROW(prog.progression(engine::ProgressionStatus::Complete, "Level-1"));
}

TEST_F(AnalyticsTest, InitialisedNoticeRunsOnceWhenTheServiceBecomesReady) {
    auto& pub = engine::publisherAnalytics();
    // The listener answers to the change from not ready to ready, so the service is first put into
    // the not-ready state.
    pub.setInitialized(false);
    int calls = 0;
    // The listener captures the token by reference because its value is known only after
    // addInitializedListener returns; it is read later, when the notice runs.
    std::uint64_t token = 0;
    token = pub.addInitializedListener([&] {
        ++calls;
        pub.removeInitializedListener(token);  // removing itself while called is safe
    });
    pub.setInitialized(true);
    pub.setInitialized(true);  // already ready: nothing again
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(pub.initializedListenerCount(), 0u);
}

TEST(ServiceStatics, ResetStaticsPutsEveryServiceBack) {
    // The expected first number comes from a separate generator, so the shared one is not advanced
    // by taking it.
    const auto firstDraw = engine::Random{engine::kDefaultGameplaySeed}.nextU32();
    // These calls move each service away from its default, so the checks after the reset cannot
    // pass on untouched state.
    engine::seedRandom(99);
    engine::setObjectSeedSource([]() -> std::uint64_t { return 1; });
    engine::setDataFolderOverride("/nonexistent/for-test");
    engine::setInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::publisherAnalytics().send("start", {}, false);
    engine::progressionAnalytics().progression(engine::ProgressionStatus::Start, "Level-1");
    engine::localNotifications().registerChannelGroup({"Main", "ZVK Notifications"});

    engine::resetStatics();
    // Matches only if the reset put the default seed back in place of 99 and nothing has drawn
    // since.
    EXPECT_EQ(engine::gameplayRandom().nextU32(), firstDraw);
    EXPECT_FALSE(engine::dataFolderOverride());
    EXPECT_EQ(engine::internetReachability(), engine::NetworkReachability::NotReachable);
    EXPECT_TRUE(engine::publisherAnalytics().records().empty());
    EXPECT_TRUE(engine::progressionAnalytics().records().empty());
    EXPECT_TRUE(engine::localNotifications().channelGroups().empty());
}

}  // namespace
