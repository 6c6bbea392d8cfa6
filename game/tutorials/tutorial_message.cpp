/*
 * Plays a modal message as two tween sequences, one to show and one to hide, which share
 * animation_ so that starting either kills the other. The shown_ flag changes before any tween
 * starts, and the callbacks at the end of each sequence check it before they touch the button or
 * the group. A tap counts once the show sequence has enabled the button; it then hides the
 * message, stores its key and may advance the tutorial.
 */
#include "game/tutorials/tutorial_message.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/preferences.h"
#include "engine/transform.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_tweens.h"
#include "game/tutorials/tutorial_manager.h"

namespace {
void SetScale(engine::GameObject* o, float s) {
    if (o) o->transform().setLocalScale(glm::vec3(s));
}
}  // namespace

void TutorialMessage::describeFields(engine::ComponentFields<TutorialMessage>& f) {
    f.field("messageId", &TutorialMessage::messageId)
        .field("darkBg", &TutorialMessage::darkBg)
        .field("button", &TutorialMessage::button)
        .field("tapToContinue", &TutorialMessage::tapToContinue)
        .field("messageBubble", &TutorialMessage::messageBubble)
        .field("canvasGroup", &TutorialMessage::canvasGroup);
}

void TutorialMessage::awake() {
    if (engine::Button* b = button.get()) {
        b->interactable = false;
        b->onClick.addListener([self = engine::Handle<TutorialMessage>(this)] {
            if (TutorialMessage* m = self.get()) m->OnTap();
        });
    }
    if (engine::Image* dim = darkBg.get()) {
        // The authored alpha is the level the show fade returns to, so it has to be read before
        // the image is cleared.
        dimAlpha_ = dim->alpha();
        dimAlphaKnown_ = true;
        dim->setAlpha(0.0f);
    }
    if (engine::Graphic* hint = tapToContinue.get()) hint->setAlpha(0.0f);
    SetScale(messageBubble.get(), 0.0f);
    SetGroup(false);
}

void TutorialMessage::onDestroy() {
    // Going with the scene while shown: off the stack now, so the clock's
    // hold goes with it through the stack's rule.
    if (OverlayStack::IsOpen(*this)) OverlayStack::Close(*this);
}

void TutorialMessage::OnUIEnabled() {
    OverlayStack::Open(*this, OverlayOptions{.holdsClockAt = kSlowTimeScale});
}

void TutorialMessage::OnUIDisabled() { OverlayStack::Close(*this); }

void TutorialMessage::SetGroup(bool visible) {
    engine::CanvasGroup* group = canvasGroup.get();
    if (!group) return;
    group->alpha = visible ? 1.0f : 0.0f;
    group->interactable = visible;
    group->blocksRaycasts = visible;
}

// Being shown is not enough: the button stays off until the show sequence reaches its last
// callback, and Hide turns it off again.
bool TutorialMessage::AcceptsTap() const {
    const engine::Button* b = button.get();
    return shown_ && b && b->interactable;
}

