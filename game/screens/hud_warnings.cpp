/*
 * Drives three fight warnings: the payload caution, the danger banner and the enemy-base hint.
 * Each awake builds its widgets if the key one was not authored, then puts the warning in its
 * hidden state, by zero scale or zero alpha. Showing and hiding are tweens from there, and each
 * warning keeps a way to stop its running animation, a stored sequence or a shared tag, before it
 * starts the next. The caution stays until it is told to hide, the banner also hides itself after
 * a set time, and the hint comes and goes in a loop.
 */
#include "game/screens/hud_warnings.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/palette.h"
#include "engine/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/game_palette.h"
#include "game/screens/screen_widgets.h"

namespace w = screen_widgets;

namespace {
// Reuses the object's rect if there is one, so authored and freshly created objects can go through
// the same setup.
engine::RectTransform& ownRect(engine::GameObject& o) {
    auto* r = o.getComponent<engine::RectTransform>();
    return r ? *r : o.addComponent<engine::RectTransform>();
}
// Reads x alone, which is enough because the caution is scaled evenly on all axes.
float scaleOf(const engine::GameObject& o) { return o.transform().localScale().x; }
}  // namespace

// ---- payload warning ----

void PayloadCautionUI::awake() {
    engine::GameObject& self = gameObject();
    if (!cautionIconTransform.get()) {
        engine::Engine& e = engine();
        auto& rect = ownRect(self);
        rect.anchorMin = rect.anchorMax = {0.5f, 1.0f};
        rect.pivot = {0.5f, 1.0f};
        rect.anchoredPosition = {0, -250};
        rect.sizeDelta = {560, 110};
        w::panel(self, engine::palette::kInk, 40.0f);
        auto& icon = w::box(e, "Icon", self, {-225, 0}, {84, 84});
        engine::addIconImage(icon.gameObject(), engine::Icon::TriangleUp, game_palette::kWarning);
        w::label(e, "Text", self, {40, 0}, {440, 90}, "PAYLOAD UNDER ATTACK", 40.0f, game_palette::kWarning);
        cautionIconTransform = icon;
    }
    // Zero scale is the hidden state that IsShown, ShowCaution and HideCaution go by; there is no
    // separate flag.
    self.transform().setLocalScale(glm::vec3(0.0f));
}

// True from the first step of growing until the shrink has fully ended, so a caution on its way
// out still counts as shown.
bool PayloadCautionUI::IsShown() const { return scaleOf(gameObject()) > 0.0f; }

void PayloadCautionUI::ShowCaution() {
    engine::GameObject& self = gameObject();
    // At full size there is nothing to do, which keeps repeated attack reports from restarting the
    // pulse.
    if (scaleOf(self) >= 1.0f) return;
    engine::TweenManager& tweens = engine::tweens();
    engine::tweenScale(tweens, self.transform(), 1.0f, 0.35f).setEase(engine::Ease::OutBack);
    // The old pulse loops without end, so it has to go before a new one starts, or two would pull
    // at the icon's scale.
    tweens.kill(animSeq);
    engine::RectTransform* icon = cautionIconTransform.get();
    if (!icon) return;
    // One beat lasts 0.15 + 0.1 + 0.15 + 0.1 = 0.5 seconds: the icon shrinks to 0.8, rests, grows
    // back to 1 and rests.
    engine::SequenceRef pulse = tweens.sequence();
    pulse.setTarget(icon->gameObject().id()).setLoops(engine::kEndlessLoops);
    pulse.append(engine::tweenScale(tweens, icon->transform(), 0.8f, 0.15f).setEase(engine::Ease::InOutSine));
    pulse.appendInterval(0.1f);
    pulse.append(engine::tweenScale(tweens, icon->transform(), 1.0f, 0.15f).setEase(engine::Ease::InOutSine));
    pulse.appendInterval(0.1f);
    animSeq = pulse;
}

