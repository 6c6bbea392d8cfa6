/*
 * Runs a popup through its four states, with SetView as the way in. Open and Close set the
 * starting look, build a tween sequence and end it with a callback to FinishOpen or FinishClose,
 * which settle the state and call the derived popup's hook. A request that reverses a running
 * animation first jumps it to its end, so the hook of the interrupted step runs before the new
 * step begins.
 */
#include "game/services/popup_base.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene_links.h"
#include "engine/transform.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_tweens.h"

namespace {
void setScale(engine::GameObject* o, float s) {
    if (o) o->transform().setLocalScale(glm::vec3(s));
}
}  // namespace

void PopupBase::SetView(bool flag, float darkBgTransitionTime, float bgScaleTime, float darkBgOpacity,
                        std::function<void()> preEnableAction, bool canPause) {
    if (flag) {
        if (IsShown()) return;
        if (state_ == State::Closing) FinishRunningAnimation();
        Open(darkBgTransitionTime, bgScaleTime, darkBgOpacity, preEnableAction, canPause);
    } else {
        if (state_ == State::Closed || state_ == State::Closing) return;
        if (state_ == State::Opening) FinishRunningAnimation();
        Close(darkBgTransitionTime, bgScaleTime);
    }
}

void PopupBase::Open(float darkBgTransitionTime, float bgScaleTime, float darkBgOpacity,
                     const std::function<void()>& preEnableAction, bool canPause) {
    state_ = State::Opening;
    targetDim_ = darkBgOpacity;
    // Has to be set before OnUIEnabled, which reads it to decide whether the stack holds the
    // clock.
    pausesGame_ = canPause;
    OnUIEnabled();
    if (preEnableAction) preEnableAction();
    SetCanvasGroup(false);
    engine::TweenManager& tweens = engine::tweens();
    engine::SequenceRef seq = tweens.sequence();
    seq.setUnscaled().setTarget(gameObject().id());
    if (engine::Image* dim = darkBg.get()) {
        // The opacity is a share of the dim's own authored alpha (1: as authored).
        if (!dimAlphaKnown_) {
            dimAlpha_ = dim->alpha();
            dimAlphaKnown_ = true;
        }
        // An authored alpha of 0.6 with an opacity of 0.5 fades to 0.3.
        targetDim_ = darkBgOpacity * dimAlpha_;
        dim->setAlpha(0.0f);
        seq.append(engine::fadeGraphic(tweens, *dim, targetDim_, darkBgTransitionTime));
    }
    setScale(bg.get(), 0.0f);
    // The group takes touches from here on, but AcceptsInput stays false until FinishOpen.
    SetCanvasGroup(true);
    if (engine::GameObject* panel = bg.get()) {
        seq.append(engine::tweenScale(tweens, panel->transform(), 1.0f, bgScaleTime).setEase(engine::Ease::OutQuint));
    }
    // Appended even without a dim or a panel, so the popup still reaches Open. The handle covers a
    // popup destroyed before the sequence ends.
    seq.appendCallback([self = engine::Handle<PopupBase>(this)] {
        if (PopupBase* p = self.get()) p->FinishOpen();
    });
    animation_ = seq;
}

void PopupBase::Close(float darkBgTransitionTime, float bgScaleTime) {
    state_ = State::Closing;
    // No taps from here on, while the panel is still visible.
    if (engine::CanvasGroup* group = canvasGroup.get()) group->interactable = false;
    // Leaves the stack before the animation, so a clock held by this popup alone is released as
    // the close starts.
    OnUIDisabled();
    engine::TweenManager& tweens = engine::tweens();
    engine::SequenceRef seq = tweens.sequence();
    seq.setUnscaled().setTarget(gameObject().id());
    if (engine::GameObject* panel = bg.get()) {
        seq.append(engine::tweenScale(tweens, panel->transform(), 0.0f, bgScaleTime).setEase(engine::Ease::InQuint));
    }
    if (engine::Image* dim = darkBg.get()) seq.append(engine::fadeGraphic(tweens, *dim, 0.0f, darkBgTransitionTime));
    seq.appendCallback([self = engine::Handle<PopupBase>(this)] {
        if (PopupBase* p = self.get()) p->FinishClose();
    });
    animation_ = seq;
}

void PopupBase::FinishOpen() {
    animation_ = {};
    state_ = State::Open;
    OnPopupEnabled();
}

void PopupBase::FinishClose() {
    animation_ = {};
    state_ = State::Closed;
    OnPopupDisabled();
    SetCanvasGroup(false);
}

void PopupBase::FinishRunningAnimation() {
    // The sequence is dropped, so its end values and its Finish call are supplied by hand below.
    engine::tweens().kill(animation_);
    animation_ = {};
    if (state_ == State::Opening) {
        if (engine::Image* dim = darkBg.get()) dim->setAlpha(targetDim_);
        setScale(bg.get(), 1.0f);
        FinishOpen();
    } else if (state_ == State::Closing) {
        if (engine::Image* dim = darkBg.get()) dim->setAlpha(0.0f);
        setScale(bg.get(), 0.0f);
        FinishClose();
    }
}

void PopupBase::SetCanvasGroup(bool flag) {
    engine::CanvasGroup* group = canvasGroup.get();
    if (!group) return;
    group->alpha = flag ? 1.0f : 0.0f;
    group->interactable = flag;
    group->blocksRaycasts = flag;
}

void PopupBase::OnUIEnabled() {
    registered_ = true;
    OverlayStack::Open(*this, pausesGame_ ? OverlayOptions{.holdsClockAt = 0.0f} : OverlayOptions{});
}

void PopupBase::OnUIDisabled() {
    registered_ = false;
    OverlayStack::Close(*this);
}

bool PopupBase::OnBackRequested() {
    if (!AcceptsInput()) return state_ != State::Closed;  // mid-animation: swallow the press
    SetView(false);
    return true;
}

void PopupBase::onDestroy() {
    // A popup destroyed while closing has already left the stack in Close.
    if (registered_) OnUIDisabled();
}
