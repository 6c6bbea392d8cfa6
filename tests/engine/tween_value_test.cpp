/*
 * Drives a TweenManager by hand, with no engine: each test builds its own manager, ties tweens to
 * local variables through getter and setter closures, and calls step with a scaled and an unscaled
 * delta in seconds. Handles returned at creation are then used to ask whether a tween is active or
 * done, or to kill it. Values are compared at times where the ease is easy to work out, so a
 * linear tween shows the elapsed fraction directly. The closures point at the locals, so those
 * must stay in place while a tween can still run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/tween/colour_tweens.h"
#include "engine/tween/tween_manager.h"

using namespace engine;

namespace {

// A value with an observable write count, standing in for a component field.
struct Probe {
    float value = 0.0f;
    // Tells a tween that writes the same value again from one that does not write at all, which
    // value alone cannot show.
    int writes = 0;
    TweenManager::Getter<float> get() {
        return [this] { return value; };
    }
    TweenManager::Setter<float> set() {
        return [this](const float& v) {
            value = v;
            ++writes;
        };
    }
};

TEST(Tween, FollowsItsEaseAndCompletesExactlyAtTheEnd) {
    TweenManager tweens;
    Probe linear, quad;
    tweens.to<float>(linear.get(), linear.set(), 10.0f, 1.0f).setEase(Ease::Linear);
    const TweenHandle h = tweens.to<float>(quad.get(), quad.set(), 10.0f, 1.0f);  // default ease
    tweens.step(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(linear.value, 2.5f);
    EXPECT_FLOAT_EQ(quad.value, 4.375f);  // out-quad: 1 - 0.75^2
    tweens.step(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(linear.value, 7.5f);
    EXPECT_TRUE(tweens.isActive(h));
    tweens.step(0.5f, 0.5f);  // overshooting the end lands exactly on it
    EXPECT_FLOAT_EQ(linear.value, 10.0f);
    EXPECT_FLOAT_EQ(quad.value, 10.0f);
    EXPECT_TRUE(tweens.isDone(h));
    EXPECT_EQ(tweens.activeCount(), 0);
    // A finished tween must leave its value alone; the count would rise even if it wrote 10 again.
    const int writes = quad.writes;
    tweens.step(0.5f, 0.5f);
    EXPECT_EQ(quad.writes, writes);
}

TEST(Tween, DelayHoldsTheStartUntilItEndsAndCallbacksComeInOrder) {
    TweenManager tweens;
    Probe p;
    std::vector<std::string> log;
    tweens.to<float>(p.get(), p.set(), 1.0f, 1.0f)
        .setEase(Ease::Linear)
        .setDelay(0.5f)
        .onStart([&] { log.push_back("start@" + std::to_string(p.value)); })
        .onComplete([&] { log.push_back("complete"); });
    tweens.step(0.4f, 0.4f);
    EXPECT_EQ(p.writes, 0);
    p.value = 0.5f;  // moved by someone else during the delay: the tween starts from here
    // 0.4 + 0.6 = 1.0 s since creation, less the delay, puts the tween 0.5 s in: time beyond the
    // delay is not lost. From 0.5 to 1 that gives 0.75.
    tweens.step(0.6f, 0.6f);
    EXPECT_FLOAT_EQ(p.value, 0.5f + 0.5f * 0.5f);
    tweens.step(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(p.value, 1.0f);
    ASSERT_EQ(log.size(), 2u);
    // onStart runs before the first write of this step: it sees 0.5, not 0.75.
    EXPECT_EQ(log[0], "start@" + std::to_string(0.5f));
    EXPECT_EQ(log[1], "complete");
}

TEST(Tween, RelativeAndFromTweens) {
    TweenManager tweens;
    Probe rel, from, fromRel;
    rel.value = 2.0f;
    tweens.to<float>(rel.get(), rel.set(), 3.0f, 1.0f).setRelative().setEase(Ease::Linear);
    from.value = 5.0f;
    tweens.from<float>(from.get(), from.set(), 1.0f, 1.0f).setEase(Ease::Linear);
    EXPECT_FLOAT_EQ(from.value, 1.0f);  // shows the "from" value before the first frame
    fromRel.value = 5.0f;
    // With true, the given value is an offset from the current one: the tween starts at 5 + 2 = 7
    // and returns to 5, passing 6 half way.
    tweens.to<float>(fromRel.get(), fromRel.set(), 2.0f, 1.0f).from(true).setEase(Ease::Linear);
    EXPECT_FLOAT_EQ(fromRel.value, 7.0f);
    tweens.step(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(rel.value, 3.5f);
    EXPECT_FLOAT_EQ(from.value, 3.0f);
    EXPECT_FLOAT_EQ(fromRel.value, 6.0f);
    tweens.step(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(rel.value, 5.0f);
    EXPECT_FLOAT_EQ(from.value, 5.0f);
    EXPECT_FLOAT_EQ(fromRel.value, 5.0f);
}

TEST(Tween, VectorColourQuaternionAndIntValues) {
    TweenManager tweens;
    glm::vec3 pos{0.0f};
    glm::vec4 colour{1.0f, 1.0f, 1.0f, 0.0f};
    glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};
    int coins = 0;
    tweens.to<glm::vec3>([&] { return pos; }, [&](const glm::vec3& v) { pos = v; }, glm::vec3{2.0f, 4.0f, -8.0f}, 1.0f)
        .setEase(Ease::Linear);
    tweens.to<glm::vec4>([&] { return colour; }, [&](const glm::vec4& v) { colour = v; },
                         glm::vec4{1.0f, 0.0f, 0.0f, 1.0f}, 1.0f)
        .setEase(Ease::Linear);
    const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3{0.0f, 1.0f, 0.0f});
    tweens.to<glm::quat>([&] { return rot; }, [&](const glm::quat& q) { rot = q; }, quarterTurn, 1.0f)
        .setEase(Ease::Linear);
    tweens.to<int>([&] { return coins; }, [&](const int& v) { coins = v; }, 7, 1.0f).setEase(Ease::Linear);
    tweens.step(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(pos.x, 1.0f);
    EXPECT_FLOAT_EQ(pos.z, -4.0f);
    EXPECT_FLOAT_EQ(colour.g, 0.5f);
    EXPECT_FLOAT_EQ(colour.a, 0.5f);
    EXPECT_NEAR(glm::degrees(glm::angle(rot)), 45.0f, 1e-3f);  // slerp: half the angle, not a squashed lerp
    // Averaging the components instead would leave a length of cos 22.5° = 0.924, which is no
    // longer a pure rotation.
    EXPECT_NEAR(glm::length(rot), 1.0f, 1e-6f);
    EXPECT_EQ(coins, 4);  // 3.5 rounds to the nearest whole number
    tweens.step(0.5f, 0.5f);
    EXPECT_EQ(coins, 7);
    EXPECT_NEAR(glm::degrees(glm::angle(rot)), 90.0f, 1e-3f);
}

TEST(Tween, LoopsRestartAndYoyo) {
    TweenManager tweens;
    Probe restart, yoyo, endless;
    int restartCompletes = 0;
    const TweenHandle r = tweens.to<float>(restart.get(), restart.set(), 1.0f, 1.0f)
                              .setEase(Ease::Linear)
                              .setLoops(2, LoopType::Restart)
                              .onComplete([&] { ++restartCompletes; });
    // Three loops run forward, back, forward, so the tween finishes on its end value; an even
    // count would finish on the start.
    tweens.to<float>(yoyo.get(), yoyo.set(), 1.0f, 1.0f).setEase(Ease::InQuad).setLoops(3, LoopType::Yoyo);
    const TweenHandle e =
        tweens.to<float>(endless.get(), endless.set(), 1.0f, 1.0f).setEase(Ease::Linear).setLoops(kEndlessLoops,
                                                                                                   LoopType::Yoyo);
    tweens.step(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(restart.value, 0.25f);
    EXPECT_FLOAT_EQ(yoyo.value, 0.0625f);
    // Each loop lasts 1 s, so all three are 0.25 into their second: restart begins again at 0.25,
    // while the yoyos run back at 1 - 0.25 = 0.75, which in-quad turns into 0.5625.
    tweens.step(1.0f, 1.0f);  // t = 1.25: second loop
    EXPECT_FLOAT_EQ(restart.value, 0.25f);
    EXPECT_FLOAT_EQ(yoyo.value, 0.5625f);  // on the way back: in-quad of 0.75
    EXPECT_FLOAT_EQ(endless.value, 0.75f);
    EXPECT_EQ(restartCompletes, 0);
    // The two loops of restart ended at t = 2, so it stays on 1 and reports completion once for
    // the whole tween, not per loop.
    tweens.step(1.0f, 1.0f);  // t = 2.25
    EXPECT_FLOAT_EQ(restart.value, 1.0f);
    EXPECT_EQ(restartCompletes, 1);
    EXPECT_TRUE(tweens.isDone(r));
    EXPECT_FLOAT_EQ(yoyo.value, 0.0625f);  // third loop goes forward again
    tweens.step(1.0f, 1.0f);               // t = 3.25: yoyo done on its end value
    EXPECT_FLOAT_EQ(yoyo.value, 1.0f);
    // Loops count from 0, so after 503 whole ones the tween is on an odd, backward loop, 0.25 in:
    // 1 - 0.25 = 0.75.
    for (int i = 0; i < 1000; ++i) tweens.step(0.5f, 0.5f);  // t = 503.25: odd loop, going back
    EXPECT_TRUE(tweens.isActive(e));
    EXPECT_NEAR(endless.value, 0.75f, 1e-4f);
}

TEST(Tween, UnscaledTweensRunWhileTheClockIsStopped) {
    TweenManager tweens;
    Probe ui, world;
    tweens.to<float>(ui.get(), ui.set(), 1.0f, 0.5f).setEase(Ease::Linear).setUnscaled();
    tweens.to<float>(world.get(), world.set(), 1.0f, 0.5f).setEase(Ease::Linear);
    // First the scaled delta, then the unscaled one: a stopped clock passes 0 and the real frame
    // time.
    tweens.step(0.0f, 0.25f);
    EXPECT_FLOAT_EQ(ui.value, 0.5f);
    EXPECT_FLOAT_EQ(world.value, 0.0f);
    tweens.step(0.0f, 0.25f);
    EXPECT_FLOAT_EQ(ui.value, 1.0f);
    EXPECT_EQ(tweens.activeCount(), 1);
    // The deltas are swapped to show that world follows the first one alone: 0.25 of 0.5 s is half
    // way.
    tweens.step(0.25f, 0.0f);
    EXPECT_FLOAT_EQ(world.value, 0.5f);
}

TEST(Tween, KillWithAndWithoutCompleting) {
    TweenManager tweens;
    Probe a, b;
    int aCompletes = 0, bCompletes = 0;
    const TweenHandle ha = tweens.to<float>(a.get(), a.set(), 1.0f, 1.0f)
                               .setEase(Ease::Linear)
                               .onComplete([&] { ++aCompletes; });
    const TweenHandle hb = tweens.to<float>(b.get(), b.set(), 1.0f, 1.0f)
                               .setEase(Ease::Linear)
                               .setLoops(3, LoopType::Yoyo)
                               .onComplete([&] { ++bCompletes; });
    tweens.step(0.5f, 0.5f);
    EXPECT_EQ(tweens.kill(ha), 1);
    // A completing kill skips the remaining loops and writes the final value of the whole tween:
    // the third loop runs forward, so the value ends on 1 although the tween was half way through
    // its first loop.
    EXPECT_EQ(tweens.kill(hb, true), 1);
    EXPECT_FLOAT_EQ(a.value, 0.5f);  // stays where it was
    EXPECT_EQ(aCompletes, 0);
    EXPECT_FLOAT_EQ(b.value, 1.0f);  // end of the last (forward) loop
    EXPECT_EQ(bCompletes, 1);
    EXPECT_TRUE(tweens.isDone(ha));
    EXPECT_TRUE(tweens.isDone(hb));
    EXPECT_EQ(tweens.kill(hb, true), 0);  // already gone: nothing fires twice
    EXPECT_EQ(bCompletes, 1);
    tweens.step(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(a.value, 0.5f);
}

TEST(Tween, KillByIdTargetAndAll) {
    TweenManager tweens;
    Probe p[5];
    const ObjectId hero{1, 1}, turret{2, 1}, heroReborn{1, 2};
    int completes = 0;
    auto make = [&](Probe& probe) {
        return tweens.to<float>(probe.get(), probe.set(), 1.0f, 1.0f).onComplete([&] { ++completes; });
    };
    make(p[0]).setId("toast");
    make(p[1]).setId("toast");
    // The id and the target are separate keys even when both are an ObjectId: p[2] answers to
    // killById(hero) and p[3] to killTarget(hero).
    make(p[2]).setId(hero);
    make(p[3]).setTarget(hero);
    make(p[4]).setTarget(turret).setId("Camera_Shake");
    tweens.step(0.1f, 0.1f);
    EXPECT_EQ(tweens.killById("toast", true), 2);
    EXPECT_EQ(completes, 2);
    EXPECT_FLOAT_EQ(p[0].value, 1.0f);
    EXPECT_EQ(tweens.killTarget(heroReborn), 0);  // another life of the same slot
    EXPECT_EQ(tweens.killById(hero), 1);          // the id, not the target
    EXPECT_EQ(tweens.killTarget(hero), 1);
    EXPECT_EQ(tweens.killById(""), 0);
    EXPECT_EQ(tweens.activeCount(), 1);
    EXPECT_EQ(tweens.killAll(), 1);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST(Tween, HandlesOfReusedSlotsStayEmpty) {
    TweenManager tweens;
    Probe a, b;
    const TweenHandle old = tweens.to<float>(a.get(), a.set(), 1.0f, 1.0f);
    tweens.kill(old);
    // Takes the slot just freed, so the index alone cannot tell the two tweens apart; the rest of
    // the handle must.
    const TweenHandle fresh = tweens.to<float>(b.get(), b.set(), 1.0f, 1.0f);
    EXPECT_EQ(fresh.index, old.index);  // the slot is reused ...
    EXPECT_TRUE(tweens.isDone(old));    // ... but the old handle does not see the new tween
    EXPECT_EQ(tweens.kill(old), 0);
    tweens.at(old).setDelay(100.0f).onComplete([] { FAIL() << "reached a stranger's tween"; });
    EXPECT_TRUE(tweens.isActive(fresh));
    // A default handle refers to no tween and counts as done, so it can be queried before a tween
    // is assigned.
    EXPECT_TRUE(tweens.isDone(TweenHandle{}));
}

TEST(Tween, DestroyedTargetKillsItsTweensSilently) {
    TweenManager tweens;
    Probe onDead, onAlive, inSequence, sequenced;
    const ObjectId dead{4, 1}, alive{5, 1};
    int completes = 0;
    tweens.to<float>(onDead.get(), onDead.set(), 1.0f, 1.0f).setTarget(dead).onComplete([&] { ++completes; });
    // The second setTarget replaces the first, so this tween must survive the destruction of dead.
    tweens.to<float>(onAlive.get(), onAlive.set(), 1.0f, 1.0f).setTarget(dead).setTarget(alive);  // retargeted
    const TweenHandle child = tweens.to<float>(inSequence.get(), inSequence.set(), 1.0f, 1.0f).setTarget(dead);
    const TweenHandle other = tweens.to<float>(sequenced.get(), sequenced.set(), 1.0f, 1.0f).setEase(Ease::Linear);
    // join places other at the same start as child, so both run at once and other has run 0.75 s
    // by the final check.
    const TweenHandle seq = tweens.sequence().append(child).join(other);
    tweens.step(0.5f, 0.5f);
    const int deadWrites = onDead.writes, childWrites = inSequence.writes;
    tweens.onObjectDestroyed(dead);
    tweens.step(0.25f, 0.25f);
    EXPECT_EQ(onDead.writes, deadWrites);
    EXPECT_EQ(inSequence.writes, childWrites);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(tweens.isDone(child));
    EXPECT_TRUE(tweens.isActive(seq));  // the rest of the sequence plays on
    EXPECT_FLOAT_EQ(sequenced.value, 0.75f);
    // The two are the tween on onAlive and the sequence; a tween inside a sequence is not counted
    // on its own.
    EXPECT_EQ(tweens.activeCount(), 2);
}

TEST(Tween, CallbacksMayKillAndCreateTweensMidStep) {
    TweenManager tweens;
    Probe self, victim, spawned;
    // Declared first because the callback captures them by reference and reads them during step,
    // after the assignments below have set them.
    TweenHandle selfHandle, victimHandle, spawnedHandle;
    selfHandle = tweens.to<float>(self.get(), self.set(), 1.0f, 1.0f).onUpdate([&] {
        tweens.kill(selfHandle);
        tweens.kill(victimHandle);
        spawnedHandle = tweens.to<float>(spawned.get(), spawned.set(), 1.0f, 1.0f).setEase(Ease::Linear);
    });
    // Created after the tween on self, so its turn in the step comes later and the kill from that
    // callback reaches it in time.
    victimHandle = tweens.to<float>(victim.get(), victim.set(), 1.0f, 1.0f);
    tweens.step(0.5f, 0.5f);
    EXPECT_TRUE(tweens.isDone(selfHandle));
    EXPECT_EQ(victim.writes, 0);   // killed before its turn in the same frame
    EXPECT_EQ(spawned.writes, 0);  // created mid-frame: first runs next frame
    tweens.step(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(spawned.value, 0.5f);
    EXPECT_TRUE(tweens.isActive(spawnedHandle));
    EXPECT_EQ(tweens.activeCount(), 1);
}

}  // namespace

namespace {

TEST(Tween, AlphaFadeKeepsAColourChangedMeanwhile) {
    TweenManager tweens;
    glm::vec4 colour{1.0f, 0.0f, 0.0f, 0.0f};
    // The tween drives alpha alone: when it writes, it takes the current colour and replaces a,
    // keeping whatever r, g and b hold by then.
    tweenAlpha(tweens, [&] { return colour; }, [&](const glm::vec4& c) { colour = c; }, 0.6f, 1.0f)
        .setEase(Ease::Linear);
    tweens.step(0.5f, 0.5f);
    EXPECT_EQ(colour, glm::vec4(1.0f, 0.0f, 0.0f, 0.3f));
    colour = glm::vec4(0.0f, 1.0f, 0.0f, colour.a);  // a hit flash tints it green
    tweens.step(0.5f, 0.5f);
    EXPECT_EQ(colour, glm::vec4(0.0f, 1.0f, 0.0f, 0.6f));
}

}  // namespace
