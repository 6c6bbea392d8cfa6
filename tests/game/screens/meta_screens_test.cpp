// The meta-game screens over the real data and a real game manager: what
// they show, what their presses do to the saves, and the taps that must not
// count twice (a rank-up while its popup closes, a reveal before it is
// ready).
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/local_notifications.h"
#include "engine/static_reset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "game/composition/game_scenes.h"
#include "game/core/game_manager.h"
#include "game/core/mobile_notification_controller.h"
#include "game/core/save/save_load_manager.h"
#include "game/core/in_game_notification.h"
#include "game/screens/chest_screens.h"
#include "game/screens/free_rewards_panel.h"
#include "game/screens/notification_banner.h"
#include "game/screens/player_upgrade_popup.h"
#include "game/screens/skill_tree_screen.h"
#include "game/screens/weapon_popup.h"
#include "support/unique_temp_folder.h"

namespace {

// Builds the screens one at a time on an otherwise empty canvas, calls their button handlers and
// compares the widgets with the saved data. start() and stop() open and end a whole game session
// over the same temp folder, so a stop() followed by a start() inside a test acts as a restart of
// the app with its saves kept. Two clocks are in play: animations advance with the frames that are
// run, while chest and reward timers follow now, which a test moves by hand. Screen references die
// with their session, and start() renews gm and canvasObject.
class MetaScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Made here and not in start(), because a restart inside a test must find the same saves
        // again.
        folder = test_support::makeUniqueTempFolder("ps-meta-screens");
        start();
    }
    void TearDown() override {
        stop();
        std::filesystem::remove_all(folder);
    }
    void start() {
        engine::resetStatics();
        engine::setDataFolderOverride(folder);
        SaveLoadManager::SetDataFolder(folder);
        // The lambda reads the member on every call, so assigning to now moves the game's time at
        // once. It is installed after resetStatics, which could otherwise undo it.
        engine::DateTime::setClock([this] { return now; });
        eng = std::make_unique<engine::Engine>();
        registerGameScenes(*eng, PS_SOURCE_ASSET_DIR);
        eng->beginBatch();
        gm = &eng->createObject("GameManager").addComponent<GameManager>();
        engine::GameObject& canvas = eng->createObject("Canvas");
        canvas.addComponent<engine::RectTransform>();
        canvas.addComponent<engine::Canvas>();
        canvasObject = &canvas;
        eng->endBatch();
    }
    void stop() {
        // The engine is destroyed before the save manager is reset, so objects that save or look
        // things up while they go still can.
        eng.reset();
        SaveLoadManager::Reset();
        engine::resetStatics();
        // The installed clock captures this fixture, so it must not outlive the test.
        engine::DateTime::resetClock();
    }
    // Adds the component under the canvas, filling it, and closes the batch before returning. The
    // component is then already live, so a test that must set a field beforehand opens its own
    // batch instead, as menuWeaponScreen does. The engine owns the result, which is gone after
    // stop().
    template <class T> T& place(const char* name) {
        eng->beginBatch();
        engine::GameObject& o = eng->createObject(name, canvasObject);
        o.addComponent<engine::RectTransform>().stretchToParent();
        T& c = o.addComponent<T>();
        eng->endBatch();
        return c;
    }
    // The cast drops any part of a frame and the extra frame makes up for it, so the run is never
    // shorter than asked: 1.4 s gives at least 84 frames.
    void runSeconds(float s) { eng->runFrames(static_cast<int>(s * 60.0F) + 1); }

    std::string folder;
    std::unique_ptr<engine::Engine> eng;
    GameManager* gm = nullptr;
    engine::GameObject* canvasObject = nullptr;
    // A fixed start time keeps the timer texts the same whatever day the tests run.
    engine::DateTime now = *engine::DateTime::fromCivil(2024, 5, 17, 12, 0, 0, engine::DateTimeKind::Local);
};

// Makes the menu's form of the screen. The flag is true by default, and a popup of the game scene
// stops the clock while it is open, so the flag has to be cleared inside the batch, before the
// component goes live.
WeaponPopup& menuWeaponScreen(engine::Engine& eng, engine::GameObject& canvas) {
    eng.beginBatch();
    engine::GameObject& o = eng.createObject("WeaponScreen", &canvas);
    o.addComponent<engine::RectTransform>().stretchToParent();
    WeaponPopup& w = o.addComponent<WeaponPopup>();
    w.isGameScenePopup = false;  // set before creation, as a scene file does
    eng.endBatch();
    return w;
}

