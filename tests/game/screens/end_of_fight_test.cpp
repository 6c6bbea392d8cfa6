// The end-of-fight screens in world 1 as the game builds it: a won zone
// opens the victory popup through the area progression, a fall opens the
// lost popup through the level's loss report.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene_links.h"
#include "engine/ui/input.h"
#include "engine/ui/ui_screen.h"
#include "engine/ui/ui_system.h"
#include "game/combat/health_manager.h"
#include "game/combat/level_loss.h"
#include "game/core/game_manager.h"
#include "game/core/overlay_stack.h"
#include "game/screens/game_scene_ui_controller.h"
#include "game/screens/weapon_popup.h"
#include "game/services/flyobject_manager.h"
#include "game/services/toast_message_manager.h"
#include "game/services/transition_manager.h"
#include "game/world/enemy_base_site.h"
#include "game/world/world_controller.h"
#include "game/world/world1_fixture.h"
#include "support/ui_tap.h"

namespace {

// Plays whole endings in a loaded world scene and checks the purse, the tokens, the popup states
// and the overlay stack after each step. winZone1, LevelLoss::Report, OnLost or a killed hero
// starts an ending, seconds() lets its timed steps play out, and taps or direct button calls then
// act on the popup. SetUp keeps raw pointers to the game manager, the scene's UI controller and
// both popups, so a test that reloads the world or destroys a popup must look them up again before
// further use.
class EndOfFight : public worldtest::World1Scene {
protected:
    void SetUp() override {
        World1Scene::SetUp();
        // The size is set before load(), so that the scene's rects, and the tap points taken from
        // them, belong to a known portrait screen.
        engine::UiScreen::setSize({1080.0f, 1920.0f});
        load();
        gm = GameManager::GetInstance();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use these
        // pointers without checking them again.
        ASSERT_NE(gm, nullptr);
        ui = eng->findFirstActive<GameSceneUiController>();
        ASSERT_NE(ui, nullptr);
        victory = ui->victoryPopup.get();
        lost = ui->lostPopup.get();
        ASSERT_NE(victory, nullptr);
        ASSERT_NE(lost, nullptr);
    }
    // Counts 60 frames to the second. Adding 0.5 before the cast rounds to the nearest frame: 2.5
    // gives 150, and a product that lands just under a whole number does not lose one.
    void seconds(double s) { eng->runFrames(static_cast<int>(s * 60.0 + 0.5)); }
    // world1.json's weapon screen, as the victory popup finds it (hidden until opened).
    WeaponPopup* worldWeaponScreen() { return dynamic_cast<WeaponPopup*>(engine::findLink<WeaponPopupLink>()); }
    // UpdateCoinAmount takes a change, not a total, so the difference is passed: going from 199 to
    // 200 sends +1, and a lower target sends a negative amount.
    void setCoins(std::int32_t coins) { gm->UpdateCoinAmount(coins - gm->GetCoinAmount()); }
    // Zone 1's bases fall and the area progression does the rest.
    void winZone1() {
        controller->OnAttackStarted();
        Area& zone1 = *controller->GetArea(1);
        // Loops over a copy of the list, so the call made for each base may change the area's own
        // list without breaking the iteration.
        for (const auto& b : std::vector(zone1.EnemyBases())) {
            auto* base = dynamic_cast<EnemyBaseSite*>(b.get());
            // No damage is dealt here, so the flag is set by hand, and before the area is told, so
            // that a check made during that call already finds this base down.
            base->destroyed = true;
            zone1.OnEnemyBaseDestroyedBehavior(base->GetBuildingId());
        }
    }
    // A tap through the window's input path on the centre of a button.
    void tap(engine::Button& button) {
        // Goes by what is on screen, so a button in a faded or non-interactable group ignores it.
        // The tests call the ...Pressed() methods directly when they want to get past that
        // barrier.
        test_support::tapCentreOf(*eng, *button.gameObject().getComponent<engine::RectTransform>());
    }

