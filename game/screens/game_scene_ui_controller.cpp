#include "game/screens/game_scene_ui_controller.h"

#include "engine/engine.h"
#include "engine/scene_links.h"
#include "game/screens/settings_popup.h"
#include "game/services/audio_manager.h"

void GameSceneUiController::describeFields(engine::ComponentFields<GameSceneUiController>& f) {
    f.field("uiCam", &GameSceneUiController::uiCam)
        .field("coinTransform", &GameSceneUiController::coinTransform)
        .field("topHud", &GameSceneUiController::topHud)
        .field("settingsPopup", &GameSceneUiController::settingsPopup)
        .field("settingsButton", &GameSceneUiController::settingsButton)
        .field("allOverlayCanvas", &GameSceneUiController::allOverlayCanvas);
}

void GameSceneUiController::awake() {
    engine().links().add<OverlayCanvasLink>(*this);
    if (engine::Button* b = settingsButton.get()) {
        engine::Handle<GameSceneUiController> self(this);
        b->onClick.addListener([self] {
            if (GameSceneUiController* c = self.get()) c->SettingsButtonPressed();
        });
    }
}

void GameSceneUiController::onDestroy() { engine().links().remove<OverlayCanvasLink>(*this); }

void GameSceneUiController::SettingsButtonPressed() {
    AudioManager::CallPlaySFX(Sound::ButtonClick);
    if (SettingsPopup* popup = settingsPopup.get()) popup->SetView(true, 0.2f, 0.3f, 1.0f, {}, true);
}

void GameSceneUiController::SetOverlayCanvasVisible(bool visible) {
    for (const engine::ObjectHandle& h : allOverlayCanvas) {
        if (engine::GameObject* o = h.get()) o->setActive(visible);
    }
}
