// The animator stand-in: event delivery per entry, cross-fade queries,
// parameters and controller swaps, driven through the Engine's frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_system.h"
#include "engine/hash.h"
#include "test_support.h"

namespace {

using engine::AnimationEvent;
using engine::Animator;
using engine::AnimatorController;

// Writes "<function>(<int>)" for every event it receives.
class EventLog : public engine::ComponentOf<EventLog>, public engine::AnimationEventReceiver {
public:
    std::vector<std::string> events;
    std::function<void(const AnimationEvent&)> onEvent;
    void onAnimationEvent(const AnimationEvent& e) override {
        events.push_back(e.functionName + "(" + std::to_string(e.intParameter) + ")");
        if (onEvent) onEvent(e);
    }
};

// The hero's shape: locomotion on layer 0, the shot on layer 1 with its
// trigger event a third of the way in.
std::shared_ptr<AnimatorController> heroController() {
    auto c = std::make_shared<AnimatorController>("hero");
    c->addLayer("Base Layer");
    c->addLayer("Upper");
    c->addState(0, "idle", 1.0f, true);
    c->addState(0, "walk", 0.8f, true);
    c->addState(0, "death", 1.2f, false);
    EXPECT_TRUE(c->addEvent(0, "walk", AnimationEvent{0.4f, "Step", 0, 0.0f, {}}));
    EXPECT_FALSE(c->addEvent(1, "walk", AnimationEvent{}));
    c->addState(1, "empty", 1.0f, true);
    auto& shoot = c->addState(1, "shoot", 0.3f, false);
    c->addEvent(shoot, AnimationEvent{0.1f, "FireAnimationTrigger", 1, 0.0f, {}});
    c->addEvent(shoot, AnimationEvent{0.3f, "ShotEnd", 0, 0.0f, {}});
    c->addFloat("Blend");
    c->addBool("isMoving");
    c->addInt("combo", 2);
    c->addTrigger("Hit");
    return c;
}

class AnimatorTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // 0.05 s frames keep the event times on clear frame boundaries.
        eng->setClock(std::make_unique<engine::FixedFrameClock>(0.05));
        auto& o = eng->createObject("hero");
        animator = &o.addComponent<Animator>(heroController());
        events = &o.addComponent<EventLog>();
    }
    Animator* animator = nullptr;
    EventLog* events = nullptr;
};

TEST_F(AnimatorTest, StartsInDefaultStatesAndAdvancesInTheFrame) {
    EXPECT_TRUE(animator->currentState(0).isName("idle"));
    EXPECT_TRUE(animator->currentState(1).isName("empty"));
    eng->runFrames(10);  // 0.5 s
    EXPECT_NEAR(animator->currentState(0).normalizedTime, 0.5f, 1e-4f);
    animator->setSpeed(2.0f);
    eng->runFrames(5);
    EXPECT_NEAR(animator->currentState(0).normalizedTime, 1.0f, 1e-4f);  // loops keep counting
    EXPECT_EQ(engine::AnimatorSystem::of(*eng).animatorCount(), 1u);
}

TEST_F(AnimatorTest, EachEntryPlaysItsEventsOnceAndReentryRestartsThem) {
    ASSERT_TRUE(animator->crossFadeInFixedTime(engine::animatorHash("shoot"), 0.1f, 1));
    eng->runFrames(1);  // 0.05: before the trigger
    EXPECT_TRUE(events->events.empty());
    eng->runFrames(1);  // 0.10: the trigger
    EXPECT_EQ(events->events, (std::vector<std::string>{"FireAnimationTrigger(1)"}));
    eng->runFrames(20);  // long past the end of the clip: the end event once, nothing more
    EXPECT_EQ(events->events, (std::vector<std::string>{"FireAnimationTrigger(1)", "ShotEnd(0)"}));

    // The next shot re-enters the state it is still in.
    animator->crossFadeInFixedTime(engine::animatorHash("shoot"), 0.1f, 1);
    eng->runFrames(2);
    EXPECT_EQ(events->events.size(), 3u);
    EXPECT_EQ(events->events.back(), "FireAnimationTrigger(1)");

    // Rapid fire: a shot called while the last re-entry still fades is a new entry too.
    animator->crossFadeInFixedTime(engine::animatorHash("shoot"), 0.1f, 1);
    eng->runFrames(1);
    ASSERT_TRUE(animator->isInTransition(1));
    animator->crossFadeInFixedTime(engine::animatorHash("shoot"), 0.1f, 1);
    EXPECT_EQ(animator->nextState(1).normalizedTime, 0.0f);
    eng->runFrames(2);
    EXPECT_EQ(events->events.size(), 4u);

    // Re-entering before the event fired restarts the clock: still one
    // trigger for the pair of entries' overlap, one for the new entry.
    events->events.clear();
    animator->crossFadeInFixedTime(engine::animatorHash("shoot"), 0.0f, 1);
    eng->runFrames(1);
    animator->crossFadeInFixedTime(engine::animatorHash("shoot"), 0.0f, 1);
    eng->runFrames(1);
    EXPECT_TRUE(events->events.empty());
    eng->runFrames(1);
    EXPECT_EQ(events->events, (std::vector<std::string>{"FireAnimationTrigger(1)"}));
}

