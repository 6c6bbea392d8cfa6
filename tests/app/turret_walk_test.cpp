// World 1 headless, played through the same input a person gives: the hero
// (carrying tokens from an earlier zone) walks onto a camp turret pad and
// pays it, a tap picks the free card, the cannon lands; the hero pays its
// upgrade pad and then holds the attack pad while the zone's units come,
// and the cannon fires at them. The report lists the turret, and a new run
// finds it on its pad at its level.
#include <algorithm>

#include "scripted_run_support.h"

namespace {

using namespace scripted_run;

constexpr glm::vec2 kWindow{1280.0f, 720.0f};      // a headless run's screen
constexpr glm::vec2 kReference{1080.0f, 1920.0f};  // what --input taps are given in

// The free card's buy button: the offer's panel stands on the bottom edge,
// fitted to the screen's height (1130 units tall), the first card 350 units
// left of its middle, the button 230 units below the panel's middle.
glm::vec2 freeCardTap() {
    const float scale = std::min(kWindow.x / kReference.x, kWindow.y / kReference.y);
    const glm::vec2 pixel{kWindow.x * 0.5f - 350.0f * scale, kWindow.y - scale * (1130.0f * 0.5f - 230.0f)};
    return pixel * (kReference / kWindow);
}

class TurretWalkTest : public ScriptedRunTest {
protected:
    TurretWalkTest() : ScriptedRunTest("turret-walk") {}
    // A first run makes the game's files; then the tokens brought from an
    // earlier zone go into the economy file.
    void startWithTokens(std::int32_t tokens) {
        run(5, std::nullopt);
        SaveLoadManager::SetDataFolder(dataFolder().string());
        SaveLoadManager::SaveEconomyData(EconomyData(0, tokens, 0, 0));
        SaveLoadManager::Reset();
        engine::resetStatics();
        engine::setDataFolderOverride(dataFolder());
    }
};

TEST_F(TurretWalkTest, APaidPadsCardBuildsATurretThatIsUpgradedShootsAndIsThereAfterARestart) {
    // The camp's first turret pad stands at (-4.5, 7.5); the turret's
    // upgrade pad 2.6 units nearer the camp; the attack pad of zone 1 at (0, 10.5).
    startWithTokens(200);
    const fs::path script = folder_ / "turret.jsonl";
    const std::int64_t last = writeRoute(script, {0.0f, -5.0f},
                                         {{-4.5f, 7.5f, 2.5f},
                                          {0.0f, 0.0f, 2.0f, freeCardTap()},
                                          {-4.5f, 4.9f, 3.0f},
                                          {0.0f, 10.5f, 25.0f}});
    const nlohmann::json report = run(last, script);
    ASSERT_EQ(report.at("turrets").size(), 1u) << report.dump();
    const nlohmann::json& turret = report.at("turrets")[0];
    EXPECT_EQ(turret.at("pad"), 1);
    EXPECT_EQ(turret.at("kind"), "CANNON");
    EXPECT_EQ(turret.at("level"), 2);
    EXPECT_GT(turret.at("shots").get<int>(), 0) << "it fired at the zone's units";
    EXPECT_GE(report.at("kills").get<int>(), 1);
    // 15 for the pad, nothing for the free card, 60 for level 2, plus the
    // few tokens picked up on the way.
    EXPECT_GE(report.at("tokens").get<int>(), 200 - 15 - 60);
    EXPECT_LE(report.at("tokens").get<int>(), 200 - 15 - 60 + 10);

    const nlohmann::json again = run(60, std::nullopt);
    ASSERT_EQ(again.at("turrets").size(), 1u);
    EXPECT_EQ(again.at("turrets")[0].at("kind"), "CANNON");
    EXPECT_EQ(again.at("turrets")[0].at("level"), 2);
}

}  // namespace
