// The overlay stack and the clock it holds, played through the scenarios that
// broke before: nested popups, a quick tweened close, a double open, a popup
// closed under another, one destroyed while open, a scene change.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene_links.h"
#include "engine/static_reset.h"
#include "game/core/game_time_scale.h"
#include "game/core/overlay_stack.h"

namespace {

// Calls the stack from its own enable and disable hooks, so a scenario can open or close it as
// often as it likes, even twice in a row. The options and release time are plain fields because
// build() fills them in after the component exists.
class TestOverlay : public engine::ComponentOf<TestOverlay>, public IOverlayUI {
public:
    OverlayOptions options;
    float releaseSeconds = 0.0f;
    bool closesOnBack = true;
    void OnUIEnabled() override { OverlayStack::Open(*this, options); }
    void OnUIDisabled() override { OverlayStack::Close(*this, releaseSeconds); }
    // The result tells whether the overlay closed itself. With closesOnBack off it does nothing
    // and stays on the stack.
    bool OnBackRequested() override {
        if (closesOnBack) OnUIDisabled();
        return closesOnBack;
    }
};

// Stands in for the HUD: it is registered as an OverlayCanvasLink from awake to onDestroy, and
// remembers the last visibility it was given. The starting value is true, so a scenario that opens
// nothing would see a visible HUD.
class TestHud : public engine::ComponentOf<TestHud>, public OverlayCanvasLink {
public:
    bool visible = true;
    void awake() override { engine().links().add<OverlayCanvasLink>(*this); }
    void onDestroy() override { engine().links().remove<OverlayCanvasLink>(*this); }
    void SetOverlayCanvasVisible(bool v) override { visible = v; }
};

// A marker, not a clock value: it is negative so that it cannot equal any clock a scenario
// expects, and the exact comparison in the test body is sound because the constant is only copied,
// never computed.
constexpr float kMidway = -1.0f;

enum class Op { Open, Close, Destroy, Frames, LoadScene, Back };

struct Step {
    Op op;
    std::string who;  // settings, turret, lost, victory, message; frames for Frames
    int frames = 0;
    // Expected after the step.
    std::string stack;  // names bottom to top, comma separated
    float clock;  // kMidway: somewhere on the way from the hold back to 1
    bool hudVisible;
};

struct Scenario {
    std::string name;
    std::vector<Step> steps;
    int emptyEvents;  // OnPopuDisabled raised over the whole scenario
};

// GoogleTest finds this by argument lookup and prints the scenario name in failures instead of the
// raw bytes of the struct.
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

// Puts the comma before every name but the first, so no names give an empty string, which is how a
// step writes an empty stack, and two give "lost,turret".
std::string joined(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += (s.empty() ? "" : ",") + n;
    return s;
}

class OverlayStackScenarios : public ::testing::TestWithParam<Scenario> {
protected:
    // The order matters: statics left by an earlier test are reset before the engine exists, both
    // scenes are registered before one is loaded, and the event counter is attached last, so it
    // counts only what the steps raise.
    void SetUp() override {
        engine::resetStatics();
        eng = std::make_unique<engine::Engine>();
        eng->scenes().registerScene(3, "World", [this](engine::Engine& e) { build(e); });
        eng->scenes().registerScene(4, "Other", [this](engine::Engine& e) { build(e); });
        eng->scenes().loadScene(3);
        OverlayStack::OnPopuDisabled.add([this] { ++emptyEvents; });
    }
    // The engine is destroyed before the reset, so anything its objects change in the statics
    // while being torn down is wiped too.
    void TearDown() override {
        eng.reset();
        engine::resetStatics();
    }
    // Runs once for each scene loaded and overwrites the fixture's pointers, so steps after
    // LoadScene act on the new scene's overlays and the new HUD, which starts visible.
    void build(engine::Engine& e) {
        hud = &e.createObject("Hud").addComponent<TestHud>();
        auto add = [&](const std::string& name, OverlayOptions options, float release = 0.0f) {
            TestOverlay& o = e.createObject(name).addComponent<TestOverlay>();
            o.options = options;
            o.releaseSeconds = release;
            return &o;
        };
        settings = add("settings", {.holdsClockAt = 0.0f});
        // The only overlay with tweens: the clock eases to 0.1 over 0.3 s after opening and is
        // released over 0.3 s on closing. That is why its Open step still expects 1.0 and only the
        // Frames step after it expects 0.1.
        turret = add("turret", {.holdsClockAt = 0.1f, .clockTweenSeconds = 0.3f}, 0.3f);
        lost = add("lost", {});
        lost->closesOnBack = false;
        victory = add("victory", {});
        message = add("message", {.holdsClockAt = 0.15f});
    }
    // Looks overlays up by object name. The steps use the result without a null check, so a
    // scenario must spell one of the five names from build() exactly.
    TestOverlay* find(const std::string& who) {
        for (TestOverlay* o : {settings, turret, lost, victory, message}) {
            if (o->gameObject().name() == who) return o;
        }
        return nullptr;
    }