TEST_F(MetaScreensTest, TheWeaponScreenUpgradesEquipsAndKeepsItAcrossARestart) {
    gm->UpdateCoinAmount(1000);
    WeaponPopup& screen = menuWeaponScreen(*eng, *canvasObject);
    screen.SetView(true);
    ASSERT_EQ(screen.cards.size(), 6u);
    EXPECT_EQ(screen.cards[0].levelText->text, "Level: 1/5");
    EXPECT_EQ(screen.weaponNameText->text, "Pistol");
    EXPECT_EQ(screen.weaponRankText->text, "COMMON");
    EXPECT_TRUE(screen.equippedMarker->activeSelf());
    // A weapon of a later world is shown locked and takes no selection.
    EXPECT_FALSE(screen.cards[5].unlockLvlText->text.empty());
    // Ids count from 1 while cards count from 0, so weapon 6 is cards[5], the locked one. The
    // press leaves weapon 1 selected.
    screen.WeaponSelectButtonPressed(6);
    EXPECT_EQ(screen.selectedWeaponId, 1);

    screen.UpgradeButtonPressed();
    EXPECT_EQ(screen.cards[0].levelText->text, "Level: 2/5");
    EXPECT_EQ(gm->GetCoinAmount(), 1000 - 78) << "60 x 1.3";

    // From here on screen is gone. The checks below use the new gm, which has only the files to
    // load from, so the level and the 922 coins must have been saved without a separate save call.
    stop();
    start();
    EXPECT_EQ(gm->GetPlayerData().GetUnlockedWeaponData().find(1)->weaponLevel, 2);
    EXPECT_EQ(gm->GetCoinAmount(), 922);
}

TEST_F(MetaScreensTest, ARankUpTapDuringTheClosingAnimationDoesNothing) {
    gm->UpdateWeaponFragment(1000);
    WeaponPopup& screen = menuWeaponScreen(*eng, *canvasObject);
    screen.SetView(true);
    screen.RankupButtonPressed();
    RankupPopup& popup = *screen.rankupPopup.get();
    // Lets the opening animation finish; the popup takes no presses before that.
    runSeconds(0.6F);
    ASSERT_TRUE(popup.AcceptsInput());
    EXPECT_EQ(popup.rankUpCostText->text, "30/1000");
    popup.RankupButtonPressed();
    // Both calls come in the same frame with 970 fragments left, so lack of fragments is not what
    // stops the second one. It has to be refused because the popup is already closing.
    popup.RankupButtonPressed();  // the second tap lands while the popup closes
    runSeconds(0.6F);
    EXPECT_EQ(gm->GetPlayerData().GetUnlockedWeaponData().find(1)->rank, WEAPON_RANK::RARE);
    EXPECT_EQ(gm->GetWeaponFragment(), 970);
    EXPECT_EQ(screen.weaponRankText->text, "RARE");
    // The level itself stays at 1; only its limit goes from 5 to 7.
    EXPECT_EQ(screen.cards[0].levelText->text, "Level: 1/7") << "the rank raised the maximum level";
}

TEST_F(MetaScreensTest, TheWorldWeaponPopupHoldsTheClockWhileOpen) {
    eng->beginBatch();
    engine::GameObject& o = eng->createObject("WorldWeaponPopup", canvasObject);
    o.addComponent<engine::RectTransform>().stretchToParent();
    WeaponPopup& popup = o.addComponent<WeaponPopup>();
    eng->endBatch();
    // Nothing set this flag, so the test also fixes its default, on which menuWeaponScreen
    // depends.
    ASSERT_TRUE(popup.isGameScenePopup);
    popup.SetView(true);
    eng->runFrames(2);
    EXPECT_FLOAT_EQ(eng->time().timeScale(), 0.0F);
    popup.OnBackButtonPressed();
    eng->runFrames(2);
    EXPECT_FLOAT_EQ(eng->time().timeScale(), 1.0F);
    popup.SetView(true);
    eng->runFrames(2);
    // Destroying the object skips the back button, so the hold on the clock must also be released
    // on destruction. Otherwise the time scale would stay at 0 with no popup left to restore it.
    eng->destroyImmediate(o);
    eng->runFrames(2);
    EXPECT_FLOAT_EQ(eng->time().timeScale(), 1.0F) << "destroyed while open";
}

