/*
 * Runs the main menu's top bar and passes view changes and settings requests on to the panels
 * concerned. The bar registers as TopBarLink in awake(), so other code can refresh it without
 * knowing its class, and start() fills it for the first time. The Refresh methods read from
 * GameManager and hand the values to the Update methods, which write the texts and the slider;
 * absent parts are skipped. The menu controller lets a running tutorial refuse a view before it
 * sets the middle panel and the bottom bar to it.
 */
#include "game/screens/main_menu_controller.h"

#include "engine/engine.h"
#include "engine/scene_links.h"
#include "game/core/game_manager.h"
#include "game/core/links/tutorial_link.h"
#include "game/screens/bottom_hud.h"
#include "game/screens/middle_panel.h"
#include "game/screens/settings_popup.h"
#include "game/services/audio_manager.h"

void TopHudController::describeFields(engine::ComponentFields<TopHudController>& f) {
    f.field("coinAmountText", &TopHudController::coinAmountText)
        .field("playerNameText", &TopHudController::playerNameText)
        .field("xpProgressSlider", &TopHudController::xpProgressSlider)
        .field("xpLevelText", &TopHudController::xpLevelText)
        .field("settingsButton", &TopHudController::settingsButton)
        .field("settingsPopup", &TopHudController::settingsPopup);
}

void TopHudController::awake() {
    engine().links().add<TopBarLink>(*this);
    if (engine::Button* b = settingsButton.get()) {
        engine::Handle<TopHudController> self(this);
        b->onClick.addListener([self] {
            if (TopHudController* t = self.get()) t->SettingsButtonPressed();
        });
    }
}

// Pairs with the add in awake(); without it the links would still list a bar that is gone.
void TopHudController::onDestroy() { engine().links().remove<TopBarLink>(*this); }

// Of this class's methods only this one writes the player name; coins and XP can be refreshed
// again later.
void TopHudController::start() {
    RefreshCoins();
    if (GameManager* gm = GameManager::GetInstance()) {
        if (engine::Text* t = playerNameText.get()) t->text = gm->GetPlayerData().playerName.str();
    }
    RefreshXp();
}

void TopHudController::RefreshCoins() {
    if (GameManager* gm = GameManager::GetInstance()) UpdateCoinText(UiManager::FormatNumber(gm->GetCoinAmount()));
}

void TopHudController::RefreshXp() {
    if (GameManager* gm = GameManager::GetInstance()) {
        UpdatePlayerXpAndLevel(gm->GetPlayerData().xp, gm->GetPlayerData().currentXpLevel);
    }
}

void TopHudController::UpdateCoinText(const std::string& amount) {
    if (engine::Text* t = coinAmountText.get()) t->text = amount;
}

void TopHudController::UpdatePlayerXpAndLevel(std::int32_t currentXp, std::int32_t currentLevel) {
    if (engine::Text* t = xpLevelText.get()) t->text = std::to_string(currentLevel);
    // The bar shows total XP against the amount for the next level, with nothing subtracted for
    // levels already passed: 50 XP with 200 needed gives 0.25. A requirement of 0 or less gives an
    // empty bar instead of a division by zero.
    const std::int32_t next = PlayerData::GetXPforLevel(currentLevel + 1);
    if (engine::Slider* s = xpProgressSlider.get()) s->setValue(next > 0 ? static_cast<float>(currentXp) / static_cast<float>(next) : 0.0f);
}

void TopHudController::SettingsButtonPressed() {
    AudioManager::CallPlaySFX(Sound::ButtonClick);
    if (SettingsPopup* popup = settingsPopup.get()) popup->SetView(true, 0.2f, 0.3f, 1.0f, {}, false);
}

void MainmenuUiController::describeFields(engine::ComponentFields<MainmenuUiController>& f) {
    f.field("uiCam", &MainmenuUiController::uiCam)
        .field("coinTransform", &MainmenuUiController::coinTransform)
        .field("playerFragmentTargetRect", &MainmenuUiController::playerFragmentTargetRect)
        .field("weaponFragmentTargetRect", &MainmenuUiController::weaponFragmentTargetRect)
        .field("topHudController", &MainmenuUiController::topHudController)
        .field("middlePanelController", &MainmenuUiController::middlePanelController)
        .field("bottomHudController", &MainmenuUiController::bottomHudController)
        .field("settingsPopup", &MainmenuUiController::settingsPopup)
        .field("rankupPopup", &MainmenuUiController::rankupPopup)
        .field("chestInfoPopup", &MainmenuUiController::chestInfoPopup)
        .field("chestRewardPopup", &MainmenuUiController::chestRewardPopup);
}

bool MainmenuUiController::OnViewSelect(UI_VIEW view) {
    if (const MainMenuTutorialLink* tutorial = engine::findLink<MainMenuTutorialLink>()) {
        if (tutorial->IsMainMenuTutorialRunning()) {
            const std::int32_t id = tutorial->CurrentMainMenuTutorialId();
            // Each tutorial step accepts a single view. With id 2 only PLAYER passes, and an id
            // outside 1 to 4 refuses every view. The refusal returns before either panel is
            // touched, so both keep the view they had.
            const bool allowed = (view == UI_VIEW::WEAPON && id == 1) || (view == UI_VIEW::PLAYER && id == 2) ||
                                 (view == UI_VIEW::BATTLE && id == 3) || (view == UI_VIEW::SKILL && id == 4);
            if (!allowed) return false;
        }
    }
    if (MiddlePanelController* middle = middlePanelController.get()) middle->SetView(view);
    if (BottomHudController* bottom = bottomHudController.get()) bottom->SetView(view);
    return true;
}

// Goes through the top bar, so the click sound and the opening times are the same as for its own
// button; without a top bar nothing opens.
void MainmenuUiController::OpenSettings() {
    if (TopHudController* top = topHudController.get()) top->SettingsButtonPressed();
}