TEST_F(AnimatorTest, LoopingStateFiresItsEventOncePerEntry) {
    animator->crossFade("walk", 0.0f);
    eng->runFrames(60);  // 3 s: several loops of 0.8 s
    EXPECT_EQ(events->events, (std::vector<std::string>{"Step(0)"}));
    animator->crossFade("idle", 0.0f);
    animator->crossFade("walk", 0.0f);
    eng->runFrames(8);
    EXPECT_EQ(events->events.size(), 2u);
}

TEST_F(AnimatorTest, InactiveAnimatorDoesNotAdvanceAndStartsAfreshWhenShownAgain) {
    animator->crossFade("shoot", 0.0f, 1);
    eng->runFrames(1);
    animator->gameObject().setActive(false);
    eng->runFrames(10);
    EXPECT_TRUE(events->events.empty());
    animator->gameObject().setActive(true);
    EXPECT_TRUE(animator->currentState(1).isName("empty"));  // a pooled model replays its entry state
    EXPECT_EQ(animator->currentState(1).normalizedTime, 0.0f);

    animator->setKeepsStateOnDisable(true);
    animator->play("shoot", 1);
    animator->setFloat("Blend", 0.7f);
    eng->runFrames(1);
    animator->setEnabled(false);
    animator->setEnabled(true);
    EXPECT_TRUE(animator->currentState(1).isName("shoot"));
    EXPECT_FLOAT_EQ(animator->getFloat("Blend"), 0.7f);
}

TEST_F(AnimatorTest, CrossFadeQueriesDuringAndAfterTheFade) {
    animator->crossFadeInFixedTime(engine::animatorHash("walk"), 0.1f, 0);
    EXPECT_TRUE(animator->isInTransition(0));
    EXPECT_TRUE(animator->currentState(0).isName("idle"));  // the one being left
    EXPECT_TRUE(animator->nextState(0).isName("walk"));
    EXPECT_TRUE(animator->isInState(0, "walk"));
    EXPECT_FALSE(animator->isInState(0, "idle"));
    eng->runFrames(1);
    EXPECT_NEAR(animator->transitionProgress(0), 0.5f, 1e-4f);
    // Asking again every frame does not restart the fade.
    animator->crossFadeInFixedTime(engine::animatorHash("walk"), 0.1f, 0);
    eng->runFrames(1);
    EXPECT_FALSE(animator->isInTransition(0));
    EXPECT_TRUE(animator->currentState(0).isName("walk"));
    EXPECT_NEAR(animator->currentState(0).normalizedTime, 0.1f / 0.8f, 1e-4f);
    EXPECT_FALSE(animator->nextState(0).valid());

    // Normalised durations are fractions of the state being left (walk, 0.8 s).
    animator->crossFade("death", 0.25f);
    eng->runFrames(3);
    EXPECT_TRUE(animator->isInTransition(0));
    eng->runFrames(1);
    EXPECT_TRUE(animator->currentState(0).isName("death"));

    // Layer -1 finds the layer; unknown states and layers change nothing.
    EXPECT_TRUE(animator->play("shoot"));
    EXPECT_TRUE(animator->currentState(1).isName("shoot"));
    EXPECT_FALSE(animator->crossFade("fly", 0.1f));
    EXPECT_FALSE(animator->crossFade("walk", 0.1f, 1));
    EXPECT_FALSE(animator->crossFade("walk", 0.1f, 7));
    EXPECT_TRUE(animator->currentState(0).isName("death"));
}

TEST_F(AnimatorTest, ParametersByNameAndHashWithTypeChecks) {
    EXPECT_TRUE(animator->setFloat("Blend", 0.6f));
    EXPECT_FLOAT_EQ(animator->getFloat(engine::animatorHash("Blend")), 0.6f);
    EXPECT_TRUE(animator->setBool(engine::animatorHash("isMoving"), true));
    EXPECT_TRUE(animator->getBool("isMoving"));
    EXPECT_EQ(animator->getInteger("combo"), 2);  // authored default
    // Unknown names and wrong types are ignored.
    EXPECT_FALSE(animator->setFloat("isMoving", 1.0f));
    EXPECT_FALSE(animator->setBool("Speed", true));
    EXPECT_FALSE(animator->getBool("Speed"));
    EXPECT_TRUE(animator->getBool("isMoving"));
    // Triggers stay set until consumed or reset.
    EXPECT_TRUE(animator->setTrigger("Hit"));
    eng->runFrames(3);
    EXPECT_TRUE(animator->getTrigger("Hit"));
    EXPECT_TRUE(animator->consumeTrigger("Hit"));
    EXPECT_FALSE(animator->consumeTrigger("Hit"));
}

