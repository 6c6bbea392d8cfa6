/*
 * Connects the world scene's fight events to its screens and warnings. While it lives, the
 * component is registered under four link types, and calls arriving through them are passed on to
 * the popup, banner or hint concerned. Authored parts are used as they are, and awake builds those
 * that are missing. The parts are held by handles that are checked at each use, so an event whose
 * target is gone skips that target. Victory opens its popup after a delay, while a loss opens its
 * screen at once.
 */
#include "game/screens/game_scene_ui_controller.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene_links.h"
#include "engine/ui/rect_transform.h"
#include "game/combat/camera_follow.h"
#include "game/combat/player.h"
#include "game/core/analytics_event_call.h"
#include "game/core/game_manager.h"
#include "game/screens/settings_popup.h"
#include "game/screens/world_parts.h"
#include "game/services/audio_manager.h"
#include "game/services/vibration_manager.h"

void GameSceneUiController::describeFields(engine::ComponentFields<GameSceneUiController>& f) {
    f.field("uiCam", &GameSceneUiController::uiCam)
        .field("coinTransform", &GameSceneUiController::coinTransform)
        .field("topHud", &GameSceneUiController::topHud)
        .field("victoryPopup", &GameSceneUiController::victoryPopup)
        .field("lostPopup", &GameSceneUiController::lostPopup)
        .field("settingsPopup", &GameSceneUiController::settingsPopup)
        .field("settingsButton", &GameSceneUiController::settingsButton)
        .field("payloadCautionUI", &GameSceneUiController::payloadCautionUI)
        .field("dengerPanel", &GameSceneUiController::dengerPanel)
        .field("baseDestroyIndicatorIcon", &GameSceneUiController::baseDestroyIndicatorIcon)
        .field("allOverlayCanvas", &GameSceneUiController::allOverlayCanvas);
}

void GameSceneUiController::awake() {
    engine::SceneLinks& links = engine().links();
    // Each link added here has its counterpart in onDestroy; a new one needs both, or the registry
    // would keep pointing at a destroyed controller.
    links.add<LevelFlowLink>(*this);
    links.add<OverlayCanvasLink>(*this);
    links.add<DangerPanelLink>(*this);
    links.add<BaseHintLink>(*this);
    if (engine::Button* b = settingsButton.get()) {
        // The listener holds a handle instead of this, so a click that arrives after the
        // controller is gone does nothing.
        engine::Handle<GameSceneUiController> self(this);
        b->onClick.addListener([self] {
            if (GameSceneUiController* c = self.get()) c->SettingsButtonPressed();
        });
    }
    // One missing part is enough to call the builder, which then fills only the empty handles and
    // leaves authored parts alone.
    if (!payloadCautionUI.get() || !dengerPanel.get() || !baseDestroyIndicatorIcon.get()) BuildHud();
    if (!victoryPopup.get() || !lostPopup.get()) BuildPopups();
}

void GameSceneUiController::onDestroy() {
    engine::SceneLinks& links = engine().links();
    links.remove<LevelFlowLink>(*this);
    links.remove<OverlayCanvasLink>(*this);
    links.remove<DangerPanelLink>(*this);
    links.remove<BaseHintLink>(*this);
}

// A root canvas of the scene (a canvas under another one would draw in that
// one's order, under the popups of other parts).
engine::Canvas& GameSceneUiController::MakeCanvas(const char* name, int sortingOrder) {
    engine::GameObject& o = engine().createObject(name);
    o.addComponent<engine::RectTransform>();
    auto& canvas = o.addComponent<engine::Canvas>();
    canvas.sortingOrder = sortingOrder;
    canvas.screenFit = engine::ScreenFit::MatchWidthOrHeight;
    // Halfway between fitting the width (0) and fitting the height (1), so both count equally in
    // the scale.
    canvas.matchWidthOrHeight = 0.5f;
    return canvas;
}

void GameSceneUiController::BuildHud() {
    engine::GameObject* parent = &gameObject();
    // If this object carries a canvas, the warnings go under it; otherwise they get a root canvas
    // of their own at the HUD's sorting order, below the popups.
    if (!parent->getComponent<engine::Canvas>()) parent = &MakeCanvas("WorldHud", kHudSortingOrder).gameObject();
    engine::GameObject& hud = engine().createObject("Warnings", parent);
    hud.addComponent<engine::RectTransform>().stretchToParent();
    auto piece = [&](const char* name) -> engine::GameObject& {
        engine::GameObject& o = engine().createObject(name, &hud);
        o.addComponent<engine::RectTransform>();
        return o;
    };
    if (!payloadCautionUI.get()) payloadCautionUI = piece("PayloadCaution").addComponent<PayloadCautionUI>();
    if (!dengerPanel.get()) dengerPanel = piece("DangerBanner").addComponent<DengerPanel>();
    if (!baseDestroyIndicatorIcon.get()) baseDestroyIndicatorIcon = piece("BaseHint").addComponent<BaseDestroyIndicatorIcon>();
    // Puts the built warnings on the list that SetOverlayCanvasVisible walks, so they disappear
    // along with the authored HUD while a popup is open.
    allOverlayCanvas.push_back(hud);
}