TEST_F(MetaScreensTest, ThePlayerViewShowsThePricesAndUpgrades) {
    PlayerUpgradePopup& view = place<PlayerUpgradePopup>("Player");
    view.SetView(true);
    // The text names the level to be bought: the player is at level 1 here, and once at level 2 it
    // reads Lvl3.
    EXPECT_EQ(view.upradeText->text, "Upgrade Lvl2");
    EXPECT_EQ(view.upgradeCostCoinText->text, "300/");
    EXPECT_EQ(view.currentStatText[0]->text, "100");
    EXPECT_EQ(view.nextStatText[0]->text, "115");
    view.UpgradeButtonPressed();
    EXPECT_EQ(gm->GetPlayerData().upgradeLevel, 1) << "nothing to pay with";
    // Coins and fragments are both given, because the upgrade is paid for in both.
    gm->UpdateCoinAmount(300);
    gm->UpdatePlayerFragment(10);
    view.UpgradeButtonPressed();
    EXPECT_EQ(view.upradeText->text, "Upgrade Lvl3");
    // Loaded from the file and not from gm, so the press must have saved the new level itself.
    EXPECT_EQ(SaveLoadManager::LoadPlayerData()->upgradeLevel, 2);
}

TEST_F(MetaScreensTest, ASkillCellIsBoughtOnceHoweverQuicklyTheButtonIsPressed) {
    // Far more than one cell costs, so a second purchase could not fail for lack of coins and
    // would show up in the counts below.
    gm->UpdateCoinAmount(100000);
    SkillTreeScreen& view = place<SkillTreeScreen>("Skills");
    view.SetView(true);
    view.SkillButtonPressed(SKILL_TREE_TYPE::PAYLOAD, 1);
    EXPECT_TRUE(view.upgradePanel->activeSelf());
    EXPECT_NE(view.descriptionText->text.find("Increase Payload Health"), std::string::npos);
    view.UpgradeButtonPressed();
    view.UpgradeButtonPressed();
    // Progress and attribute levels start at 1. One purchase makes them 2, a second would make
    // progress 3, and PAYLOAD_DAMAGE stays at 1 because the first cell raises health only.
    EXPECT_EQ(gm->GetSkillTreeSavedData().GetSkillTreeProgress(SKILL_TREE_TYPE::PAYLOAD), 2);
    EXPECT_EQ(gm->GetSkillAttributeLevel(SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_HEALTH), 2);
    EXPECT_EQ(gm->GetSkillAttributeLevel(SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_DAMAGE), 1);
    EXPECT_FALSE(view.upgradePanel->activeSelf());
}

// Only the cells near a column's view exist: a card leaving the window is
// pooled and comes back as another cell, named by its number, so scrolling
// and reopening the view make no new objects, and a recycled card's button
// buys the cell it shows now.
TEST_F(MetaScreensTest, SkillCellsAreTakenFromAPoolAsTheColumnScrolls) {
    SkillTreeScreen& view = place<SkillTreeScreen>("Skills");
    view.SetView(true);
    eng->runFrames(1);
    const std::size_t made = view.CardObjects(SKILL_TREE_TYPE::POWERUP);
    EXPECT_GT(made, 0u);
    EXPECT_LT(made, 24u) << "the power-up tree has 24 cells; only a window of them is built";
    engine::GameObject& column = *view.gameObject().find("POWERUPTree");
    ASSERT_NE(column.find("Content/Cell1"), nullptr);
    // Cells are numbered from the bottom up and the view opens at the bottom, so the top cell has
    // no object yet.
    EXPECT_EQ(column.find("Content/Cell24"), nullptr);

    engine::ScrollRect& scroll = *column.getComponent<engine::ScrollRect>();
    scroll.setVerticalNormalizedPosition(1.0F);  // the top of the column
    engine::GameObject* top = column.find("Content/Cell24");
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->activeSelf());
    const engine::GameObject* bottom = column.find("Content/Cell1");
    // Both outcomes are right: the card was renamed for another cell, so the name is not found, or
    // it waits switched off in the pool.
    EXPECT_TRUE(bottom == nullptr || !bottom->activeSelf()) << "pooled";
    for (int pass = 0; pass < 5; ++pass) {
        // Small steps recycle the cards a few at a time. Adding 0.05 as a float may miss 1.0
        // exactly, and the two calls after the loop set both ends precisely.
        for (float t = 0.0F; t <= 1.0F; t += 0.05F) scroll.setVerticalNormalizedPosition(t);
        scroll.setVerticalNormalizedPosition(0.0F);
        scroll.setVerticalNormalizedPosition(1.0F);  // a fling: the window jumps the whole column
    }
    // Six cells fit the column's view at most, with two kept beyond each edge.
    const std::size_t afterScrolling = view.CardObjects(SKILL_TREE_TYPE::POWERUP);
    // With two cells kept beyond each edge this allows 6 + 2 x 2 = 10 objects, however often the
    // column was scrolled.
    EXPECT_LE(afterScrolling, 6u + 2u * SkillTreeScreen::kCellsBeyondView);
    view.SetView(false);
    view.SetView(true);
    EXPECT_EQ(view.CardObjects(SKILL_TREE_TYPE::POWERUP), afterScrolling) << "reopening rebuilds nothing";
    for (const SkillCardView& card : view.VisibleCards()) EXPECT_GE(card.number, 1);

    // A card that came back as the top cell presses for that cell.
    scroll.setVerticalNormalizedPosition(1.0F);
    // The card has shown other cells before this one. A number fixed when the card was made would
    // open the panel for the wrong cell, so the press has to use the current one.
    column.find("Content/Cell24")->getComponent<engine::Button>()->onClick.invoke();
    EXPECT_EQ(view.panelTree, SKILL_TREE_TYPE::POWERUP);
    EXPECT_EQ(view.panelCell, 24);
}

