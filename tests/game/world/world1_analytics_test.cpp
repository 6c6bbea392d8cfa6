// The analytics a player's first fight reports, from world 1 loaded from
// its file: the level start, and for a won zone one checkpoint named after
// the world and area and one completed level; all of it also lands in the
// events log of the data folder.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/analytics.h"
#include "game/core/analytics_log.h"
#include "game/world/enemy_base_site.h"
#include "world1_fixture.h"

namespace {

using worldtest::World1Scene;

std::vector<std::string> named(const std::string& event) {
    std::vector<std::string> out;
    for (const auto& r : engine::publisherAnalytics().records())
        if (r.event == event) out.push_back(r.fields.empty() ? "" : r.fields.front().second);
    return out;
}

TEST_F(World1Scene, AWonZoneReportsOneCheckpointAndOneCompletedLevel) {
    load();
    EXPECT_EQ(named("levelStart"), std::vector<std::string>{"1"});
    ASSERT_TRUE(named("checkpoint").empty());
    const std::size_t progressionBefore = engine::progressionAnalytics().records().size();

    controller->OnAttackStarted();
    Area& zone1 = *controller->GetArea(1);
    for (const auto& b : std::vector(zone1.EnemyBases())) {
        auto* base = dynamic_cast<EnemyBaseSite*>(b.get());
        base->destroyed = true;
        zone1.OnEnemyBaseDestroyedBehavior(base->GetBuildingId());
    }
    eng->runFrames(60);

    EXPECT_EQ(named("checkpoint"), std::vector<std::string>{"1_1"});
    EXPECT_EQ(named("levelComplete"), std::vector<std::string>{"1"});
    const auto& progression = engine::progressionAnalytics().records();
    ASSERT_EQ(progression.size(), progressionBefore + 1);
    EXPECT_EQ(progression.back().status, engine::ProgressionStatus::Complete);
    EXPECT_EQ(progression.back().progression1, "Level-1");
    EXPECT_EQ(progression.back().progression2, "Area-1");

    std::ifstream log(AnalyticsLog::EventsFile(engine::dataFolder()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    const AnalyticsSummary summary = SummariseAnalytics(lines);
    EXPECT_EQ(summary.levelsStarted, 1);
    EXPECT_EQ(summary.checkpoints, std::vector<std::string>{"1_1"});
    EXPECT_EQ(summary.levelsCompleted.at("1"), 1);
}

}  // namespace