void PayloadCautionUI::HideCaution() {
    engine::GameObject& self = gameObject();
    if (scaleOf(self) <= 0.0f) return;
    engine::TweenManager& tweens = engine::tweens();
    engine::tweenScale(tweens, self.transform(), 0.0f, 0.35f).setEase(engine::Ease::InBack);
    tweens.kill(animSeq);
    animSeq = {};
    // The pulse may have been stopped anywhere between 0.8 and 1, so the icon is put back to full
    // size for the next showing.
    if (engine::RectTransform* icon = cautionIconTransform.get()) icon->transform().setLocalScale(glm::vec3(1.0f));
}

// ---- danger banner ----

void DengerPanel::awake() {
    engine::GameObject& self = gameObject();
    if (!mainCG.get()) {
        engine::Engine& e = engine();
        auto& rect = ownRect(self);
        // Both anchors share the height 0.7 but span the full width, so the banner is a strip 190
        // high that follows the screen's width.
        rect.anchorMin = {0.0f, 0.7f};
        rect.anchorMax = {1.0f, 0.7f};
        rect.pivot = {0.5f, 0.5f};
        rect.anchoredPosition = {0, 0};
        rect.sizeDelta = {0, 190};
        mainCG = self.addComponent<engine::CanvasGroup>();
        auto& red = engine::createUiElement(e, "Red", self, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        redCG = red.gameObject().addComponent<engine::CanvasGroup>();
        w::panel(red.gameObject(), game_palette::kHostile, 0.0f);
        auto& arrows = engine::createUiElement(e, "Arrows", self, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 35},
                                               {700, 60});
        for (int i = 0; i < 7; ++i) {
            // Seven chevrons, 100 apart and centred: i = 0 lands at -300, i = 3 at 0 and i = 6 at
            // 300.
            auto& chevron = w::box(e, "Arrow", arrows.gameObject(), {-300.0f + 100.0f * i, 0}, {60, 60});
            engine::addIconImage(chevron.gameObject(), engine::Icon::Chevron, glm::vec4(1, 1, 1, 0.35f));
        }
        arrowHolderRect = arrows;
        auto& holder = w::box(e, "TextHolder", self, {0, -10}, {900, 120});
        w::panel(holder.gameObject(), engine::palette::kInk, 30.0f);
        auto& icon = w::box(e, "Icon", holder.gameObject(), {-380, 0}, {90, 90});
        engine::addIconImage(icon.gameObject(), engine::Icon::TriangleUp, game_palette::kWarning);
        dengerText = w::label(e, "Text", holder.gameObject(), {40, 0}, {760, 110}, "", 68.0f, engine::palette::kText);
        textHolder = holder;
    }
    if (engine::CanvasGroup* g = mainCG.get()) {
        g->alpha = 0.0f;
        // The strip lies across the whole screen even at zero alpha, so it must not catch touches
        // meant for what is under it.
        g->blocksRaycasts = false;
    }
}