    GameManager* gm = nullptr;
    GameSceneUiController* ui = nullptr;
    VictoryPopup* victory = nullptr;
    LostPopup* lost = nullptr;
};

TEST_F(EndOfFight, AWonZoneDealsItsCardsConvertsTokensOverTheCapAndContinueGrantsOnce) {
    // The method takes a change, so this brings the total to 330. With a cap of 100, 230 tokens
    // are left over, and they become the 12 coins checked below.
    gm->UpdateRadiationAmountTemp(330 - gm->GetRadiationTokenAmount());
    const std::int32_t fragments = gm->GetPlayerFragment();
    winZone1();
    seconds(2.0);
    EXPECT_TRUE(victory->IsShown()) << "0.5 s for the tokens, 1.35 s more for the popup";
    // The popup is up after about 1.85 s, and at 2.5 s no converted coin has landed yet, so the
    // total read next is a clean baseline for the +12.
    seconds(0.5);
    // What the zone's last units dropped has been picked up by now.
    const std::int32_t coins = gm->GetCoinAmount();
    EXPECT_EQ(victory->maxRadiationTokenAmount, 100) << "zone 1's cap in the data";
    EXPECT_EQ(victory->savableRadiationTokenAmount, 100);
    seconds(8.0);
    ASSERT_TRUE(victory->rewardsDealt);
    EXPECT_EQ(victory->areaText->text, "Area 1 Completed");
    EXPECT_EQ(victory->rewardHolder->gameObject().children().size(), 3u) << "coins, XP, player fragments";
    EXPECT_EQ(victory->currentRadiationToken->text, "100") << "330 counted up, then three flights down to the cap";
    EXPECT_EQ(victory->overCapPops, 1) << "the number pops once when it passes the cap";
    EXPECT_NE(victory->currentRadiationToken->color, VictoryPopup::kOverCapColour) << "its colour comes back";
    EXPECT_EQ(gm->GetCoinAmount(), coins + 12) << "the converted coins are the player's before the claim";
    ASSERT_NE(victory->coinRewardCard.get(), nullptr);
    // The card shows the zone's 200 plus the 12 converted coins, though those 12 are already in
    // the purse. The claim below must therefore add 200, not 212.
    EXPECT_EQ(victory->coinRewardCard->currentAmount, 200 + 12);
    EXPECT_FALSE(victory->weaponUpgradeButton->gameObject().activeSelf()) << "no weapon exit in world 1";
    EXPECT_EQ(gm->GetRadiationTokenAmount(), 100) << "only the cap was kept";

    tap(*victory->continueButton.get());
    // Called directly, so a blocked canvas group cannot stop it. The grant itself has to refuse a
    // repeat.
    victory->ContinueButtonPressed();  // a second press, during the close
    tap(*victory->continueButton.get());
    // Read before the closing second is run, so the reward is paid by the press and does not wait
    // for the popup to finish closing.
    EXPECT_EQ(gm->GetCoinAmount(), coins + 12 + 200) << "zone 1's coin reward, granted once";
    EXPECT_EQ(gm->GetPlayerFragment(), fragments + 6);
    seconds(1.0);
    EXPECT_EQ(victory->state(), PopupBase::State::Closed);
    EXPECT_FALSE(OverlayStack::IsOverlayUiActive());
    EXPECT_TRUE(victory->rewardHolder->gameObject().children().empty()) << "the cards go with the close";
}

TEST_F(EndOfFight, AConvertedCoinStillCountsWhenItsCardIsDestroyedBeforeItLands) {
    gm->UpdateRadiationAmountTemp(300 - gm->GetRadiationTokenAmount());
    winZone1();
    seconds(2.5);
    const std::int32_t coins = gm->GetCoinAmount();
    // Until the first coin is in the air, then the popup and its cards go.
    FlyobjectManager& flights = *FlyobjectManager::GetInstance();
    // Steps one frame at a time to stop just as the first flight appears; a longer step could let
    // it land or a second one start. The limit of 900 frames turns a flight that never comes into
    // a failed assertion instead of an endless loop.
    for (int frame = 0; frame < 60 * 15 && flights.FlyingCount() == 0; ++frame) eng->runFrames(1);
    ASSERT_EQ(flights.FlyingCount(), 1);
    // A handle reads as null once its object is destroyed, which the check after the destroy
    // relies on. A raw pointer would dangle there.
    engine::Handle<RewardCard> card = victory->coinRewardCard;
    ASSERT_NE(card.get(), nullptr);
    eng->destroy(victory->gameObject());
    seconds(2.0);
    EXPECT_EQ(card.get(), nullptr);
    // Only the flight already in the air pays, with its 4 coins. The rest of the conversion ended
    // with the popup.
    EXPECT_EQ(gm->GetCoinAmount(), coins + 4) << "the coin in flight still lands in the player's purse";
}

TEST_F(EndOfFight, TheWeaponDetourCannotBringAClaimedVictoryBack) {
    // Set before the win, so the popup already finds world 2 when it decides about the button. The
    // loaded scene is still world 1's.
    gm->GetPlayerData().currentWorldId = 2;  // the weapon exit shows from world 2 on
    WeaponPopup* weapons = worldWeaponScreen();
    ASSERT_NE(weapons, nullptr);
    winZone1();
    seconds(12.0);
    ASSERT_TRUE(victory->rewardsDealt);
    ASSERT_TRUE(victory->weaponUpgradeButton->gameObject().activeSelf());

    tap(*victory->weaponUpgradeButton.get());
    EXPECT_TRUE(victory->IsHiddenForWeaponShop());
    EXPECT_FALSE(victory->canvasGroup->interactable) << "no taps from the first frame of the fade";
    // The weapon screen opens only after a delay, so for a while the victory popup is still fading
    // on screen. A claim in that gap would close it under the detour.
    tap(*victory->continueButton.get());
    EXPECT_FALSE(victory->isCollected) << "continue cannot be tapped through the fading popup";
    seconds(0.5);
    EXPECT_TRUE(weapons->IsShown());
    weapons->OnBackButtonPressed();
    // No frames run after the back press, so the popup is back at full alpha at once, with no fade
    // to wait for.
    EXPECT_FALSE(victory->IsHiddenForWeaponShop());
    EXPECT_FLOAT_EQ(victory->canvasGroup->alpha, 1.0f);

    // Detour again, and the victory is claimed before the weapon screen opens.
    tap(*victory->weaponUpgradeButton.get());
    // Set by hand because input is already blocked at this point. It stands for a claim that falls
    // between the tap and the delayed open.
    victory->isCollected = true;
    seconds(0.5);
    EXPECT_FALSE(weapons->IsShown()) << "the delayed open is skipped once the victory was claimed";
    victory->isCollected = false;
    // The weapon screen never opened, so no back press will restore the popup. This call does it,
    // and the real claim can follow.
    victory->ShowAfterWeaponShop();
    victory->ContinueButtonPressed();
    seconds(1.0);
    ASSERT_EQ(victory->state(), PopupBase::State::Closed);
    // If this restored the canvas group of a closed popup, a claimed victory would cover the
    // screen again and catch its taps.
    victory->ShowAfterWeaponShop();  // a late back press
    EXPECT_FALSE(victory->canvasGroup->blocksRaycasts) << "a closed popup stays closed";
    EXPECT_FLOAT_EQ(victory->canvasGroup->alpha, 0.0f);
}

TEST_F(EndOfFight, TheVictoryPopupsWeaponExitOpensTheWorldsWeaponScreenOverAStoppedWorldAndBackComesBack) {
    gm->GetPlayerData().currentWorldId = 2;  // the weapon exit shows from world 2 on
    winZone1();
    seconds(12.0);
    ASSERT_TRUE(victory->weaponUpgradeButton->gameObject().activeSelf());
    tap(*victory->weaponUpgradeButton.get());
    seconds(0.5);

    // world1.json's weapon screen, with its own model stage.
    WeaponPopup* screen = worldWeaponScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->IsShown());
    EXPECT_EQ(OverlayStack::Names().back(), "WeaponPopup");
    EXPECT_FLOAT_EQ(eng->time().timeScale(), 0.0f) << "the world stands still behind it";
    WeaponShowcase* showcase = screen->weaponShowcase.get();
    ASSERT_NE(showcase, nullptr);
    const float heading = showcase->Heading();
    seconds(1.0);
    // The time scale is 0 for this whole second, so a model driven by scaled time would not move.
    // It turns 10 degrees a second; the tolerance of 0.5 equals three frames.
    EXPECT_NEAR(showcase->Heading() - heading, 10.0f, 0.5f) << "the model turns on the real clock";

