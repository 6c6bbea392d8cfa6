// The shared popup open/close: its animation on unscaled time, the overlay
// stack it registers with, and the guards against double opens and taps
// during the close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene_links.h"
#include "engine/ui_test_support.h"
#include "game/core/overlay_stack.h"
#include "game/services/popup_base.h"

namespace {

// Records what the overlay stack hears from the popup.
class StackStandIn : public engine::ComponentOf<StackStandIn> {
public:
    // Pushes and pops share one list, so a test can compare their order as well as their number.
    std::vector<std::string> calls;
    void awake() override {
        OverlayStack::OnPopupEnabled.add(this, std::function<void()>([this] { calls.push_back("push"); }));
        OverlayStack::OnPopuDisabled.add(this, std::function<void()>([this] { calls.push_back("pop"); }));
    }
    // Asks the overlay stack itself, not the recorded calls, so a test sees whether pushes and
    // pops really cancel out. The cast keeps comparisons with plain int literals free of sign
    // mismatches.
    int open() const { return static_cast<int>(OverlayStack::Count()); }
};

// A concrete popup whose two hooks only count. The tests read both as end-of-animation signals:
// neither has fired yet while the popup is still opening or closing.
class CountingPopup : public engine::ComponentOf<CountingPopup, PopupBase> {
public:
    static void describeFields(engine::ComponentFields<CountingPopup>& f) { describePopupFields(f); }
    int enabled = 0;
    int disabled = 0;
    int paid = 0;
    void OnPopupEnabled() override { ++enabled; }
    void OnPopupDisabled() override { ++disabled; }
    // A button handler as the game's popups write them.
    void Pay() {
        // This guard makes a second call harmless. SetView(false) moves the popup to Closing at
        // once, so a later call returns here before it reaches the counter.
        if (!AcceptsInput()) return;
        ++paid;
        SetView(false);
    }
};

// Builds a full-screen popup with a dim, a panel and one pay button. The recorder is created
// first, so it is subscribed before the popup can push anything.
class PopupBaseTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        stack = &eng->createObject("Stack").addComponent<StackStandIn>();
        engine::Canvas& canvas = makeCanvas("Canvas");
        engine::GameObject& root = box("Popup", canvas.gameObject(), {0, 0}, {1080, 1920}).gameObject();
        group = &root.addComponent<engine::CanvasGroup>();
        engine::GameObject& dimObject = box("Dim", root, {0, 0}, {1080, 1920}).gameObject();
        dim = &dimObject.addComponent<engine::Image>();
        // The dim starts opaque, so the zero alpha that the opening test reads has to come from
        // the popup and not from this setup.
        dim->color = {0, 0, 0, 1.0f};
        panel = &box("Panel", root, {0, 0}, {600, 400}).gameObject();
        engine::Button& pay = button("Pay", *panel, {0, 0}, {300, 120}, nullptr);
        popup = &root.addComponent<CountingPopup>();
        // The references are wired by hand after addComponent and before runFrames(1), so the
        // first frame already finds them set.
        popup->darkBg = *dim;
        popup->bg = *panel;
        popup->canvasGroup = *group;
        pay.onClick.addListener([p = popup] { p->Pay(); });
        eng->runFrames(1);
    }
    float panelScale() const { return panel->transform().localScale().x; }
    // Rounds to whole frames at 60 per second: 0.1 s gives 6.5, cut to 6. Without the added half,
    // a product just under a whole number would lose a frame.
    void seconds(float s) { eng->runFrames(static_cast<int>(s * 60.0f + 0.5f)); }
    // Taps the middle of the 1080 by 1920 popup, where the button sits, then runs a frame before
    // the test reads its counters.
    void tapPay() {
        tap(px(540, 960));
        eng->runFrames(1);
    }

    StackStandIn* stack = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Image* dim = nullptr;
    engine::GameObject* panel = nullptr;
    CountingPopup* popup = nullptr;
};

