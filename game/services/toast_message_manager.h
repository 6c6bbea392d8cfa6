#pragma once
// The one channel through which refusals reach the player ("Not Enough
// Coin!", ...): a short message that slides up from the bottom edge, stays
// for a while and goes. A new toast replaces a showing one and restarts its
// timer. Run-long (the first instance wins); it draws on its own screen
// canvas above the popups, and its timers run on real time, so a toast shown
// over a paused game still goes away.
#include <string>

#include "engine/handle.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/services/singleton_behaviour.h"

class ToastMessageManager : public Ostrel::DontDestroySingletonBehaviour<ToastMessageManager> {
public:
    static constexpr const char* kTweenId = "toast";
    static constexpr float kHiddenY = -450.0f;
    static constexpr float kSlideSeconds = 0.2f;
    static constexpr int kCanvasSortingOrder = 950;

    // Authored (built in code when not given).
    engine::Handle<engine::RectTransform> holderRect;
    engine::Handle<engine::Text> toastMessageText;

    static void describeFields(engine::ComponentFields<ToastMessageManager>& f) {
        f.field("holderRect", &ToastMessageManager::holderRect)
            .field("toastMessageText", &ToastMessageManager::toastMessageText);
    }

    static ToastMessageManager* GetInstance() { return Instance(); }
    // Through the live instance; nothing when there is none.
    static void Show(const std::string& message, float duration);

    void ShowToastMessage(const std::string& message, float duration);
    bool IsShowing() const;
    const std::string& CurrentMessage() const;

protected:
    void Init() override;

private:
    void Build();
    void Hide();
};
