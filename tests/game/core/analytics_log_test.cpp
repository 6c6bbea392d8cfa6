// The analytics facade and its desktop log: the events and their order, a
// failing progression service, the JSON-lines file with its rotation and
// its off switch, a disk that refuses writes, and the summary read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/analytics.h"
#include "engine/data_folder.h"
#include "engine/preferences.h"
#include "engine/static_reset.h"
#include "game/core/analytics_event_call.h"
#include "game/core/analytics_log.h"
#include "support/unique_temp_folder.h"

namespace {

// Gives each test a temporary folder of its own as the data folder, so the log writes real files
// there and the tests read them back from disk.
class AnalyticsLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetStatics();
        folder = test_support::makeUniqueTempFolder("ps-analytics");
        engine::setDataFolderOverride(folder);
    }
    void TearDown() override {
        // The log is taken down before its folder is deleted, so nothing is left writing into it.
        AnalyticsLog::Uninstall();
        engine::resetStatics();
        std::filesystem::remove_all(folder);
    }
    // A missing file gives an empty list, because the stream fails to open and the loop never
    // runs. Tests call this while the log is still installed, so each event must have reached the
    // file by the time its call returns.
    std::vector<std::string> lines(const std::string& name = "events.jsonl") const {
        std::ifstream in(std::filesystem::path(folder) / "analytics" / name);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    std::string folder;
};

TEST_F(AnalyticsLogTest, EveryEventIsOneLineWithItsFieldsIdAndParent) {
    AnalyticsLog::Install(folder);
    const AnalyticsId upgrade = AnalyticsEventCall::ItemUpgradeEvent("Pistol Upgrade", 3);
    AnalyticsEventCall::CurrencyEvent(engine::ResourceFlow::Sink, REWARD_TYPE::COIN, 200, 50, "WeaponUpgrade", "Pistol",
                                      upgrade);
    AnalyticsEventCall::MenuOpen(PopUpMenuTypes::GunRankUpPopUp);
    const std::vector<std::string> log = lines();
    // Stops the test here if the count is wrong, since the lines below index into the list.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_NE(log[0].find("\"event\":\"itemUpgrade\""), std::string::npos) << log[0];
    // The id returned for the upgrade comes back as the parent of the payment, which ties the two
    // lines together; it is written as a bare number, without quotes.
    EXPECT_NE(log[1].find("\"parent\":" + std::to_string(upgrade->value)), std::string::npos) << log[1];
    EXPECT_NE(log[1].find("\"itemType\":\"WeaponUpgrade\""), std::string::npos) << log[1];
    EXPECT_NE(log[2].find("\"menu\":\"GunRankUpPopUp\""), std::string::npos) << log[2];
}

TEST_F(AnalyticsLogTest, AFailingProgressionServiceIsIgnoredAndThePublisherStillHears) {
    AnalyticsLog::Install(folder);
    // Only the progression service fails; the id and the publisher's record must not depend on it.
    engine::progressionAnalytics().setFailing(true);
    const AnalyticsId id = AnalyticsEventCall::LevelFailed(1, 3);
    EXPECT_TRUE(id);
    ASSERT_EQ(engine::publisherAnalytics().records().size(), 1u);
    // The caller passed just two numbers, so the reason is filled in by the facade.
    EXPECT_EQ(engine::publisherAnalytics().records()[0].field("reason"), "DEATH");
    EXPECT_TRUE(engine::progressionAnalytics().records().empty());
}

TEST_F(AnalyticsLogTest, TheLogRotatesAtItsSizeLimitKeepingOneOldFile) {
    // 600 bytes for thirty events leaves 20 each, less than a line needs for its event name and
    // step, so the file has to turn over.
    AnalyticsLog::Install(folder, 600);
    for (int i = 0; i < 30; ++i) AnalyticsEventCall::TutorialStart(i);
    const auto current = lines();
    const auto older = lines("events.1.jsonl");
    ASSERT_FALSE(older.empty());
    EXPECT_LE(std::filesystem::file_size(std::filesystem::path(folder) / "analytics" / "events.jsonl"), 600u);
    // The newest event, step 29, belongs at the end of the live file and not in the old one.
    EXPECT_NE(current.back().find("\"step\":\"29\""), std::string::npos);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(std::filesystem::path(folder) / "analytics"))
        ++files;
    // Exactly the live file and one old one remain, however often the log has rotated.
    EXPECT_EQ(files, 2u);
}