TEST_F(MetaScreensTest, AReadyChestIsPaidWhenTappedAndRevealedOneTapAtATime) {
    gm->AddNewChest(Chest("c", 1, CHEST_TYPE::SMALL, false));
    // A reference into the saved list, so the changes below reach the real chest. It must not be
    // used after the chest is opened, which removes it from the list.
    Chest& saved = gm->GetChestData().GetAllChests()[0];
    saved.StartChestUnlocking();
    // Takes off the small chest's whole waiting time, so its slot reads OPEN! without the clock
    // being moved.
    saved.ReduceChestTime(1800);
    ChestSlotsPanel& panel = place<ChestSlotsPanel>("Chests");
    eng->runFrames(1);
    EXPECT_EQ(panel.slots[1].timer->text, "OPEN!");
    EXPECT_EQ(panel.slots[0].title->text, "EMPTY");

    panel.ChestSlotButtonPressed(1);
    // Read from the file before any reveal is shown, so a player who quits during the animation
    // keeps the reward. The same figure is the baseline for the later checks.
    const EconomyData paid = *SaveLoadManager::LoadEconomyData();
    EXPECT_GE(paid.coinCount, 100) << "granted when the popup opens";
    EXPECT_EQ(gm->GetChestData().GetAllChests().size(), 0);
    panel.ChestSlotButtonPressed(1);  // the slot is empty now
    EXPECT_EQ(SaveLoadManager::LoadEconomyData()->coinCount, paid.coinCount);

    ChestRewardPopup& reveal = *panel.RewardPopup();
    reveal.OnContinuePressed();  // before it is ready: ignored
    EXPECT_EQ(reveal.currentRewardPointer, 0);
    // 0.5 s plus 0.75 s is 1.25 s, so 1.4 s leaves a small margin.
    runSeconds(1.4F);  // opened after 0.5 s, ready 0.75 s later
    for (int tap = 0; tap < 3; ++tap) {
        reveal.OnContinuePressed();
        // If this press counted, the pointer would run ahead and the three rounds would end past
        // AllRewardShowing. The 0.8 s that follow are enough to make the popup ready again.
        reveal.OnContinuePressed();  // too quick: ignored
        runSeconds(0.8F);
    }
    EXPECT_EQ(reveal.currentState, ChestPopupState::AllRewardShowing);
    reveal.OnContinuePressed();
    runSeconds(0.8F);
    EXPECT_EQ(reveal.currentState, ChestPopupState::End);
    reveal.OnContinuePressed();
    runSeconds(0.8F);
    EXPECT_FALSE(reveal.IsShown());
    EXPECT_EQ(gm->GetCoinAmount(), paid.coinCount) << "the reveal paid nothing more";
}

