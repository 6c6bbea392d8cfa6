/*
 * Ties the main menu's interface together through handles. One component shows the player's
 * numbers; the other holds the bar, the panels and the popups and gives other code access to some
 * of them. The getters look a handle up at each call and may return null, so callers must check.
 * Through TopBarLink and UiController, code that knows only those bases can refresh the bar or
 * open the settings.
 */
#pragma once
// The main menu's UI controller and its top bar (coins, player name, XP,
// the settings button).
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/core/enums.h"
#include "game/services/ui_controller.h"
#include "game/services/ui_manager.h"

class BottomHudController;
class MiddlePanelController;
class SettingsPopup;

class TopHudController : public engine::ComponentOf<TopHudController>, public TopBarLink {
public:
    engine::Handle<engine::Text> coinAmountText, playerNameText, xpLevelText;
    engine::Handle<engine::Slider> xpProgressSlider;
    engine::Handle<engine::Button> settingsButton;
    engine::Handle<SettingsPopup> settingsPopup;

    static void describeFields(engine::ComponentFields<TopHudController>& f);
    void awake() override;
    void start() override;
    void onDestroy() override;

    void UpdateCoinText(const std::string& amount);
    void UpdatePlayerXpAndLevel(std::int32_t currentXp, std::int32_t currentLevel);
    void SettingsButtonPressed();

    void RefreshCoins() override;
    // Empty because this bar has no token text; the other two refreshes do real work.
    void RefreshRadiationTokens() override {}
    void RefreshXp() override;
};

class MainmenuUiController : public engine::ComponentOf<MainmenuUiController, UiController> {
public:
    engine::Handle<engine::RectTransform> playerFragmentTargetRect, weaponFragmentTargetRect;
    engine::Handle<TopHudController> topHudController;
    engine::Handle<MiddlePanelController> middlePanelController;
    engine::Handle<BottomHudController> bottomHudController;
    engine::Handle<SettingsPopup> settingsPopup;
    // Filled by the meta-game screens when they exist.
    engine::ObjectHandle rankupPopup, chestInfoPopup, chestRewardPopup;

    static void describeFields(engine::ComponentFields<MainmenuUiController>& f);

    engine::RectTransform* PlayerFragmentTargetRect() const { return playerFragmentTargetRect.get(); }
    engine::RectTransform* WeaponFragmentTargetRect() const { return weaponFragmentTargetRect.get(); }
    TopHudController* GetTopHudController() const { return topHudController.get(); }
    SettingsPopup* GetSettingsPopup() const { return settingsPopup.get(); }
    MiddlePanelController* GetMiddlePanelController() const { return middlePanelController.get(); }

    // False when a running main-menu tutorial refuses the view.
    bool OnViewSelect(UI_VIEW view);
    void OpenSettings() override;
    bool IsMainMenu() const override { return true; }
};
