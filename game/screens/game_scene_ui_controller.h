#pragma once
// The world scene's UI: the settings button (the world pauses while the
// settings are open), the entry points of the end-of-fight screens
// (victory after a won zone, the lost screen after a fall), the fight
// warnings (payload under attack, boss incoming, the enemy-base hint) and
// the list of HUD canvases that hide while any popup is open. When its parts
// are not authored it builds them: a HUD canvas with the warnings and a
// popup canvas above it with the victory and lost popups.
//
// A second OnLost while the lost popup is open or opening (the hero and the
// payload falling together) does nothing: no second shake, no second
// analytics event, no second entry on the overlay stack.
#include <vector>

#include "engine/handle.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "game/core/links/level_flow_link.h"
#include "game/core/overlay_stack.h"
#include "game/screens/hud_warnings.h"
#include "game/screens/lost_popup.h"
#include "game/screens/victory_popup.h"
#include "game/services/popup_base.h"
#include "game/services/ui_controller.h"

class SettingsPopup;

class GameSceneUiController : public engine::ComponentOf<GameSceneUiController, UiController>,
                              public LevelFlowLink,
                              public OverlayCanvasLink,
                              public DangerPanelLink,
                              public BaseHintLink {
public:
    static constexpr int kHudSortingOrder = 10;
    static constexpr int kPopupSortingOrder = 500;

    // Authored (built when not given).
    engine::ObjectHandle topHud;
    engine::Handle<VictoryPopup> victoryPopup;
    engine::Handle<LostPopup> lostPopup;
    engine::Handle<SettingsPopup> settingsPopup;
    engine::Handle<engine::Button> settingsButton;
    engine::Handle<PayloadCautionUI> payloadCautionUI;
    engine::Handle<DengerPanel> dengerPanel;
    engine::Handle<BaseDestroyIndicatorIcon> baseDestroyIndicatorIcon;
    // Hidden while any overlay popup is open (the HUD, the stick).
    std::vector<engine::ObjectHandle> allOverlayCanvas;

    static void describeFields(engine::ComponentFields<GameSceneUiController>& f);

    void awake() override;
    void onDestroy() override;

    // LevelFlowLink.
    void OnVictory() override;
    void OnLost() override;
    void OnPlayerBaseAttack() override;
    void OnPlayerBaseAttackEnd() override;
    void ShowVictoryPopup();
    // OverlayCanvasLink.
    void SetOverlayCanvasVisible(bool visible) override;
    // DangerPanelLink.
    void SetView(bool shown, const std::string& message) override;
    // BaseHintLink.
    void Show() override;
    void Hide() override;

    void SettingsButtonPressed();
    void OpenSettings() override { SettingsButtonPressed(); }
    std::vector<engine::ObjectHandle>& AllOverlayCanvas() { return allOverlayCanvas; }

    // How many losses opened the lost screen (the report and tests read it).
    int lostScreensOpened = 0;

private:
    void BuildHud();
    void BuildPopups();
    engine::Canvas& MakeCanvas(const char* name, int sortingOrder);
};