// Fades the banner in first and starts the moving parts only when that fade completes. Calling it
// again while a message is up restarts everything with the new text.
void DengerPanel::SetView(bool flag, const std::string& msg) {
    if (!flag) {
        Hide();
        return;
    }
    isDisabled = false;
    engine::TweenManager& tweens = engine::tweens();
    const engine::ObjectId tag = gameObject().id();
    // All the banner's tweens carry this object's id, so one call clears a running fade, the red
    // blinking and the arrows. The pending hide is cancelled too, as it would cut the new message
    // short.
    tweens.killById(tag);
    cancelInvoke("HideDanger");
    // Back to the starting pose, since an earlier showing leaves the arrows shifted and the text
    // at full scale.
    if (engine::RectTransform* arrows = arrowHolderRect.get()) arrows->anchoredPosition = {0, 35};
    if (engine::RectTransform* holder = textHolder.get()) holder->transform().setLocalScale(glm::vec3(0.0f));
    if (engine::CanvasGroup* red = redCG.get()) red->alpha = 0.6f;
    if (engine::Text* t = dengerText.get()) t->text = msg;
    engine::CanvasGroup* main = mainCG.get();
    if (!main) return;
    engine::Handle<DengerPanel> self(this);
    engine::fadeCanvasGroup(tweens, *main, 1.0f, 0.2f).setEase(engine::Ease::InQuint).setId(tag).onComplete([self, tag] {
        DengerPanel* p = self.get();
        if (!p) return;
        engine::TweenManager& t = engine::tweens();
        if (engine::CanvasGroup* red = p->redCG.get()) {
            // Blinks between 0.6 and 1, taking 0.8 seconds each way, until Hide or the next
            // SetView kills it by the tag.
            engine::fadeCanvasGroup(t, *red, 1.0f, 0.8f)
                .setEase(engine::Ease::InQuint)
                .setLoops(engine::kEndlessLoops, engine::LoopType::Yoyo)
                .setId(tag);
        }
        if (engine::RectTransform* arrows = p->arrowHolderRect.get()) {
            engine::tweenAnchoredPositionAxis(t, *arrows, engine::Axis::X, 700.0f, 10.0f).setId(tag);
        }
        if (engine::RectTransform* holder = p->textHolder.get()) {
            // With the delay, the text reaches full size 0.2 + 0.5 = 0.7 seconds after the fade-in
            // has ended.
            engine::tweenScale(t, holder->transform(), 1.0f, 0.5f).setDelay(0.2f).setEase(engine::Ease::InOutExpo).setId(tag);
        }
        // Counted from the end of the fade-in and on the real-time clock, so the banner leaves on
        // time even when game time is slowed.
        p->invoke("HideDanger", kShowSeconds, [self] {
            if (DengerPanel* q = self.get()) q->Hide();
        }, engine::TimeKind::Real);
    });
}

void DengerPanel::Hide() {
    engine::TweenManager& tweens = engine::tweens();
    const engine::ObjectId tag = gameObject().id();
    // Stops the endless blinking along with any fade-in, so that only the fade-out below is left
    // to change the alpha.
    tweens.killById(tag);
    cancelInvoke("HideDanger");
    engine::CanvasGroup* main = mainCG.get();
    if (!main) {
        // Nothing to fade, so the flag is set at once; otherwise it is set only when the fade-out
        // has completed.
        isDisabled = true;
        return;
    }
    engine::Handle<DengerPanel> self(this);
    engine::fadeCanvasGroup(tweens, *main, 0.0f, 0.2f).setEase(engine::Ease::InQuint).setId(tag).onComplete([self] {
        if (DengerPanel* p = self.get()) p->isDisabled = true;
    });
}

// ---- base hint ----

void BaseDestroyIndicatorIcon::awake() {
    engine::GameObject& self = gameObject();
    if (!bgImage.get()) {
        engine::Engine& e = engine();
        auto& rect = ownRect(self);
        rect.anchorMin = rect.anchorMax = {0.0f, 0.62f};
        rect.pivot = {0.0f, 0.5f};
        rect.anchoredPosition = {30, 0};
        rect.sizeDelta = {640, 140};
        auto& text = engine::createUiElement(e, "TextBox", self, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {70, 0}, {560, 100});
        w::panel(text.gameObject(), engine::palette::kInk, 30.0f);
        // Clear of the icon, which sits over the box's left end.
        w::label(e, "Text", text.gameObject(), {62, 0}, {436, 90}, "Destroy the enemy bases!", 38.0f,
                 engine::palette::kText);
        auto& icon = engine::createUiElement(e, "Icon", self, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {70, 0}, {130, 130});
        engine::addIconImage(icon.gameObject(), engine::Icon::Circle, game_palette::kHostile);
        auto& cross = w::box(e, "Cross", icon.gameObject(), {0, 0}, {80, 80});
        engine::addIconImage(cross.gameObject(), engine::Icon::Cross, engine::palette::kText);
        bgImage = icon;
        textBox = text;
    }
    if (engine::RectTransform* b = bgImage.get()) b->transform().setLocalScale(glm::vec3(0.0f));
    // Flat in x only. The box's pivot is at its left end, so widening it makes the text slide out
    // to the right from behind the icon.
    if (engine::RectTransform* t = textBox.get()) t->transform().setLocalScale(glm::vec3(0.0f, 1.0f, 1.0f));
}