TEST_F(PopupBaseTest, OpensDimFirstThenScalesThePanelEvenWithTheClockStopped) {
    // With the scale at zero, an animation on scaled time would never advance, so the progress
    // checked below shows that unscaled time drives it.
    eng->time().setTimeScale(0.0f);
    // The dim fades for 0.2 s up to alpha 0.7, then the panel grows for 0.3 s, which makes 0.5 s
    // in all.
    popup->SetView(true, 0.2f, 0.3f, 0.7f);
    EXPECT_EQ(stack->calls, (std::vector<std::string>{"push"})) << "registered at once";
    EXPECT_FLOAT_EQ(dim->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(panelScale(), 0.0f);
    EXPECT_EQ(dim->color.r, 0.0f) << "keeps its colour";
    seconds(0.1f);
    EXPECT_GT(dim->alpha(), 0.1f);
    EXPECT_LT(dim->alpha(), 0.7f);
    EXPECT_FLOAT_EQ(panelScale(), 0.0f) << "the panel waits for the dim";
    // Now 0.3 s in, a third of the way through the panel's growth. Out-quint gives 1 - (2/3)^5,
    // about 0.87, where a linear growth would give only 0.33.
    seconds(0.2f);
    EXPECT_GT(panelScale(), 0.5f) << "out-quint: most of the growth comes early";
    EXPECT_EQ(popup->enabled, 0);
    // This reaches the full 0.5 s. The enabled hook fires only at this end, although the push came
    // with the SetView call.
    seconds(0.2f);
    EXPECT_FLOAT_EQ(panelScale(), 1.0f);
    EXPECT_FLOAT_EQ(dim->alpha(), 0.7f);
    EXPECT_EQ(popup->enabled, 1);
    EXPECT_EQ(popup->state(), PopupBase::State::Open);
    EXPECT_TRUE(group->interactable);
}

TEST_F(PopupBaseTest, OpeningAnOpenOrOpeningPopupDoesNothing) {
    popup->SetView(true);
    seconds(0.1f);
    popup->SetView(true);  // while opening
    seconds(0.6f);
    popup->SetView(true);  // while open
    seconds(0.6f);
    EXPECT_EQ(stack->calls, (std::vector<std::string>{"push"}));
    EXPECT_EQ(popup->enabled, 1);
    EXPECT_FLOAT_EQ(panelScale(), 1.0f);
}

TEST_F(PopupBaseTest, TapsStopWhenTheCloseStartsSoASecondTapCannotPayAgain) {
    popup->SetView(true);
    tapPay();
    EXPECT_EQ(popup->paid, 0) << "no taps before the popup has opened";
    seconds(0.6f);
    // This one tap both pays and starts the close, because Pay calls SetView(false) itself.
    tapPay();
    EXPECT_EQ(popup->paid, 1);
    EXPECT_EQ(popup->state(), PopupBase::State::Closing);
    EXPECT_EQ(stack->calls, (std::vector<std::string>{"push", "pop"})) << "off the stack at once";
    EXPECT_GT(panelScale(), 0.5f) << "still on screen";
    tapPay();  // the panel is still there
    popup->Pay();  // and a handler called directly
    EXPECT_EQ(popup->paid, 1);
    // The pop is immediate but the disabled hook waits for the end of the closing animation, so
    // the two must not be treated as one event.
    EXPECT_EQ(popup->disabled, 0);
    seconds(0.6f);
    EXPECT_EQ(popup->disabled, 1);
    EXPECT_FLOAT_EQ(panelScale(), 0.0f);
    EXPECT_FLOAT_EQ(dim->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->blocksRaycasts) << "a closed popup lets touches through";
}

TEST_F(PopupBaseTest, EnableAndDisableStayPairedWhenOpenAndCloseCrossEachOther) {
    struct Case {
        const char* name;
        std::vector<bool> views;  // SetView calls, one frame apart
        int enabled, disabled;
        PopupBase::State end;
    };
    // In the first case the close comes one frame into the opening, yet both hooks still fire
    // once. In the second, the reopening adds a second enable, and the popup ends open with one
    // enable unmatched.
    const Case cases[] = {
        {"close while opening", {true, false}, 1, 1, PopupBase::State::Closed},
        {"open while closing", {true, false, true}, 2, 1, PopupBase::State::Open},
        {"close a closed popup", {false}, 0, 0, PopupBase::State::Closed},
        {"close twice", {true, false, false}, 1, 1, PopupBase::State::Closed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one popup, so the counts start afresh for each.
        popup->enabled = popup->disabled = 0;
        for (bool v : c.views) {
            popup->SetView(v);
            eng->runFrames(1);
        }
        seconds(1.0f);
        EXPECT_EQ(popup->enabled, c.enabled);
        EXPECT_EQ(popup->disabled, c.disabled);
        EXPECT_EQ(popup->state(), c.end);
        EXPECT_EQ(stack->open(), c.end == PopupBase::State::Open ? 1 : 0) << "pushes and pops balance";
        // Closes whatever the case left open. Otherwise the next case's first SetView(true) would
        // meet an open popup and do nothing.
        popup->SetView(false);
        seconds(1.0f);
    }
}

TEST_F(PopupBaseTest, PausingPopupsSayTheyPauseAndADestroyedOpenPopupLeavesTheStack) {
    popup->SetView(true, 0.2f, 0.3f, 1.0f, {}, true);
    EXPECT_FLOAT_EQ(eng->time().timeScale(), 0.0f) << "paused at once";
    seconds(0.6f);
    // The popup is destroyed while open, without SetView(false), so the pop and the restored clock
    // must come from the destruction itself.
    eng->destroy(popup->gameObject());
    eng->runFrames(1);
    EXPECT_EQ(stack->calls, (std::vector<std::string>{"push", "pop"}));
    EXPECT_FLOAT_EQ(eng->time().timeScale(), 1.0f) << "the clock runs again";
}

TEST_F(PopupBaseTest, ThePreEnableActionRunsBeforeTheFirstFrameOfTheOpening) {
    bool ran = false;
    // The flag stays false if the action never runs, and also if it runs before the popup is on
    // the stack, so one check covers both.
    popup->SetView(true, 0.2f, 0.3f, 1.0f, [&] { ran = stack->open() == 1; });
    EXPECT_TRUE(ran) << "after registering, before any frame";
}

}  // namespace
