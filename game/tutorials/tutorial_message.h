#pragma once
// The tutorial's modal message bubble. Shown, it sits on the overlay stack
// holding the game clock at 0.15 (slow motion under the message), dims the
// screen, pops the bubble and, a moment later, fades in "tap to continue";
// only then does the tap answer. Tapping hides it, remembers it (a message
// other than number 1 is shown once) and, during the generator step, ends
// that step. Everything animates on real time.
//
// A message destroyed while shown (it goes with its scene) leaves the
// overlay stack at once; the clock goes back through the stack's rule (to
// the hold of what is still open, or to 1), never by a write of its own.
#include <cstdint>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/core/overlay_stack.h"

class TutorialMessage : public engine::ComponentOf<TutorialMessage>, public IOverlayUI {
public:
    static constexpr float kSlowTimeScale = 0.15f;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kTapHintDelay = 0.5f;
    // The message shown every time it is asked for.
    static constexpr std::int32_t kAlwaysShownMessageId = 1;

    // Authored.
    std::int32_t messageId = 0;
    engine::Handle<engine::Image> darkBg;
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Graphic> tapToContinue;
    engine::ObjectHandle messageBubble;
    engine::Handle<engine::CanvasGroup> canvasGroup;

    static void describeFields(engine::ComponentFields<TutorialMessage>& f);
    void awake() override;
    void onDestroy() override;

    // Does nothing in a testing build, or for a message already dismissed.
    void ShowTutorialMessage();
    void OnTap();
    bool IsShown() const { return shown_; }
    // The tap answers (the bubble is up and the hint is in).
    bool AcceptsTap() const;

    // IOverlayUI: on the stack while shown, holding the clock at 0.15. The
    // message is answered by its tap: back does not close it.
    void OnUIEnabled() override;
    void OnUIDisabled() override;
    bool OnBackRequested() override { return true; }

private:
    void Hide();
    void SetGroup(bool visible);
    float dimAlpha_ = 1.0f;
    bool dimAlphaKnown_ = false;
    bool shown_ = false;
    engine::TweenHandle animation_;
};
