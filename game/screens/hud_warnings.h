#pragma once
// The world HUD's warnings:
//  - PayloadCautionUI: a pulsing warning while the payload is under attack;
//  - DengerPanel: the red "Boss Incoming" banner with sweeping arrows, for
//    three seconds;
//  - BaseDestroyIndicatorIcon: during a zone's fight, every 30 s a hint
//    pops up for 7 s that the enemy bases are what must be destroyed.
// Each builds its own look when its authored parts are not given.
#include <string>

#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

class PayloadCautionUI : public engine::ComponentOf<PayloadCautionUI> {
public:
    engine::Handle<engine::RectTransform> cautionIconTransform;
    engine::TweenHandle animSeq;

    static void describeFields(engine::ComponentFields<PayloadCautionUI>& f) {
        f.field("cautionIconTransform", &PayloadCautionUI::cautionIconTransform);
    }
    void awake() override;
    void ShowCaution();
    void HideCaution();
    bool IsShown() const;
};

class DengerPanel : public engine::ComponentOf<DengerPanel> {
public:
    static constexpr float kShowSeconds = 3.0f;

    engine::Handle<engine::CanvasGroup> mainCG;
    engine::Handle<engine::CanvasGroup> redCG;
    engine::Handle<engine::RectTransform> arrowHolderRect;
    engine::Handle<engine::RectTransform> textHolder;
    engine::Handle<engine::Text> dengerText;
    bool isDisabled = true;

    static void describeFields(engine::ComponentFields<DengerPanel>& f) {
        f.field("mainCG", &DengerPanel::mainCG)
            .field("redCG", &DengerPanel::redCG)
            .field("arrowHolderRect", &DengerPanel::arrowHolderRect)
            .field("textHolder", &DengerPanel::textHolder)
            .field("dengerText", &DengerPanel::dengerText);
    }
    void awake() override;
    void SetView(bool flag, const std::string& msg);
    bool IsDisabled() const { return isDisabled; }

private:
    void Hide();
};

class BaseDestroyIndicatorIcon : public engine::ComponentOf<BaseDestroyIndicatorIcon> {
public:
    engine::Handle<engine::RectTransform> bgImage;
    engine::Handle<engine::RectTransform> textBox;
    engine::TweenHandle sequence;
    float textBoxShowDelay = 30.0f;
    float textBoxHideDelay = 7.0f;
    bool canShow = false;
    engine::RoutineHandle textBoxShowCoroutine;

    static void describeFields(engine::ComponentFields<BaseDestroyIndicatorIcon>& f) {
        f.field("bgImage", &BaseDestroyIndicatorIcon::bgImage)
            .field("textBox", &BaseDestroyIndicatorIcon::textBox)
            .field("textBoxShowDelay", &BaseDestroyIndicatorIcon::textBoxShowDelay)
            .field("textBoxHideDelay", &BaseDestroyIndicatorIcon::textBoxHideDelay);
    }
    void awake() override;
    void Show();
    void Hide();
    // The hint is on screen (or on its way).
    bool IsHintShown() const { return hintShown_; }

private:
    engine::Routine HintLoop();
    void ShowHint();
    void HideHint();
    bool hintShown_ = false;
};
