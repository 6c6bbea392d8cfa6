#pragma once
// The world scene's UI controller: the settings button (the world pauses
// while the settings are open), the overlay canvases hidden while any popup
// is open (HUD, stick, counters), and the way the back button reaches the
// settings. The victory, lost and turret popups hang off it as their own
// parts are built.
#include <vector>

#include "engine/handle.h"
#include "engine/ui/selectable.h"
#include "game/core/overlay_stack.h"
#include "game/services/ui_controller.h"

class SettingsPopup;

class GameSceneUiController : public engine::ComponentOf<GameSceneUiController, UiController>, public OverlayCanvasLink {
public:
    engine::ObjectHandle topHud;
    engine::Handle<SettingsPopup> settingsPopup;
    engine::Handle<engine::Button> settingsButton;
    std::vector<engine::ObjectHandle> allOverlayCanvas;

    static void describeFields(engine::ComponentFields<GameSceneUiController>& f);
    void awake() override;
    void onDestroy() override;

    void SettingsButtonPressed();
    void OpenSettings() override { SettingsButtonPressed(); }
    void SetOverlayCanvasVisible(bool visible) override;
    std::vector<engine::ObjectHandle>& AllOverlayCanvas() { return allOverlayCanvas; }
};