    // Equipping here arms the hero at once; the back button returns to the victory.
    screen->WeaponSelectButtonPressed(2);
    tap(*screen->equipButton->getComponent<engine::Button>());
    EXPECT_EQ(gm->GetPlayerData().currentWeaponId, 2);
    tap(*screen->backButton.get());
    EXPECT_FALSE(screen->IsShown());
    EXPECT_FALSE(victory->IsHiddenForWeaponShop());
    EXPECT_EQ(OverlayStack::Names().back(), "VictoryPopup");
    EXPECT_TRUE(victory->canvasGroup->interactable);
    victory->ContinueButtonPressed();
    seconds(1.0);
    // A hold left by either screen would keep the scale at 0 and freeze the world after the claim.
    EXPECT_FLOAT_EQ(eng->time().timeScale(), 1.0f) << "no hold is left behind";
}

TEST_F(EndOfFight, TwoFallsOpenOneLostScreenAndContinueCostsExactly200Once) {
    // One coin below the price, to test the refusal right at its edge.
    setCoins(199);
    EXPECT_TRUE(LevelLoss::Report());
    ui->OnLost();  // the payload falls as well
    seconds(1.0);
    EXPECT_EQ(ui->lostScreensOpened, 1);
    EXPECT_EQ(OverlayStack::Count(), 1u);
    ASSERT_EQ(lost->state(), PopupBase::State::Open);
    // The purse holds 199, so this text is the price of continuing and not the player's balance.
    EXPECT_EQ(lost->coinText->text, "200");

    tap(*lost->continueButtonRect->gameObject().getComponent<engine::Button>());
    EXPECT_EQ(gm->GetCoinAmount(), 199) << "nothing spent";
    EXPECT_EQ(lost->state(), PopupBase::State::Open);
    ASSERT_NE(ToastMessageManager::GetInstance(), nullptr);
    EXPECT_TRUE(ToastMessageManager::GetInstance()->IsShowing());
    EXPECT_EQ(ToastMessageManager::GetInstance()->CurrentMessage(), "Not Enough Coin!");

    setCoins(200);
    engine::Button& cont = *lost->continueButtonRect->gameObject().getComponent<engine::Button>();
    tap(cont);
    tap(cont);  // the panel is still shrinking
    lost->ContinueButtonPressed();
    EXPECT_EQ(gm->GetCoinAmount(), 0) << "allowed at exactly 200, charged once";
    // Counted apart from the coins: the purse is empty after the first press, so the balance alone
    // could not tell a repeated grant from a refused one.
    EXPECT_EQ(lost->continuesGranted, 1);
    seconds(1.0);
    EXPECT_EQ(lost->state(), PopupBase::State::Closed);
    EXPECT_FALSE(OverlayStack::IsOverlayUiActive());
}