TEST_F(MetaScreensTest, StartingAChestFromItsInfoPopupRefusesASecondOne) {
    gm->AddNewChest(Chest("a", 0, CHEST_TYPE::MEDIUM, false));
    gm->AddNewChest(Chest("b", 2, CHEST_TYPE::LARGE, false));
    ChestSlotsPanel& panel = place<ChestSlotsPanel>("Chests");
    eng->runFrames(1);
    EXPECT_EQ(panel.slots[0].timer->text, "Start: 1H");
    panel.ChestSlotButtonPressed(0);
    runSeconds(0.6F);
    panel.infoPopup->OpenButtonPressed();
    eng->runFrames(2);
    // Frames do not move now, so after two of them the full hour is still shown.
    EXPECT_EQ(panel.slots[0].timer->text, "01:00:00");
    now = now.addSeconds(1);
    eng->runFrames(1);
    EXPECT_EQ(panel.slots[0].timer->text, "00:59:59") << "from the saved start, not a frame counter";
    panel.infoPopup->CloseButtonPressed();
    runSeconds(0.6F);
    panel.ChestSlotButtonPressed(2);
    runSeconds(0.6F);
    panel.infoPopup->OpenButtonPressed();
    // The index is the place in the list, not the slot: chest b was added second and sits in slot
    // 2. It is refused because chest a is still being unlocked.
    EXPECT_FALSE(gm->GetChestData().GetAllChests()[1].HasChestStartedOpenning());
}

// A receiver that counts how often it is switched on and off, so a test can tell one change from
// several.
class Badge : public engine::ComponentOf<Badge, InGameNotificationReceiver> {
public:
    int ons = 0, offs = 0;
    // Both branches are int members, so the conditional yields the chosen counter itself and the
    // increment changes it.
    void OnNotificationUpdate(bool on) override { ++(on ? ons : offs); }
};

TEST_F(MetaScreensTest, FreeRewardsLightTheBadgeUntilAllAreCollected) {
    eng->beginBatch();
    Badge& badge = eng->createObject("Badge").addComponent<Badge>();
    engine::GameObject& o = eng->createObject("Shop", canvasObject);
    o.addComponent<engine::RectTransform>().stretchToParent();
    FreeRewardsPanel& shop = o.addComponent<FreeRewardsPanel>();
    // Set inside the batch, before the panel goes live, so that its first update already has a
    // badge to report to.
    shop.receiver = &badge;
    eng->endBatch();
    eng->runFrames(1);
    EXPECT_TRUE(badge.IsNotificationAvailable());
    // One entry for each of the four cards. The badge stays lit until the last entry is gone,
    // which is why collecting three cards is not enough.
    EXPECT_EQ(badge.receivedNotifications.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) {
        shop.CollectButtonPressed(i);
        shop.CollectButtonPressed(i);  // a double tap grants once
    }
    EXPECT_EQ(gm->GetCoinAmount(), 1000);
    EXPECT_EQ(gm->GetPlayerFragment(), 10);
    EXPECT_EQ(gm->GetWeaponFragment(), 10);
    EXPECT_TRUE(badge.IsNotificationAvailable()) << "the chest card is still ready";
    shop.CollectButtonPressed(3);
    EXPECT_FALSE(badge.IsNotificationAvailable());
    // The light goes out once, with the last card, and not once for each card collected.
    EXPECT_EQ(badge.offs, 1);
    eng->runFrames(1);
    EXPECT_EQ(shop.cards[1].timerText->text, "06:00:00");
    // The clock jumps while no frames run. The remaining time must come from the stored collection
    // time, so 6 hours less 2 gives 04:00:00.
    now = now.addSeconds(2 * 3600);  // two hours in the background
    eng->runFrames(1);
    EXPECT_EQ(shop.cards[1].timerText->text, "04:00:00");
}

TEST_F(MetaScreensTest, TheBannerShowsWhatCameDueWhileTheGameWasClosed) {
    eng->beginBatch();
    MobileNotificationController& service =
        eng->createObject("Notifications").addComponent<MobileNotificationController>();
    eng->endBatch();
    service.ScheduleNotification("Chest Opened", "Your chest is ready to open", 0, 0, 1);
    // Ends the session before the notification is due, so it has to be kept on disk to be known
    // later.
    stop();
    now = now.addSeconds(2);  // the game starts again two seconds later
    start();
    eng->beginBatch();
    // The new controller schedules nothing in this session; what the banner shows comes from the
    // saved entry.
    eng->createObject("Notifications").addComponent<MobileNotificationController>();
    NotificationBanner& banner = eng->createObject("Banner", canvasObject).addComponent<NotificationBanner>();
    eng->endBatch();
    eng->runFrames(1);
    EXPECT_EQ(banner.Showing(), "Chest Opened\nYour chest is ready to open");
    // Runs just past the time given to one message. With a single message queued, the banner is
    // empty afterwards.
    runSeconds(banner.secondsEach + 0.1F);
    EXPECT_EQ(banner.Showing(), "");
}

}  // namespace
