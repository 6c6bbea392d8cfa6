#pragma once
// The screen after a lost fight (the hero fell or the payload was
// destroyed): continue on the spot for 200 coins, restart the world, or go
// to the main menu. The game clock keeps running behind it.
//
// Guards: its buttons answer only while it is fully open, so a second tap
// on continue during the close cannot charge or revive twice; continue
// without enough coins shows "Not Enough Coin!" and changes nothing else;
// continue with no locked area left skips the steps that need one.
#include <cstdint>

#include "engine/handle.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/services/popup_base.h"

class LostPopup : public engine::ComponentOf<LostPopup, PopupBase> {
public:
    static constexpr std::int32_t kContinueCost = 200;
    static constexpr const char* kNotEnoughCoin = "Not Enough Coin!";
    static constexpr float kToastSeconds = 1.5f;

    // Authored (built in code when not given).
    engine::Handle<engine::Text> coinText;
    engine::Handle<engine::RectTransform> headerTextRect;
    engine::Handle<engine::RectTransform> continueButtonRect;
    engine::Handle<engine::RectTransform> restartButtonRect;
    engine::Handle<engine::RectTransform> mainMenuButtonRect;
    engine::Handle<engine::CanvasGroup> bgCG;
    engine::Handle<engine::CanvasGroup> subtitleCG;
    engine::Handle<engine::CanvasGroup> continueCG;
    // Run time.
    std::int32_t currentCoinCost = 0;
    // Paid continues granted (each one revives once).
    int continuesGranted = 0;

    static void describeFields(engine::ComponentFields<LostPopup>& f);

    void awake() override;

    static std::int32_t GetContinueCost(std::int32_t /*areaId*/) { return kContinueCost; }
    void ContinueButtonPressed();
    void RestartButtonPressed();
    void MainMenuButtonPressed();
    // The lost screen must be answered with its buttons.
    bool OnBackRequested() override { return false; }

    void OnPopupEnabled() override;
    void OnPopupDisabled() override;

private:
    void Build();
    void ResetLook();
};
