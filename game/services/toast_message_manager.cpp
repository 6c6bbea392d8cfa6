/*
 * Shows one short message at a time: a holder slides up, stays for the given duration and is
 * switched off. Show passes a message to the live instance, and ShowToastMessage runs the cycle,
 * with the end of the slide tween scheduling Hide by name. Hiding only deactivates the holder, so
 * the widgets are made or found once in Init and reused by later toasts.
 */
#include "game/services/toast_message_manager.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/palette.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/game_palette.h"
#include "game/services/audio_manager.h"

namespace {
// The name that ties cancelInvoke to invoke, so both calls have to use this same constant.
constexpr const char* kHideCall = "HideToast";
// CurrentMessage returns a reference, so its empty answer needs an object that outlives the call.
const std::string kNoMessage;
}  // namespace

// One missing handle is enough to make Build create both widgets. The holder then starts inactive,
// which makes IsShowing false until the first toast.
void ToastMessageManager::Init() {
    DontDestroySingletonBehaviour::Init();
    if (!holderRect.get() || !toastMessageText.get()) Build();
    if (engine::RectTransform* holder = holderRect.get()) holder->gameObject().setActive(false);
}

// An existing RectTransform or Canvas on this object is reused, so an authored one is not doubled.
// The two handles are set last, once the whole tree stands.
void ToastMessageManager::Build() {
    engine::GameObject& self = gameObject();
    if (!self.getComponent<engine::RectTransform>()) self.addComponent<engine::RectTransform>();
    auto& canvas = self.getComponent<engine::Canvas>() ? *self.getComponent<engine::Canvas>()
                                                       : self.addComponent<engine::Canvas>();
    canvas.sortingOrder = kCanvasSortingOrder;
    canvas.screenFit = engine::ScreenFit::MatchWidthOrHeight;
    canvas.matchWidthOrHeight = 0.5f;
    // The holder's resting place is a third of the way up; it slides in from below.
    auto& holder = engine::createUiElement(engine(), "Toast", self, {0.5f, 0.3f}, {0.5f, 0.3f}, {0.5f, 0.5f}, {0, 0},
                                           {860, 130});
    engine::addIconImage(holder.gameObject(), engine::Icon::None, engine::palette::kInk, 40.0f);
    auto& warn = engine::createUiElement(engine(), "Icon", holder.gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f},
                                         {34, 0}, {70, 70});
    engine::addIconImage(warn.gameObject(), engine::Icon::TriangleUp, game_palette::kWarning);
    // Stretched over the holder, less a margin: 860 - 140 = 720 wide, moved 40 to the right, so it
    // spans 110 to 830 and starts just past the icon, which ends at 34 + 70 = 104.
    auto& label = engine::createUiElement(engine(), "Message", holder.gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f},
                                          {40, 0}, {-140, -20});
    auto& text = label.gameObject().addComponent<engine::Text>();
    text.fontSize = 50.0f;
    text.bold = true;
    text.align = engine::HorizontalAlign::Center;
    text.verticalAlign = engine::VerticalAlign::Middle;
    text.color = engine::palette::kText;
    holderRect = holder;
    toastMessageText = text;
}

void ToastMessageManager::Show(const std::string& message, float duration) {
    if (ToastMessageManager* toast = GetInstance()) toast->ShowToastMessage(message, duration);
}

void ToastMessageManager::ShowToastMessage(const std::string& message, float duration) {
    AudioManager::CallPlaySFX(Sound::ErrorAlert);
    engine::TweenManager& tweens = engine::tweens();
    // An unfinished slide from an earlier toast would otherwise move the same holder along with
    // the new one.
    tweens.killById(kTweenId);
    if (engine::Text* text = toastMessageText.get()) text->text = message;
    engine::RectTransform* holder = holderRect.get();
    if (!holder) return;
    holder->gameObject().setActive(true);
    holder->anchoredPosition = {0.0f, kHiddenY};
    // The tween system holds the callbacks below, and they can run after this object is gone. They
    // therefore carry a handle and check it rather than a bare pointer.
    engine::Handle<ToastMessageManager> self(this);
    engine::tweenAnchoredPositionAxis(tweens, *holder, engine::Axis::Y, 0.0f, kSlideSeconds)
        .setId(kTweenId)
        .setUnscaled()
        .onComplete([self, duration] {
            ToastMessageManager* t = self.get();
            if (!t) return;
            t->cancelInvoke(kHideCall);
            // The duration counts from the end of the slide: 2 seconds means about 2.2 seconds
            // after the holder appeared.
            t->invoke(kHideCall, duration, [self] {
                if (ToastMessageManager* m = self.get()) m->Hide();
            }, engine::TimeKind::Real);
        });
}

void ToastMessageManager::Hide() {
    if (engine::RectTransform* holder = holderRect.get()) holder->gameObject().setActive(false);
}

// True from the start of the slide, not just once the message has arrived.
bool ToastMessageManager::IsShowing() const {
    const engine::RectTransform* holder = holderRect.get();
    return holder && holder->gameObject().activeSelf();
}

// Still gives the last message after the toast has gone. The reference is to the live text, so the
// next toast changes what it reads.
const std::string& ToastMessageManager::CurrentMessage() const {
    const engine::Text* text = toastMessageText.get();
    return text ? text->text : kNoMessage;
}
