/*
 * Runs tweens on real game objects through the engine's frame loop and checks the transforms after
 * chosen frames. The fixture builds an engine with fixed 0.25 s frames and takes the tween manager
 * that belongs to it; a test creates objects, starts tweens on their transforms and calls step, so
 * a 0.5 s linear tween is half way after one step and done after two. The last test awaits tweens
 * from a coroutine, so it also depends on the order of routine and tween work inside a frame.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"

using namespace engine;

namespace {

void expectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct TransformTweens : ::testing::Test {
    // Frames of exactly 0.25 s, so tween times land on frame boundaries.
    Engine engine{std::make_unique<FixedFrameClock>(0.25)};
    // Must stay below engine: members are initialised in declaration order, and this reference is
    // taken from the finished engine.
    TweenManager& tweens = TweenSystem::of(engine);
};

TEST_F(TransformTweens, PositionWorldLocalAndOneAxisRunInTheFrameLoop) {
    GameObject& parent = engine.createObject("parent");
    parent.transform().setPosition({10.0f, 0.0f, 0.0f});
    GameObject& box = engine.createObject("box", &parent);
    GameObject& other = engine.createObject("other");
    other.transform().setPosition({0.0f, 5.0f, 0.0f});
    // The target is in world space while box sits under a parent at x = 10: it runs from world 10
    // to 12, so one frame gives world 11 and local 1.
    tweenPosition(tweens, box.transform(), {12.0f, 0.0f, 0.0f}, 0.5f).setEase(Ease::Linear);
    tweenPositionAxis(tweens, other.transform(), Axis::Y, 1.0f, 0.5f).setEase(Ease::Linear);
    engine.step();
    expectVec(box.transform().position(), {11.0f, 0.0f, 0.0f});
    expectVec(box.transform().localPosition(), {1.0f, 0.0f, 0.0f});
    expectVec(other.transform().position(), {0.0f, 3.0f, 0.0f});
    engine.step();
    expectVec(box.transform().position(), {12.0f, 0.0f, 0.0f});

    // Starts from the local (2, 0, 0) the first tween left, so half way to (0, 0, 4) is (1, 0, 2);
    // the parent adds 10 to x in world space.
    tweenLocalPosition(tweens, box.transform(), {0.0f, 0.0f, 4.0f}, 0.5f).setEase(Ease::Linear);
    engine.step();
    expectVec(box.transform().localPosition(), {1.0f, 0.0f, 2.0f});
    expectVec(box.transform().position(), {11.0f, 0.0f, 2.0f});
}

TEST_F(TransformTweens, RotationsToEulerLookAndAFullSpin) {
    GameObject& turret = engine.createObject("turret");
    GameObject& head = engine.createObject("head");
    GameObject& coin = engine.createObject("coin");
    tweenRotation(tweens, turret.transform(), {0.0f, 90.0f, 0.0f}, 0.5f).setEase(Ease::Linear);
    head.transform().setPosition({1.0f, 0.0f, 1.0f});
    tweenLookAt(tweens, head.transform(), {2.0f, 0.0f, 1.0f}, 0.5f);  // +X from the head
    float largestTurn = 0.0f;
    // The start and end rotations of a full turn are the same, so checking the end alone could not
    // tell a spin from no motion. The callback keeps the largest angle seen: the four frames
    // measure 90, 180, 90 and 0 degrees.
    tweenSpin(tweens, coin.transform(), 360.0f, 1.0f).setEase(Ease::Linear).onUpdate([&] {
        largestTurn = std::max(largestTurn, angleBetween(coin.transform().rotation(), glm::quat(1, 0, 0, 0)));
    });
    engine.step();
    EXPECT_NEAR(angleBetween(turret.transform().rotation(), eulerDegrees(0.0f, 45.0f, 0.0f)), 0.0f, 0.01f);
    engine.step();
    EXPECT_NEAR(angleBetween(turret.transform().rotation(), eulerDegrees(0.0f, 90.0f, 0.0f)), 0.0f, 0.01f);
    expectVec(head.transform().forward(), {1.0f, 0.0f, 0.0f});
    engine.step();
    engine.step();
    // All the way round: half way it faced backwards, at the end it is back.
    EXPECT_NEAR(largestTurn, 180.0f, 0.1f);
    EXPECT_NEAR(angleBetween(coin.transform().rotation(), glm::quat(1, 0, 0, 0)), 0.0f, 0.05f);
}

TEST_F(TransformTweens, ScaleUniformAxisFromAndPunch) {
    GameObject& panel = engine.createObject("panel");
    GameObject& text = engine.createObject("text");
    GameObject& icon = engine.createObject("icon");
    // from() makes the given 0 the start and the current scale 1 the end, and writes the start at
    // once, before a frame has run.
    tweenScale(tweens, panel.transform(), 0.0f, 0.5f).from().setEase(Ease::Linear);  // grows from 0 to 1
    EXPECT_EQ(panel.transform().localScale(), glm::vec3(0.0f));
    tweenScaleAxis(tweens, text.transform(), Axis::X, 0.0f, 0.5f).setEase(Ease::Linear);
    PunchParams punch;
    punch.strength = glm::vec3(-0.1f);
    punch.duration = 0.5f;
    tweenScale(tweens, icon.transform(), glm::vec3(2.0f), 0.25f).setEase(Ease::Linear);
    engine.step();
    expectVec(panel.transform().localScale(), glm::vec3(0.5f));
    expectVec(text.transform().localScale(), {0.5f, 1.0f, 1.0f});
    // The punch starts from the scale the first tween left behind.
    punchScale(tweens, icon.transform(), punch).setEase(Ease::OutQuint);
    // Two frames finish the 0.5 s punch; the third shows that icon stays at 2 afterwards rather
    // than returning to its first scale of 1.
    engine.step();
    engine.step();
    engine.step();
    expectVec(panel.transform().localScale(), glm::vec3(1.0f));
    expectVec(icon.transform().localScale(), glm::vec3(2.0f));
}

TEST_F(TransformTweens, FixedStartValuesAndAYoyoPulse) {
    GameObject& icon = engine.createObject("icon");
    GameObject& counter = engine.createObject("counter");
    icon.transform().setLocalScale(glm::vec3(3.0f));
    tweenScale(tweens, icon.transform(), 0.7f, 0.5f).startAt(glm::vec3(0.0f)).setEase(Ease::Linear);
    EXPECT_EQ(icon.transform().localScale(), glm::vec3(0.0f));  // jumps at once
    // Down to 0.8 and back up: two loops of a yoyo.
    tweenScale(tweens, counter.transform(), 0.8f, 0.25f).startAt(glm::vec3(1.0f)).setLoops(2, LoopType::Yoyo);
    // Each yoyo loop lasts one frame, so both checks fall on loop ends and the default ease does
    // not affect them.
    engine.step();
    expectVec(icon.transform().localScale(), glm::vec3(0.35f));
    expectVec(counter.transform().localScale(), glm::vec3(0.8f));
    engine.step();
    expectVec(icon.transform().localScale(), glm::vec3(0.7f));
    expectVec(counter.transform().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TransformTweens, UnscaledTweensMoveWhileTheGameIsPaused) {
    GameObject& popup = engine.createObject("popup");
    GameObject& mask = engine.createObject("mask");
    engine.time().setTimeScale(0.0f);
    tweenScale(tweens, popup.transform(), 2.0f, 0.5f).setEase(Ease::Linear).setUnscaled();
    tweenScale(tweens, mask.transform(), 30.0f, 0.5f).setEase(Ease::Linear);
    engine.step();
    expectVec(popup.transform().localScale(), glm::vec3(1.5f));
    expectVec(mask.transform().localScale(), glm::vec3(1.0f));
    // The paused frame did not count for mask: its first 0.25 s come now, half of the way from 1
    // to 30, which is 15.5.
    engine.time().setTimeScale(1.0f);
    engine.step();
    expectVec(mask.transform().localScale(), glm::vec3(1.0f + 29.0f * 0.5f));
}

TEST_F(TransformTweens, InactiveObjectsKeepTweeningDestroyedOnesLoseTheirTweens) {
    GameObject& hidden = engine.createObject("hidden");
    GameObject& doomed = engine.createObject("doomed");
    GameObject& child = engine.createObject("child", &doomed);
    hidden.setActive(false);
    tweenPositionAxis(tweens, hidden.transform(), Axis::X, 1.0f, 0.5f).setEase(Ease::Linear);
    int completes = 0;
    // An endless shake cannot complete by itself, so its handle being done later must come from
    // the destruction; the counter shows that this kill runs no completion callback.
    const TweenHandle onDoomed =
        shakePosition(tweens, doomed.transform(), ShakeParams{}).setLoops(kEndlessLoops).onComplete([&] {
            ++completes;
        });
    // Lasts four frames, so it would still be running when the handle is checked after two.
    const TweenHandle onChild = tweenScale(tweens, child.transform(), 3.0f, 1.0f);
    engine.step();
    EXPECT_FLOAT_EQ(hidden.transform().position().x, 0.5f);
    engine.destroy(doomed);  // at the end of this frame, with its child
    engine.step();
    EXPECT_TRUE(tweens.isDone(onDoomed));
    EXPECT_TRUE(tweens.isDone(onChild));
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(tweens.killTarget(hidden.id()), 0);  // already completed on its own
    engine.step();
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TransformTweens, JumpAndShakeRotationReturnToTheirEnds) {
    GameObject& coin = engine.createObject("coin");
    GameObject& cam = engine.createObject("camera");
    cam.transform().setLocalEulerAngles({40.0f, 0.0f, 0.0f});
    JumpParams jump;
    jump.end = {0.0f, 0.0f, 4.0f};
    jump.power = 2.0f;
    jump.duration = 0.5f;
    // Jumping adds an arc to the straight path: half way to z = 4 the height is at the full power
    // of 2, and it is back at 0 on landing.
    jumpTo(tweens, coin.transform(), jump).setEase(Ease::Linear);
    ShakeParams shake;
    shake.duration = 0.5f;
    shake.strength = {0.2f, 0.2f, 0.0f};
    shake.vibrato = 10;
    // Without fading the shake is not damped towards the end, yet the last frame must still
    // restore the 40 degree pitch.
    shake.fadeOut = false;
    shakeRotation(tweens, cam.transform(), shake).setId("Camera_Shake");
    engine.step();
    expectVec(coin.transform().position(), {0.0f, 2.0f, 2.0f});
    engine.step();
    expectVec(coin.transform().position(), jump.end);
    EXPECT_NEAR(angleBetween(cam.transform().localRotation(), eulerDegrees(40.0f, 0.0f, 0.0f)), 0.0f, 0.01f);
}

}  // namespace

namespace {

// A flying reward's landing: grow, then settle, each awaited in turn.
Routine flyAndLand(Transform& icon, std::vector<double>& marks) {
    // The object may be destroyed while the routine is suspended, and icon would then dangle; the
    // handle can be tested after a resume.
    ObjectHandle keep(icon.gameObject());
    co_await waitForTween(tweenScale(tweens(), icon, 0.7f, 0.25f).from());
    marks.push_back(Engine::get().time().time());
    if (!keep) co_return;
    co_await waitForTween(tweenScale(tweens(), keep->transform(), 0.5f, 0.75f));
    marks.push_back(Engine::get().time().time());
}

TEST_F(TransformTweens, RoutinesAwaitTweenCompletion) {
    GameObject& icon = engine.createObject("icon");
    // The routine holds a reference to marks, so marks must outlive its last resume.
    std::vector<double> marks;
    engine.runTask(flyAndLand(icon.transform(), marks));
    engine.runFrames(8);
    ASSERT_EQ(marks.size(), 2u);
    // 0.25 s frames. The first tween ends in frame 1 and the routine sees it
    // in frame 2; the second, started there before the tween slot, already
    // takes frame 2's delta, ends in frame 4 and is seen in frame 5.
    EXPECT_DOUBLE_EQ(marks[0], 0.5);
    EXPECT_DOUBLE_EQ(marks[1], 1.25);
    expectVec(icon.transform().localScale(), glm::vec3(0.5f));
}

}  // namespace