void BaseDestroyIndicatorIcon::Show() {
    canShow = true;
    // A second Show must not leave two loops running, each showing and hiding the same hint.
    stopRoutine(textBoxShowCoroutine);
    textBoxShowCoroutine = startRoutine(HintLoop());
}

void BaseDestroyIndicatorIcon::Hide() {
    canShow = false;
    stopRoutine(textBoxShowCoroutine);
    // Stopping the loop may skip its own HideHint, so a hint that is up is taken down here.
    HideHint();
}

// Waits first, so the hint appears only after textBoxShowDelay and not right at Show. The flag is
// checked again after that wait in case the hint was called off meanwhile.
engine::Routine BaseDestroyIndicatorIcon::HintLoop() {
    while (canShow) {
        co_await engine::WaitSeconds{textBoxShowDelay};
        if (!canShow) break;
        ShowHint();
        // Runs from the start of ShowHint, whose animation takes 0.25 + 0.1 + 0.5 + 0.1 + 0.5 +
        // 0.1 + 0.5 = 2.05 seconds. A shorter delay would begin hiding before the text is fully
        // out.
        co_await engine::WaitSeconds{textBoxHideDelay};
        HideHint();
    }
}

void BaseDestroyIndicatorIcon::ShowHint() {
    engine::RectTransform* icon = bgImage.get();
    engine::RectTransform* text = textBox.get();
    if (!icon || !text) return;
    hintShown_ = true;
    engine::TweenManager& tweens = engine::tweens();
    tweens.kill(sequence);
    engine::PunchParams punch;
    // Negative strength makes the icon dip inwards first; HideHint uses the positive one for a
    // swell.
    punch.strength = glm::vec3(-0.1f);
    punch.duration = 0.5f;
    punch.vibrato = 10;
    punch.elasticity = 1.0f;
    engine::SequenceRef seq = tweens.sequence();
    seq.setTarget(gameObject().id());
    seq.append(engine::tweenScale(tweens, icon->transform(), 1.0f, 0.25f));
    seq.appendInterval(0.1f);
    seq.append(engine::punchScale(tweens, icon->transform(), punch).setEase(engine::Ease::OutQuint));
    seq.appendInterval(0.1f);
    seq.append(engine::punchScale(tweens, icon->transform(), punch).setEase(engine::Ease::OutQuint));
    seq.appendInterval(0.1f);
    seq.append(engine::tweenScaleAxis(tweens, text->transform(), engine::Axis::X, 1.0f, 0.5f));
    sequence = seq;
}

void BaseDestroyIndicatorIcon::HideHint() {
    engine::TweenManager& tweens = engine::tweens();
    // Ends a show still in progress, and clearing the handle keeps the early return below from
    // leaving a dead sequence behind.
    tweens.kill(sequence);
    sequence = {};
    engine::RectTransform* icon = bgImage.get();
    engine::RectTransform* text = textBox.get();
    // Hide may come while no hint is up. Without this check the icon would jump to full size below
    // just to shrink again.
    if (!icon || !text || !hintShown_) return;
    hintShown_ = false;
    // The killed sequence may have left the icon half grown or in mid-punch, so the exit starts
    // from a known size.
    icon->transform().setLocalScale(glm::vec3(1.0f));
    engine::PunchParams punch;
    punch.strength = glm::vec3(0.1f);
    punch.duration = 0.25f;
    engine::SequenceRef seq = tweens.sequence();
    seq.setTarget(gameObject().id());
    seq.append(engine::tweenScaleAxis(tweens, text->transform(), engine::Axis::X, 0.0f, 0.25f));
    // Joined, so the punch runs alongside the 0.25 seconds in which the text folds away. The icon
    // goes last, and the whole exit takes 0.25 + 0.1 + 0.5 = 0.85 seconds.
    seq.join(engine::punchScale(tweens, icon->transform(), punch).setEase(engine::Ease::OutQuint));
    seq.appendInterval(0.1f);
    seq.append(engine::tweenScale(tweens, icon->transform(), 0.0f, 0.5f));
    sequence = seq;
}