    std::unique_ptr<engine::Engine> eng;
    TestHud* hud = nullptr;
    TestOverlay *settings = nullptr, *turret = nullptr, *lost = nullptr, *victory = nullptr, *message = nullptr;
    int emptyEvents = 0;
};

// Carries out one step, then compares stack, clock, HUD and active flag before going on, so a
// failure points at the step that caused it. The trace carries the step's index, counted from 0.
TEST_P(OverlayStackScenarios, StackClockAndHudFollowEveryStep) {
    const Scenario& s = GetParam();
    int index = 0;
    for (const Step& step : s.steps) {
        SCOPED_TRACE("step " + std::to_string(index++));
        switch (step.op) {
            case Op::Open: find(step.who)->OnUIEnabled(); break;
            case Op::Close: find(step.who)->OnUIDisabled(); break;
            // Unlike Close, this also runs one engine step before the checks, and the overlay has
            // to leave the stack without anyone calling OnUIDisabled on it from here.
            case Op::Destroy: eng->destroy(find(step.who)->gameObject()); eng->step(); break;
            case Op::Frames: eng->runFrames(step.frames); break;
            case Op::LoadScene: eng->scenes().loadScene(4); break;
            case Op::Back: OverlayStack::BackPressed(); break;
        }
        EXPECT_EQ(joined(OverlayStack::Names()), step.stack);
        // The bounds shut out both ends of the turret's way back: 0.1 would mean the tween has not
        // moved, 1 that it jumped or has already finished.
        if (step.clock == kMidway) {
            EXPECT_GT(GameTimeScale::Current(), 0.15f);
            EXPECT_LT(GameTimeScale::Current(), 0.95f);
        } else {
            EXPECT_NEAR(GameTimeScale::Current(), step.clock, 0.01f);
        }
        EXPECT_EQ(hud->visible, step.hudVisible);
        EXPECT_EQ(OverlayStack::IsOverlayUiActive(), !step.stack.empty());
    }
    // Compared once at the end, because the count covers the whole scenario. A scenario that ends
    // with a popup still open can expect 0.
    EXPECT_EQ(emptyEvents, s.emptyEvents);
}

// The last number of each scenario counts how often the stack became empty through closing or
// destroying: two separate popups give 2, a second close of the same one adds nothing, and a scene
// change raises no event, so that scenario expects 1 for the later popup alone. Closing an overlay
// hands the clock to the one now on top, at once if the closed one has no release time: with
// "lost" closed under "turret", the clock drops from 1 to 0.1 without a frame in between.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, OverlayStackScenarios,
    ::testing::Values(
        Scenario{"NestedSettingsOverVictory",
                 {{Op::Open, "victory", 0, "victory", 1.0f, false},
                  {Op::Open, "settings", 0, "victory,settings", 0.0f, false},
                  {Op::Close, "settings", 0, "victory", 1.0f, false},
                  {Op::Close, "victory", 0, "", 1.0f, true}},
                 1},
        // The turret offer tweens the clock back to 1 over 0.3 s; settings
        // opened during that tween must stay paused.
        Scenario{"SettingsDuringTurretReturnTween",
                 {{Op::Open, "turret", 0, "turret", 1.0f, false},
                  {Op::Frames, "", 30, "turret", 0.1f, false},
                  {Op::Close, "turret", 0, "", 0.1f, true},
                  {Op::Frames, "", 6, "", kMidway, true},
                  {Op::Open, "settings", 0, "settings", 0.0f, false},
                  {Op::Frames, "", 40, "settings", 0.0f, false},
                  {Op::Close, "settings", 0, "", 1.0f, true}},
                 2},
        // Hero and payload both fall: the lost popup is pushed once.
        Scenario{"DoubleLostOpensOnce",
                 {{Op::Open, "lost", 0, "lost", 1.0f, false},
                  {Op::Open, "lost", 0, "lost", 1.0f, false},
                  {Op::Close, "lost", 0, "", 1.0f, true},
                  {Op::Close, "lost", 0, "", 1.0f, true}},
                 1},
        // Closing the turret offer under the settings does not restart the clock.
        Scenario{"SettingsOverTurretKeepsThePause",
                 {{Op::Open, "turret", 0, "turret", 1.0f, false},
                  {Op::Frames, "", 30, "turret", 0.1f, false},
                  {Op::Open, "settings", 0, "turret,settings", 0.0f, false},
                  {Op::Close, "turret", 0, "settings", 0.0f, false},
                  {Op::Frames, "", 30, "settings", 0.0f, false},
                  {Op::Close, "settings", 0, "", 1.0f, true}},
                 1},
        // The turret popup opened over the lost popup, the lost popup closed
        // first: nothing stays behind to hide the HUD.
        Scenario{"ClosedUnderAnotherLeavesNothing",
                 {{Op::Open, "lost", 0, "lost", 1.0f, false},
                  {Op::Open, "turret", 0, "lost,turret", 1.0f, false},
                  {Op::Close, "lost", 0, "turret", 0.1f, false},
                  {Op::Close, "turret", 0, "", 0.1f, true},
                  {Op::Frames, "", 30, "", 1.0f, true}},
                 1},
        Scenario{"DestroyedWhileOpenDropsOut",
                 {{Op::Open, "victory", 0, "victory", 1.0f, false},
                  {Op::Open, "message", 0, "victory,message", 0.15f, false},
                  {Op::Destroy, "message", 0, "victory", 1.0f, false},
                  {Op::Destroy, "victory", 0, "", 1.0f, true}},
                 1},
        Scenario{"SceneChangeEmptiesTheStack",
                 {{Op::Open, "victory", 0, "victory", 1.0f, false},
                  {Op::Open, "settings", 0, "victory,settings", 0.0f, false},
                  {Op::LoadScene, "", 0, "", 1.0f, true},
                  {Op::Open, "lost", 0, "lost", 1.0f, false},
                  {Op::Close, "lost", 0, "", 1.0f, true}},
                 1},
        // Back closes the top popup; a screen that must be answered stays.
        Scenario{"BackClosesTheTopOnly",
                 {{Op::Open, "lost", 0, "lost", 1.0f, false},
                  {Op::Open, "settings", 0, "lost,settings", 0.0f, false},
                  {Op::Back, "", 0, "lost", 1.0f, false},
                  {Op::Back, "", 0, "lost", 1.0f, false}},
                 0}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return info.param.name; });

// Runs without the fixture, so it resets the statics itself before and after; otherwise a clock
// changed here could reach the next test.
TEST(GameTimeScale, EveryWriteKillsTheRunningTween) {
    engine::resetStatics();
    engine::Engine eng;
    GameTimeScale::TweenTo(0.0f, 0.5f);
    eng.runFrames(10);
    EXPECT_TRUE(GameTimeScale::IsTweening());
    GameTimeScale::Set(1.0f);
    EXPECT_FALSE(GameTimeScale::IsTweening());
    // Long enough for the killed tween to have reached 0 had it survived, so a clock still at 1
    // shows that it no longer writes.
    eng.runFrames(40);
    EXPECT_FLOAT_EQ(GameTimeScale::Current(), 1.0f);

    GameTimeScale::TweenTo(0.0f, 0.5f);
    eng.runFrames(10);
    GameTimeScale::TweenTo(1.0f, 0.1f);  // replaces the first, which would end at 0
    eng.runFrames(40);
    EXPECT_FLOAT_EQ(GameTimeScale::Current(), 1.0f);
    engine::resetStatics();
}

}  // namespace