TEST_F(AnimatorTest, ControllerSwapKeepsSharedStatesAndParameters) {
    animator->setFloat("Blend", 0.4f);
    animator->crossFade("shoot", 0.0f, 1);
    eng->runFrames(1);  // 0.05 into the shot

    // A weapon's override set: a slower shot with its trigger later.
    AnimatorController rifle("rifle");
    auto& shot = rifle.addState(0, "shoot", 0.6f, false);
    rifle.addEvent(shot, AnimationEvent{0.2f, "FireAnimationTrigger", 1, 0.0f, {}});
    auto overridden = heroController()->withOverrides(rifle, "hero+rifle");
    animator->setController(overridden);

    EXPECT_TRUE(animator->currentState(1).isName("shoot"));
    EXPECT_NEAR(animator->currentState(1).length, 0.6f, 1e-6f);
    EXPECT_FLOAT_EQ(animator->getFloat("Blend"), 0.4f);
    eng->runFrames(2);  // 0.15: the old clip's trigger time has passed, the new one's not
    EXPECT_TRUE(events->events.empty());
    eng->runFrames(1);
    EXPECT_EQ(events->events, (std::vector<std::string>{"FireAnimationTrigger(1)"}));

    // A controller without the state: the layer enters its default state.
    auto bare = std::make_shared<AnimatorController>("bare");
    bare->addState(0, "idle", 1.0f, true);
    bare->addState(1, "aim", 1.0f, true);
    animator->setController(bare);
    EXPECT_TRUE(animator->currentState(1).isName("aim"));
    EXPECT_FALSE(animator->setFloat("Blend", 1.0f));
}

TEST_F(AnimatorTest, HandlersMayReenterOrHideTheirObject) {
    // The turret's assembly hides its own object from inside the event.
    events->onEvent = [&](const AnimationEvent& e) {
        if (e.functionName == "FireAnimationTrigger") animator->gameObject().setActive(false);
    };
    animator->crossFade("shoot", 0.0f, 1);
    eng->runFrames(10);
    EXPECT_EQ(events->events, (std::vector<std::string>{"FireAnimationTrigger(1)"}));

    // A handler that re-enters the state: the old entry's later events are dropped.
    animator->gameObject().setActive(true);
    events->events.clear();
    int reentries = 0;
    events->onEvent = [&](const AnimationEvent& e) {
        if (e.functionName == "FireAnimationTrigger" && reentries++ == 0) animator->play("shoot", 1, 0.5f);
    };
    animator->play("shoot", 1);
    eng->runFrames(1);
    eng->runFrames(1);  // trigger; re-entered at 0.15 s (past the trigger)
    eng->runFrames(4);
    EXPECT_EQ(events->events, (std::vector<std::string>{"FireAnimationTrigger(1)", "ShotEnd(0)"}));

    // Destroying the object from a handler is safe.
    events->onEvent = [&](const AnimationEvent&) { eng->destroyImmediate(animator->gameObject()); };
    auto& other = eng->createObject("unit");
    auto& a = other.addComponent<Animator>(heroController());
    other.addComponent<EventLog>().onEvent = [&](const AnimationEvent&) { eng->destroyImmediate(other); };
    const engine::ObjectId otherId = other.id();
    a.play("shoot", 1);
    eng->runFrames(3);
    EXPECT_EQ(eng->object(otherId), nullptr);
}

TEST(ProceduralMotion, GuessedFromWholeWordsOfTheStateName) {
    using engine::ProceduralMotion;
    const std::pair<const char*, ProceduralMotion> cases[] = {
        {"walk", ProceduralMotion::Walk},         {"Walk Aggressive", ProceduralMotion::Walk},
        {"Move", ProceduralMotion::Walk},         {"Die", ProceduralMotion::Death},
        {"death", ProceduralMotion::Death},       {"Soldier Idle", ProceduralMotion::Idle},
        {"Recoil Left", ProceduralMotion::Shoot}, {"shoot", ProceduralMotion::Shoot},
        {"Normal Attack 1", ProceduralMotion::Attack}, {"Assembly", ProceduralMotion::Assemble},
        {"empty", ProceduralMotion::None},
    };
    for (const auto& [name, motion] : cases) EXPECT_EQ(engine::motionForStateName(name), motion) << name;
}

TEST_F(AnimatorTest, StateHashIsTheConstHash) {
    EXPECT_EQ(animator->currentState(0).nameHash, engine::animatorHash("idle"));
    EXPECT_TRUE(animator->crossFadeInFixedTime(engine::animatorHash("death"), 0.0f, 0));
    EXPECT_TRUE(animator->isInState(0, engine::animatorHash("death")));
}

}  // namespace
