#pragma once
// The base of each scene's UI controller (the main menu's, the world's): on
// its first frame it makes itself the UI manager's controller, then runs its
// own OnStart. Code elsewhere reaches the scene's UI through
// UiManager::GetInstance()->GetUiController(), a generation-checked
// reference that reads as none once the scene that held it is unloaded.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui/rect_transform.h"

class UiController : public engine::Component {
public:
    // The UI camera (screen canvases need none; kept for world-space UI).
    engine::ObjectHandle uiCam;
    // The scene's coin counter: where flying coins land.
    engine::Handle<engine::RectTransform> coinTransform;

    void start() override;
    virtual void OnStart() {}
    engine::GameObject* GetUICamera() const { return uiCam.get(); }

    // Escape or the gamepad's back button with no popup open.
    virtual void OpenSettings() {}
    virtual bool IsMainMenu() const { return false; }
};