TEST_F(AnalyticsLogTest, TheSettingSwitchesTheLogOffButNotTheGame) {
    // Set before Install, which finds the switch already off.
    engine::preferences().setInt(AnalyticsLog::kEnabledKey, 0);
    AnalyticsLog::Install(folder);
    EXPECT_FALSE(AnalyticsLog::IsEnabled());
    const AnalyticsId id = AnalyticsEventCall::Checkpoint(1, 2);
    EXPECT_TRUE(id) << "the facade answers as before";
    // Switched off means that no file is created, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(AnalyticsLog::EventsFile(folder)));
}

TEST_F(AnalyticsLogTest, AFolderThatRefusesWritesNeverStopsTheCaller) {
    // The log's folder is taken by a plain file: nothing can be written there.
    { std::ofstream(std::filesystem::path(folder) / "analytics") << "not a folder"; }
    // Capture starts before Install, so the message is caught whether it comes then or at the
    // first write.
    testing::internal::CaptureStderr();
    AnalyticsLog::Install(folder);
    EXPECT_NO_THROW(AnalyticsEventCall::GamePlayStart());
    EXPECT_NO_THROW(AnalyticsEventCall::MainMenuStart());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("analytics log switched off"), std::string::npos) << err;
    // Both events still reach the publisher, though neither could be written to disk.
    EXPECT_EQ(engine::publisherAnalytics().records().size(), 2u);
}

TEST_F(AnalyticsLogTest, TheSummaryAddsUpLevelsAndCurrencyPerSource) {
    AnalyticsLog::Install(folder);
    AnalyticsEventCall::LevelStart(1, 1);
    AnalyticsEventCall::Checkpoint(1, 1);
    AnalyticsEventCall::LevelComplete(1);
    // The two numbers are the amount and the balance after it: 120 and then 30 bring the balance
    // to 150.
    AnalyticsEventCall::CurrencyEvent(engine::ResourceFlow::Source, REWARD_TYPE::COIN, 120, 120, "WORLD COMPLETE REWARD",
                                      "1", std::nullopt);
    AnalyticsEventCall::CurrencyEvent(engine::ResourceFlow::Source, REWARD_TYPE::COIN, 30, 150, "WORLD COMPLETE REWARD",
                                      "1", std::nullopt);
    AnalyticsEventCall::CurrencyEvent(engine::ResourceFlow::Sink, REWARD_TYPE::COIN, 100, 50, "SkillUpgrade",
                                      "PAYLOAD_HEALTH", std::nullopt);
    AnalyticsEventCall::LevelFailed(1, 2);
    std::vector<std::string> log = lines();
    // Not valid JSON, as a line cut short would be; it must be counted as unread while the others
    // still add up.
    log.push_back("{ damaged");
    const AnalyticsSummary s = SummariseAnalytics(log);
    EXPECT_EQ(s.levelsStarted, 1);
    EXPECT_EQ(s.levelsFailed, 1);
    EXPECT_EQ(s.checkpoints, std::vector<std::string>{"1_1"});
    EXPECT_EQ(s.levelsCompleted.at("1"), 1);
    // The amounts of one source are summed, 120 + 30. The payment below likewise counts its amount
    // of 100 and not the balance of 50.
    EXPECT_EQ(s.currencyIn.at("COIN").at("WORLD COMPLETE REWARD"), 150);
    EXPECT_EQ(s.currencyOut.at("COIN").at("SkillUpgrade"), 100);
    EXPECT_EQ(s.unreadLines, 1);
    EXPECT_NE(AnalyticsSummaryJson(s).find("\"SkillUpgrade\": 100"), std::string::npos);
}

}  // namespace
