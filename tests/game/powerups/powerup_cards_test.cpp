// The power-up box and its cards: when they unlock, how long they recharge
// (shortened by the skill tree), what a press does, and the drone card's
// hold for the power-up tutorial.
#include <vector>

#include "game/world/area.h"
#include "game/world/area_controller.h"
#include "powerups_test_support.h"

namespace {

using poweruptest::PowerUpsTest;
constexpr POWERUP_TYPE kDrone = POWERUP_TYPE::DRONE, kArtillery = POWERUP_TYPE::ARTILLERY,
                       kFrenzy = POWERUP_TYPE::FRENZY_GRANADE;

// World 1's data: the drone from area 2, the artillery from 3, the grenades from 4.
TEST_F(PowerUpsTest, AvailabilityByWorldAndArea) {
    struct Case {
        std::int32_t world, lastUnlockedArea;
        bool box, drone, artillery, frenzy;
    };
    const Case cases[] = {
        {1, 0, false, false, false, false},  // the first zone's fight: nothing yet
        {1, 1, true, true, false, false},    // fighting for area 2
        {1, 2, true, true, true, false},
        {1, 3, true, true, true, true},
        {2, 0, true, true, true, true},      // every later world from its start
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "world " << c.world << ", area " << c.lastUnlockedArea);
        if (!first) TearDown(), SetUp();  // a fresh scene per case
        first = false;
        buildPowerUps();
        gm->playerData.currentWorldId = c.world;
        eng->step();
        controller->CheckForAvailability(c.lastUnlockedArea);
        EXPECT_EQ(controller->IsBoxShown(), c.box);
        if (c.box) {
            EXPECT_EQ(!card(kDrone).isLocked, c.drone);
            EXPECT_EQ(!card(kArtillery).isLocked, c.artillery);
            EXPECT_EQ(!card(kFrenzy).isLocked, c.frenzy);
            EXPECT_EQ(card(kArtillery).lockPanel.get()->activeSelf(), !c.artillery);
        }
    }
}

TEST_F(PowerUpsTest, RechargeOnASteppedClockShortenedBySkillLevels) {
    struct Case {
        POWERUP_TYPE type;
        SKILL_TREE_ATTRIBUTE_TYPE refresh;
        std::int32_t level;
        float seconds;  // until the card is ready
    };
    const Case cases[] = {
        {kDrone, SKILL_TREE_ATTRIBUTE_TYPE::DRONE_REFRESH_TIME, 1, 60.0f},  // twice its 30 s
        {kDrone, SKILL_TREE_ATTRIBUTE_TYPE::DRONE_REFRESH_TIME, 3, 50.0f},  // 2 x (30 - 2 x 2.5)
        {kArtillery, SKILL_TREE_ATTRIBUTE_TYPE::ARTILLERY_REFRESH_TIME, 1, 40.0f},
        {kFrenzy, SKILL_TREE_ATTRIBUTE_TYPE::FRENZY_GRANADE_REFRESH_TIME, 4, 34.5f},  // 45 - 3 x 3.5
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(enumName(c.type));
        if (!first) TearDown(), SetUp();
        first = false;
        buildPowerUps();
        skills->levels[c.refresh] = c.level;
        gm->playerData.currentWorldId = 2;
        eng->step();  // first frames: the box shows, every card starts recharging
        PowerupCard& k = card(c.type);
        ASSERT_TRUE(k.startRefreshTimer);
        EXPECT_FLOAT_EQ(k.refreshTime, c.seconds);
        EXPECT_NEAR(k.overlayImg.get()->fillAmount, 1.0f, 0.01f);
        runSeconds(c.seconds / 2.0f);
        EXPECT_NEAR(k.overlayImg.get()->fillAmount, 0.5f, 0.01f);
        runSeconds(c.seconds / 2.0f - 0.1f);
        EXPECT_FALSE(k.isPowerupReadyToUse);
        runSeconds(0.2f);
        EXPECT_TRUE(k.isPowerupReadyToUse);
        EXPECT_EQ(k.overlayImg.get()->fillAmount, 0.0f);
    }
}