void GameSceneUiController::BuildPopups() {
    // At order 500 against the HUD's 10, the popups draw over the warnings. This canvas is not put
    // on the overlay list, as hiding that list would then hide the popup that asked for it.
    engine::GameObject& canvas = MakeCanvas("Popups", kPopupSortingOrder).gameObject();
    auto popupObject = [&](const char* name) -> engine::GameObject& {
        engine::GameObject& o = engine().createObject(name, &canvas);
        o.addComponent<engine::RectTransform>().stretchToParent();
        return o;
    };
    if (!victoryPopup.get()) victoryPopup = popupObject("VictoryPopup").addComponent<VictoryPopup>();
    if (!lostPopup.get()) lostPopup = popupObject("LostPopup").addComponent<LostPopup>();
}

// The hero stops taking damage before the delay begins, so a late hit cannot turn a won fight into
// a loss while the popup is still to come.
void GameSceneUiController::OnVictory() {
    if (Player* hero = world_parts::Hero()) hero->StopTakingDamage();
    if (PayloadCautionUI* caution = payloadCautionUI.get()) caution->HideCaution();
    AudioManager::CallPlaySFX(Sound::FightWin);
    engine::Handle<GameSceneUiController> self(this);
    // Runs on the real-time clock, so slowed or paused game time does not hold the popup back. The
    // handle covers a scene that is left during the delay.
    invoke("ShowVictoryPopup", VictoryPopup::kOpenDelay, [self] {
        if (GameSceneUiController* c = self.get()) c->ShowVictoryPopup();
    }, engine::TimeKind::Real);
}

void GameSceneUiController::ShowVictoryPopup() {
    if (VictoryPopup* popup = victoryPopup.get()) {
        popup->SetPopup(true, PopupBase::kDarkBgTime, PopupBase::kBgScaleTime, PopupBase::kDarkBgOpacity);
    }
}

void GameSceneUiController::OnLost() {
    LostPopup* popup = lostPopup.get();
    // Has to come before the counter, the analytics event and the shake, since those must happen
    // once for each opened screen. With no popup at all, the loss is not counted either.
    if (!popup || popup->IsShown()) return;
    ++lostScreensOpened;
    if (GameManager* gm = GameManager::GetInstance()) {
        // World and area are read at the moment of the loss, so the event names the place where
        // the fight was lost.
        const PlayerData& player = gm->GetPlayerData();
        AnalyticsEventCall::LevelFailed(player.currentWorldId, player.currentAreaId);
    }
    if (CameraFollow* camera = CameraFollow::GetInstance()) camera->DoCameraShake(0.05f, 0.2f, 1, 90.0f);
    if (VibrationManager* haptics = VibrationManager::GetInstance()) haptics->PlayHapticMedium();
    popup->SetView(true, PopupBase::kDarkBgTime, PopupBase::kBgScaleTime, PopupBase::kDarkBgOpacity, {}, false);
}

void GameSceneUiController::OnPlayerBaseAttack() {
    if (PayloadCautionUI* caution = payloadCautionUI.get()) caution->ShowCaution();
}

void GameSceneUiController::OnPlayerBaseAttackEnd() {
    if (PayloadCautionUI* caution = payloadCautionUI.get()) caution->HideCaution();
}

// Switches whole objects on or off, and skips entries whose object has been destroyed.
void GameSceneUiController::SetOverlayCanvasVisible(bool visible) {
    for (const engine::ObjectHandle& h : allOverlayCanvas) {
        if (engine::GameObject* o = h.get()) o->setActive(visible);
    }
}

void GameSceneUiController::SetView(bool shown, const std::string& message) {
    if (DengerPanel* banner = dengerPanel.get()) banner->SetView(shown, message);
}

void GameSceneUiController::Show() {
    if (BaseDestroyIndicatorIcon* hint = baseDestroyIndicatorIcon.get()) hint->Show();
}

void GameSceneUiController::Hide() {
    if (BaseDestroyIndicatorIcon* hint = baseDestroyIndicatorIcon.get()) hint->Hide();
}

// OpenSettings comes through here as well, so opening the settings by that way also plays the
// click.
void GameSceneUiController::SettingsButtonPressed() {
    AudioManager::CallPlaySFX(Sound::ButtonClick);
    if (SettingsPopup* settings = settingsPopup.get()) {
        settings->SetView(true, PopupBase::kDarkBgTime, PopupBase::kBgScaleTime, PopupBase::kDarkBgOpacity, {}, true);
    }
}
