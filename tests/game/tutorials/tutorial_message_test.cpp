// The tutorial message: its slow-motion hold on the overlay stack, a tap that
// answers only once the hint is in, once-only messages, the generator step's
// end, and a message that dies with its scene while shown.
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"
#include "game/core/game_time_scale.h"
#include "game/core/overlay_stack.h"
#include "game/tutorials/tutorial_message.h"
#include "tutorial_test_support.h"

namespace tutorialtest {
namespace {

// Messages join the scene that build makes, so each test calls build first: the manager's current
// step and testing flag decide what a message does.
class TutorialMessageTest : public TutorialTest {
protected:
    // Built as one batch, as a scene file is: the fields are set before awake.
    TutorialMessage& makeMessage(std::int32_t id) {
        eng->beginBatch();
        engine::GameObject& root = eng->createObject("message" + std::to_string(id));
        engine::CanvasGroup& group = root.addComponent<engine::CanvasGroup>();
        engine::GameObject& dim = eng->createObject("dim");
        // Dim and bubble are siblings under the root, and the hint hangs under the bubble, so the
        // root's one canvas group fades them all.
        dim.setParent(&root);
        engine::Image& dimImage = dim.addComponent<engine::Image>();
        // The 0.7 alpha is this message's own authored value; the first test expects the fade-in
        // to end there.
        dimImage.color = {0.0f, 0.0f, 0.0f, 0.7f};
        engine::GameObject& bubble = eng->createObject("bubble");
        bubble.setParent(&root);
        engine::GameObject& hint = eng->createObject("hint");
        hint.setParent(&bubble);
        engine::Text& hintText = hint.addComponent<engine::Text>();
        engine::Button& tap = dim.addComponent<engine::Button>();
        TutorialMessage& m = root.addComponent<TutorialMessage>();
        m.messageId = id;
        m.darkBg = &dimImage;
        m.button = &tap;
        m.tapToContinue = &hintText;
        m.messageBubble = bubble;
        m.canvasGroup = &group;
        eng->endBatch();
        eng->runFrames(1);
        return m;
    }
    // Calls the button's handler directly, with no hit test, so a tap that does nothing was not
    // merely blocked by the canvas group.
    void tap(TutorialMessage& m) { m.button->onPointerClick(engine::PointerEvent{}); }
};

TEST_F(TutorialMessageTest, ShownMessageSlowsTheClockAndAnswersOnlyOnceItsHintIsIn) {
    build(1, 6);
    TutorialMessage& m = makeMessage(2);
    EXPECT_EQ(m.canvasGroup->alpha, 0.0f);
    m.ShowTutorialMessage();
    EXPECT_TRUE(OverlayStack::IsOpen(m));
    EXPECT_FLOAT_EQ(GameTimeScale::Current(), TutorialMessage::kSlowTimeScale);
    EXPECT_TRUE(m.canvasGroup->blocksRaycasts);
    runSeconds(1.2f);  // dim and bubble are in, the hint is not
    tap(m);
    EXPECT_TRUE(m.IsShown()) << "a tap before the hint is in does nothing";
    EXPECT_NEAR(m.darkBg->alpha(), 0.7f, 1e-3f) << "the dim reaches its own authored alpha";
    // 1.2 s and 0.9 s add up to the 2.1 s that the later tests wait in one go before tapping.
    runSeconds(0.9f);  // the hint follows half a second after the bubble
    EXPECT_TRUE(m.AcceptsTap());
    tap(m);
    // Closing frees the stack and the clock at once, while the canvas group is checked only after
    // its fade-out.
    EXPECT_FALSE(m.IsShown());
    EXPECT_FALSE(OverlayStack::IsOpen(m));
    EXPECT_FLOAT_EQ(GameTimeScale::Current(), 1.0f);
    runSeconds(0.6f);
    EXPECT_EQ(m.canvasGroup->alpha, 0.0f);
    EXPECT_FALSE(m.canvasGroup->blocksRaycasts) << "a hidden message lets touches through";
    EXPECT_EQ(stored(TutorialManager::MessageKey(2)), 1);

    restart(1, 6);
    // The restart destroyed the old engine and m with it, so a new message with the same id has to
    // read the stored dismissal.
    TutorialMessage& again = makeMessage(2);
    again.ShowTutorialMessage();
    EXPECT_FALSE(again.IsShown()) << "a dismissed message is not shown again";
    TutorialMessage& first = makeMessage(1);
    first.ShowTutorialMessage();
    runSeconds(2.1f);
    tap(first);
    first.ShowTutorialMessage();
    EXPECT_TRUE(first.IsShown()) << "message 1 is shown every time";
}

TEST_F(TutorialMessageTest, TapDuringTheGeneratorStepEndsThatStepOnly) {
    // Stored before build so that the manager resumes at step 5, which it keeps on a reload; steps
    // 2 to 4 would fall back to 1.
    store(TutorialManager::kTutorialIdKey, 5);
    build(1, 6);
    runSeconds(0.6f);
    TutorialMessage& m = makeMessage(3);
    m.ShowTutorialMessage();
    runSeconds(2.1f);
    tap(m);
    // The list counts from zero, so steps[4] is the step with id 5.
    EXPECT_EQ(steps[4]->ends, 1);
    EXPECT_EQ(manager->CurrentTutorialID(), 6);
    // The same message at another step ends nothing.
    TutorialMessage& other = makeMessage(1);
    other.ShowTutorialMessage();
    runSeconds(2.1f);
    tap(other);
    EXPECT_EQ(manager->CurrentTutorialID(), 6);
}

TEST_F(TutorialMessageTest, MessageDestroyedWhileShownLeavesTheStackAndGivesTheClockBack) {
    build(1, 6);
    TutorialMessage& m = makeMessage(4);
    m.ShowTutorialMessage();
    // Without this check the final 1.0 would also pass for a message that never slowed the clock.
    ASSERT_FLOAT_EQ(GameTimeScale::Current(), TutorialMessage::kSlowTimeScale);
    eng->destroy(m.gameObject());
    // The destroy is carried out by this frame. After it m is gone, so the checks below ask only
    // the static stack and clock.
    eng->runFrames(1);
    EXPECT_EQ(OverlayStack::Count(), 0u);
    EXPECT_FALSE(OverlayStack::IsOverlayUiActive());
    EXPECT_FLOAT_EQ(GameTimeScale::Current(), 1.0f);
}

TEST_F(TutorialMessageTest, TestingBuildShowsNoMessage) {
    build(1, 6, false, /*testing=*/true);
    // Message 1 is the one shown every time, so a stored dismissal cannot be what keeps it hidden
    // here.
    TutorialMessage& m = makeMessage(1);
    m.ShowTutorialMessage();
    EXPECT_FALSE(m.IsShown());
    EXPECT_EQ(OverlayStack::Count(), 0u);
}

}  // namespace
}  // namespace tutorialtest