// Appended parts run one after another: dim 0.5 s, bubble 0.5 s, pause 0.5 s, hint 0.5 s, so with
// all parts present the button answers after 2 s. A part that is not set drops out and shortens
// the wait.
void TutorialMessage::ShowTutorialMessage() {
    const TutorialManager* manager = TutorialManager::GetInstance();
    if (manager && manager->isBalanceTesting) return;
    if (messageId != kAlwaysShownMessageId &&
        engine::preferences().getInt(TutorialManager::MessageKey(messageId), 0) == 1)
        return;
    // A second call while shown must not open the overlay again or restart the animation.
    if (shown_) return;
    shown_ = true;
    OnUIEnabled();
    engine::TweenManager& tweens = engine::tweens();
    // A hide still in progress would otherwise go on fading the same objects this sequence fades
    // in.
    tweens.kill(animation_);
    if (engine::Button* b = button.get()) b->interactable = false;
    SetGroup(true);
    engine::SequenceRef seq = tweens.sequence();
    // Opening the overlay has slowed the game clock to 0.15; on scaled time the 2 s would last
    // about 13 s.
    seq.setUnscaled().setTarget(gameObject().id());
    if (engine::Image* dim = darkBg.get()) {
        // Covers a show that comes before awake has read the alpha; once known, it is not read
        // again, since a running fade may have changed it.
        if (!dimAlphaKnown_) {
            dimAlpha_ = dim->alpha();
            dimAlphaKnown_ = true;
        }
        dim->setAlpha(0.0f);
        seq.append(engine::fadeGraphic(tweens, *dim, dimAlpha_, kFadeSeconds).setEase(engine::Ease::OutQuint));
    }
    SetScale(messageBubble.get(), 0.0f);
    if (engine::GameObject* bubble = messageBubble.get())
        seq.append(engine::tweenScale(tweens, bubble->transform(), 1.0f, kFadeSeconds).setEase(engine::Ease::OutQuint));
    seq.appendInterval(kTapHintDelay);
    if (engine::Graphic* hint = tapToContinue.get()) {
        hint->setAlpha(0.0f);
        seq.append(engine::fadeGraphic(tweens, *hint, 1.0f, kFadeSeconds).setEase(engine::Ease::OutQuint));
    }
    seq.appendCallback([self = engine::Handle<TutorialMessage>(this)] {
        TutorialMessage* m = self.get();
        if (!m || !m->shown_) return;
        if (engine::Button* b = m->button.get()) b->interactable = true;
    });
    animation_ = seq;
}

// Hide comes first, so shown_ is already false and the overlay closed when the tutorial moves on,
// and a repeated tap is refused. Any message tapped during the generator step ends it, whatever
// its messageId. That end starts no other step here, because EndTutorial either finishes the
// sequence or leaves step 6 to its own trigger.
void TutorialMessage::OnTap() {
    if (!AcceptsTap()) return;
    Hide();
    engine::preferences().setInt(TutorialManager::MessageKey(messageId), 1);
    engine::preferences().flush();
    TutorialManager* manager = TutorialManager::GetInstance();
    if (manager && !manager->IsTutorialFinished() &&
        manager->CurrentTutorialID() == TutorialManager::kGeneratorShowStep)
        manager->EndTutorial(TutorialManager::kGeneratorShowStep, false, TutorialManager::kStepStartDelay);
}

// The overlay closes at once, so the clock's hold is released before the picture has faded. The
// three tweens are joined and run together, taking 0.5 s.
void TutorialMessage::Hide() {
    if (!shown_) return;
    shown_ = false;
    OnUIDisabled();
    if (engine::Button* b = button.get()) b->interactable = false;
    engine::TweenManager& tweens = engine::tweens();
    tweens.kill(animation_);
    engine::SequenceRef seq = tweens.sequence();
    seq.setUnscaled().setTarget(gameObject().id());
    if (engine::Graphic* hint = tapToContinue.get())
        seq.join(engine::fadeGraphic(tweens, *hint, 0.0f, kFadeSeconds).setEase(engine::Ease::OutQuint));
    if (engine::GameObject* bubble = messageBubble.get())
        seq.join(engine::tweenScale(tweens, bubble->transform(), 0.0f, kFadeSeconds).setEase(engine::Ease::InQuint));
    if (engine::Image* dim = darkBg.get())
        seq.join(engine::fadeGraphic(tweens, *dim, 0.0f, kFadeSeconds).setEase(engine::Ease::OutQuint));
    seq.appendCallback([self = engine::Handle<TutorialMessage>(this)] {
        // The group is switched off after the fade, as doing it earlier would cut the animation; a
        // message shown again by then keeps its group.
        if (TutorialMessage* m = self.get(); m && !m->shown_) m->SetGroup(false);
    });
    animation_ = seq;
}