TEST_F(PowerUpsTest, OnlyAReadyCardLaunchesAndThenRechargesAgain) {
    spawnHero();
    buildPowerUps();
    gm->playerData.currentWorldId = 2;
    std::vector<POWERUP_TYPE> used;
    PowerupCard::OnPowerupUsed.add([&](POWERUP_TYPE t) { used.push_back(t); });
    eng->step();
    PowerupCard& artillery = card(kArtillery);
    artillery.powerupUseButton.get()->onClick.invoke();  // recharging: ignored
    EXPECT_EQ(controller->TimesUsed(kArtillery), 0);
    runSeconds(40.1f);
    ASSERT_TRUE(artillery.isPowerupReadyToUse);
    EXPECT_TRUE(engine::tweens().isActive(artillery.readyPulse));  // the ready pulse beats
    hud->setActive(false);  // a popup hides the HUD: the endless pulse stops with it
    EXPECT_FALSE(engine::tweens().isActive(artillery.readyPulse));
    EXPECT_EQ(artillery.icon.get()->transform().localScale(), glm::vec3(1.0f));
    hud->setActive(true);
    EXPECT_TRUE(engine::tweens().isActive(artillery.readyPulse));
    artillery.powerupUseButton.get()->onClick.invoke();
    artillery.powerupUseButton.get()->onClick.invoke();  // the second press finds it recharging
    EXPECT_EQ(controller->TimesUsed(kArtillery), 1);
    EXPECT_EQ(artillery.timesUsed, 1);
    EXPECT_EQ(used, std::vector<POWERUP_TYPE>{kArtillery});
    EXPECT_FALSE(artillery.isPowerupReadyToUse);
    EXPECT_FLOAT_EQ(artillery.timeRemaining, 40.0f);
    EXPECT_FALSE(engine::tweens().isActive(artillery.readyPulse));
    EXPECT_EQ(artillery.icon.get()->transform().localScale(), glm::vec3(1.0f));
}

// The tutorial's power-up step holds the drone card until it begins; once
// it has begun, an area unlock re-checking the cards must not take the
// button away again (the step has hidden the stick: only the card ends it).
TEST_F(PowerUpsTest, TheDroneCardIsHeldForItsTutorialStepOnlyUntilTheStepStarts) {
    auto& tutorial = eng->createObject("Tutorial").addComponent<herotest::TestTutorial>();
    tutorial.step = PowerupCard::powerupShowTutId;
    buildPowerUps();
    eng->step();
    controller->CheckForAvailability(1);
    engine::Button& button = *card(kDrone).powerupUseButton.get();
    EXPECT_FALSE(button.interactable);
    EXPECT_TRUE(card(kArtillery).powerupUseButton.get()->interactable);
    PowerupTutorialLink* link = engine::findLink<PowerupTutorialLink>();
    ASSERT_EQ(link, static_cast<PowerupTutorialLink*>(&card(kDrone)));
    EXPECT_FALSE(link->IsPowerupTutStarted());
    link->OnPowerupTutStarted();
    EXPECT_TRUE(button.interactable);
    Area::OnAreaUnlocked.raise(2);
    EXPECT_TRUE(button.interactable);
    EXPECT_TRUE(link->IsPowerupTutStarted());
}

// The controller hears area unlocks while it is enabled; switched on again
// it catches up on one it missed.
TEST_F(PowerUpsTest, AreaUnlocksShowTheBoxAndAMissedOneIsCaughtUpOnEnable) {
    auto& areas = eng->createObject("Areas").addComponent<AreaController>();
    buildPowerUps();
    eng->step();
    EXPECT_FALSE(controller->IsBoxShown());
    Area::OnAreaUnlocked.raise(1);
    EXPECT_TRUE(controller->IsBoxShown());
    EXPECT_FALSE(card(kDrone).isLocked);
    EXPECT_TRUE(card(kArtillery).isLocked);

    controller->setEnabled(false);
    areas.lastUnlockedAreaId = 2;
    Area::OnAreaUnlocked.raise(2);  // nobody listening
    EXPECT_TRUE(card(kArtillery).isLocked);
    controller->setEnabled(true);
    EXPECT_FALSE(card(kArtillery).isLocked);
    EXPECT_EQ(controller->checkedAreaId, 2);
}

}  // namespace
