#pragma once
// The shared open and close of every overlay popup: a dim background fades
// in, then the panel scales up from nothing (out-quint); closing plays it
// backwards (in-quint). Everything runs on unscaled time, so a popup that
// stops the game clock still animates.
//
// While open the popup sits on the overlay stack (game/core/overlay_stack.h),
// which hides the HUD and, for a popup opened with canPause, holds the clock
// at 0 until no open popup holds it any more.
//
// Guarantees the derived popups rely on:
//  - opening a popup that is opening or open does nothing;
//  - closing a popup that is closing or closed does nothing;
//  - its buttons stop answering the moment the close starts (the canvas
//    group turns non-interactable at once, and AcceptsInput() reads false):
//    a second tap during the close animation cannot pay or revive twice;
//  - OnPopupEnabled and OnPopupDisabled always come in pairs: a close asked
//    for while opening first finishes the opening, an open asked for while
//    closing first finishes the closing;
//  - a popup destroyed while registered takes itself off the stack.
#include <functional>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "game/core/overlay_stack.h"

class PopupBase : public engine::ComponentOf<PopupBase>, public IOverlayUI {
public:
    enum class State { Closed, Opening, Open, Closing };

    // Times and dim used by the game's popups unless a caller says otherwise.
    static constexpr float kDarkBgTime = 0.2f;
    static constexpr float kBgScaleTime = 0.3f;
    static constexpr float kDarkBgOpacity = 1.0f;

    // Authored. darkBg is optional (a popup without a dim only scales); its
    // colour's alpha is the dim at full opacity.
    engine::Handle<engine::Image> darkBg;
    engine::ObjectHandle bg;  // the panel that scales
    engine::Handle<engine::CanvasGroup> canvasGroup;

    static void describeFields(engine::ComponentFields<PopupBase>& f) { describePopupFields(f); }
    template <class T> static void describePopupFields(engine::ComponentFields<T>& f) {
        f.field("darkBg", &T::darkBg).field("bg", &T::bg).field("canvasGroup", &T::canvasGroup);
    }

    void SetView(bool flag, float darkBgTransitionTime = kDarkBgTime, float bgScaleTime = kBgScaleTime,
                 float darkBgOpacity = kDarkBgOpacity, std::function<void()> preEnableAction = {},
                 bool canPause = false);
    // Alpha 1 or 0, and touches accepted or not.
    void SetCanvasGroup(bool flag);

    // Registers with / leaves the overlay stack.
    void OnUIEnabled() override;
    void OnUIDisabled() override;
    // Escape / back: closes the popup (a popup that must be answered
    // overrides it to return false).
    bool OnBackRequested() override;
    // The open animation has ended / the close animation has ended.
    virtual void OnPopupEnabled() {}
    virtual void OnPopupDisabled() {}

    State state() const { return state_; }
    bool IsShown() const { return state_ == State::Opening || state_ == State::Open; }
    // Buttons of the popup act only while this is true.
    bool AcceptsInput() const { return state_ == State::Open; }

    void onDestroy() override;

protected:
    // Pauses the game while open (the stack decides what that means).
    bool pausesGame_ = false;

private:
    void Open(float darkBgTransitionTime, float bgScaleTime, float darkBgOpacity,
              const std::function<void()>& preEnableAction, bool canPause);
    void Close(float darkBgTransitionTime, float bgScaleTime);
    void FinishOpen();
    void FinishClose();
    void FinishRunningAnimation();

    State state_ = State::Closed;
    bool registered_ = false;
    float targetDim_ = kDarkBgOpacity;
    float dimAlpha_ = 1.0f;
    bool dimAlphaKnown_ = false;
    engine::TweenHandle animation_;
};