TEST_F(EndOfFight, ContinueWithNoZoneLeftToWinSkipsTheZoneSteps) {
    // With every area unlocked there is no current lock area, so the continue must cope with a
    // null zone and still charge its 200: 500 becomes 300.
    for (const auto& area : controller->AllAreas()) area->SetIsUnlocked(true);
    ASSERT_EQ(controller->GetCurrentLockArea(), nullptr);
    setCoins(500);
    ui->OnLost();
    seconds(1.0);
    lost->ContinueButtonPressed();
    seconds(1.0);
    EXPECT_EQ(gm->GetCoinAmount(), 300);
    EXPECT_EQ(lost->state(), PopupBase::State::Closed);
}

TEST_F(EndOfFight, RestartDropsTheRunsTokensAndReloadsTheWorld) {
    const std::int32_t saved = gm->GetRadiationTokenAmount();
    gm->UpdateRadiationAmountTemp(70);
    ui->OnLost();
    seconds(1.0);
    lost->RestartButtonPressed();
    // Checked straight after the press with no frames run, so the 70 tokens are dropped by the
    // press itself and not by the reload.
    EXPECT_EQ(gm->GetRadiationTokenAmount(), saved);
    ASSERT_NE(TransitionManager::GetInstance(), nullptr);
    EXPECT_TRUE(TransitionManager::GetInstance()->IsChanging());
}

TEST_F(EndOfFight, AfterARestartTheReloadedWorldFightsAndItsNextFallOpensTheLostScreenAgain) {
    // Asks the singleton for the hero on each call, so the same lambda works on the reloaded
    // world, where the first hero no longer exists.
    const auto killHero = [] {
        engine::GameObject* hero = WorldController::GetInstance()->GetPlayer();
        ASSERT_NE(hero, nullptr);
        hero->getComponent<HealthManager>()->TakeDamage(1.0e6f);
    };
    killHero();
    seconds(1.0);
    ASSERT_EQ(lost->state(), PopupBase::State::Open);
    lost->RestartButtonPressed();
    seconds(4.0);  // the mask closes, the world reloads, the mask opens

    // LevelLoss is reached through static calls, so its state is not tied to a scene object. The
    // reload has to clear it for a new fall to count.
    EXPECT_FALSE(LevelLoss::IsFightStopped()) << "the reloaded world starts with everyone standing";
    // The fixture's ui and lost pointers belong to the scene that was unloaded, so the new
    // controller and its popup are looked up here.
    auto* again = eng->findFirstActive<GameSceneUiController>();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->lostPopup.get(), nullptr);
    EXPECT_EQ(again->lostPopup->state(), PopupBase::State::Closed);
    killHero();
    seconds(1.0);
    EXPECT_EQ(again->lostPopup->state(), PopupBase::State::Open) << "the second fall is a loss too";
}

}  // namespace
