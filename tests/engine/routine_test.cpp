// Routines, delayed calls and tasks under the frame clock.
#include <gtest/gtest.h>

#include "test_support.h"

using namespace enginetest;

namespace {

class RoutineTest : public EngineTest {
protected:
    Recorder& owner() {
        Recorder& r = recorder("owner");
        r.logFrames = false;
        return r;
    }
};

// What 60 frames, one second of real time, must leave behind at a given time scale.
struct TimeScaleCase {
    float scale;
    bool scaledWaitDone;    // WaitSeconds(0.5) after one second of frames
    bool realWaitDone;      // WaitRealSeconds(0.5)
    int physicsStepsSeen;   // NextPhysicsStep resumptions in that second
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to name the case in
// failure messages.
void PrintTo(const TimeScaleCase& c, std::ostream* os) { *os << "time scale " << c.scale; }

class RoutineTimeScale : public RoutineTest, public ::testing::WithParamInterface<TimeScaleCase> {};

TEST_P(RoutineTimeScale, ScaledWaitsFreezeRealWaitsRunPhysicsStops) {
    const TimeScaleCase& tc = GetParam();
    Recorder& r = owner();
    bool scaledDone = false, realDone = false;
    int steps = 0;
    // The lambda captures nothing and gets a pointer as its parameter. Parameters are copied into
    // the coroutine frame, but captures live in the lambda object, a temporary that is gone before
    // the routine resumes.
    r.startRoutine([](bool* d) -> engine::Routine { co_await engine::WaitSeconds{0.5f}; *d = true; }(&scaledDone));
    r.startRoutine([](bool* d) -> engine::Routine { co_await engine::WaitRealSeconds{0.5f}; *d = true; }(&realDone));
    r.startRoutine([](int* n) -> engine::Routine {
        while (true) {
            co_await engine::NextPhysicsStep{};
            ++*n;
        }
    }(&steps));
    eng->time().setTimeScale(tc.scale);
    // At scale 0.1 these frames add up to 0.1 s of game time: too little for the scaled 0.5 s
    // wait, while the real one has long ended.
    eng->runFrames(60);
    EXPECT_EQ(scaledDone, tc.scaledWaitDone);
    EXPECT_EQ(realDone, tc.realWaitDone);
    EXPECT_EQ(steps, tc.physicsStepsSeen);
}

INSTANTIATE_TEST_SUITE_P(Scales, RoutineTimeScale,
                         ::testing::Values(TimeScaleCase{1.0f, true, true, 50},   // 1 s / 0.02
                                           TimeScaleCase{0.1f, false, true, 5},   // 0.1 s of game time
                                           TimeScaleCase{0.0f, false, true, 0}));

TEST_F(RoutineTest, WaitShorterThanAFrameResumesOnTheNextFrameAndWaitsLineUp) {
    Recorder& r = owner();
    std::vector<std::pair<std::string, std::int64_t>> seen;
    engine::Engine* e = eng.get();
    auto body = [](decltype(seen)* s, engine::Engine* e) -> engine::Routine {
        // The body runs inside startRoutine up to its first wait, which is why "start" is logged
        // at frame 0.
        s->push_back({"start", e->time().frameCount()});
        co_await engine::WaitSeconds{0.001f};
        s->push_back({"tiny", e->time().frameCount()});
        co_await engine::NextFrame{};
        s->push_back({"next", e->time().frameCount()});
        // The end of frame 2 is still ahead when this wait begins, so it resumes within that
        // frame. The second EndOfFrame starts after that point and has to go on to frame 3.
        co_await engine::EndOfFrame{};
        s->push_back({"eof", e->time().frameCount()});
        co_await engine::EndOfFrame{};
        s->push_back({"eof", e->time().frameCount()});
        co_await engine::WaitSeconds{0.1f};  // 6 frames of 1/60 s
        s->push_back({"0.1s", e->time().frameCount()});
        int polls = 0;
        // The predicate is first polled on the frame after the wait begins: polls on frames 10, 11
        // and 12 give "until" at 12. Capturing polls by reference works because it lives in the
        // coroutine frame, which is kept while the routine is suspended.
        co_await engine::WaitUntil{[&polls] { return ++polls == 3; }};
        s->push_back({"until", e->time().frameCount()});
    };
    r.startRoutine(body(&seen, e));
    eng->runFrames(15);
    using P = std::pair<std::string, std::int64_t>;
    EXPECT_EQ(seen, (std::vector<P>{{"start", 0}, {"tiny", 1}, {"next", 2}, {"eof", 2}, {"eof", 3},
                                   {"0.1s", 9}, {"until", 12}}));
}

TEST_F(RoutineTest, RoutineStoppingItselfDeepInItsCallChainNeverStepsAgain) {
    struct Health : engine::ComponentOf<Health> {
        engine::RoutineHandle toxic;
        int hp = 3;
        int stepsAfterDeath = 0;
        void takeDamage() {
            if (--hp == 0) die();
        }
        // Stopping a routine from inside itself cannot unwind the calls in progress. They return
        // normally, and the routine ends at its next co_await.
        void die() { stopRoutine(toxic); }  // reached from inside the toxic routine
        engine::Routine toxicDamage() {
            while (true) {
                takeDamage();
                if (hp <= 0) ++stepsAfterDeath;  // the rest of this step still runs
                co_await engine::NextFrame{};
                if (hp <= 0) ++stepsAfterDeath;  // never
            }
        }
    };
    Health& h = eng->createObject("hero").addComponent<Health>();
    // The first step runs before startRoutine returns, so toxic is still empty during it. With hp
    // at 3, that step leaves 2, frame 1 leaves 1, and death comes on frame 2, when the handle is
    // already set.
    h.toxic = h.startRoutine(h.toxicDamage());
    eng->runFrames(5);
    EXPECT_EQ(h.hp, 0);
    EXPECT_EQ(h.stepsAfterDeath, 1);
    EXPECT_FALSE(h.toxic);
    EXPECT_EQ(eng->routines().runningCount(), 0u);
}

TEST_F(RoutineTest, ChildRoutinesAndAwaitedHandles) {
    Recorder& r = owner();
    std::vector<std::string> seen;
    auto child = [](std::vector<std::string>* s) -> engine::Routine {
        s->push_back("child begins");
        co_await engine::NextFrame{};
        s->push_back("child ends");
    };
    // The captured child is read again after a suspension, so this lambda object must outlive its
    // routines. It therefore has to be a named local, not a temporary.
    auto parent = [child](std::vector<std::string>* s) -> engine::Routine {
        co_await child(s);
        s->push_back("parent after child");
        co_await child(s);
        s->push_back("parent done");
    };
    engine::RoutineHandle p = r.startRoutine(parent(&seen));
    auto watcher = [](engine::RoutineHandle target, std::vector<std::string>* s) -> engine::Routine {
        co_await target;
        s->push_back("watcher saw parent end");
    };
    // The watcher starts while the parent is still waiting, so it must be woken by the parent's
    // end, after the parent's last entry.
    r.startRoutine(watcher(p, &seen));
    eng->runFrames(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"child begins", "child ends", "parent after child", "child begins",
                                              "child ends", "parent done", "watcher saw parent end"}));
    // Stopping a parent stops the child it waits for.
    seen.clear();
    // The child starts within this call, so "child begins" is logged before the stop. The missing
    // "child ends" shows that the child was stopped too.
    engine::RoutineHandle p2 = r.startRoutine(parent(&seen));
    r.stopRoutine(p2);
    eng->runFrames(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"child begins"}));
    EXPECT_EQ(eng->routines().runningCount(), 0u);

    // A child that stops its parent while the parent is starting it.
    seen.clear();
    engine::RoutineHandle self;
    auto stopper = [](engine::RoutineHandle* parent, Recorder* r, std::vector<std::string>* s) -> engine::Routine {
        r->stopRoutine(*parent);
        s->push_back("child stopped parent");
        // The co_return is what makes this lambda a coroutine, as it has no co_await. It ends
        // without suspending, so the parent is stopped while still in the act of starting its
        // child.
        co_return;
    };
    auto victim = [stopper](engine::RoutineHandle* me, Recorder* r, std::vector<std::string>* s) -> engine::Routine {
        // Waiting a frame first lets startRoutine return and fill in self, which the stopper then
        // reads through the pointer.
        co_await engine::NextFrame{};
        co_await stopper(me, r, s);
        s->push_back("parent went on");  // must not happen
    };
    self = r.startRoutine(victim(&self, &r, &seen));
    eng->runFrames(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"child stopped parent"}));
    EXPECT_FALSE(self);
}

TEST_F(RoutineTest, DelayedCallsSurviveStopAllAndDeactivationButNotDestruction) {
    Recorder& r = owner();
    int fired = 0;
    r.invoke("ResetPlayerInnerObjectToZero", 0.05f, [&fired] { ++fired; });
    // The callbacks add 1, 10 and 100, so the value of fired tells which of them ran.
    r.invoke("MoveToEnemyLayer", 0.05f, [&fired] { fired += 10; });
    r.startRoutine([]() -> engine::Routine { co_await engine::WaitSeconds{10.0f}; }());
    r.stopAllRoutines();
    r.gameObject().setActive(false);
    EXPECT_TRUE(r.isInvoking("ResetPlayerInnerObjectToZero"));
    r.cancelInvoke("MoveToEnemyLayer");
    eng->runFrames(3);  // 0.05 s
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(r.isInvoking("ResetPlayerInnerObjectToZero"));

    r.invoke("Later", 0.1f, [&fired] { fired += 100; });
    // The call is due after 0.1 s and the 10 frames below last about 0.17 s, so it would fire if
    // it outlived its owner. r must not be used after this.
    eng->destroy(r.gameObject());
    eng->runFrames(10);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(eng->delayedCalls().pendingCount(), 0u);
}

TEST_F(RoutineTest, DelayedCallsRunInDueOrderOnTheirClock) {
    Recorder& r = owner();
    std::vector<std::string> order;
    // Scheduled before "a" but due later, so running in order of scheduling would fail the test.
    r.invoke("b", 0.05f, [&] { order.push_back("b"); });
    r.invoke("a", 0.02f, [&] { order.push_back("a"); });
    r.invoke("real", 0.02f, [&] { order.push_back("real"); }, engine::TimeKind::Real);
    engine::DelayedCallHandle gone = r.after(0.01f, [&] { order.push_back("cancelled"); });
    r.cancelInvoke(gone);
    int repeats = 0;
    // Due at 0.01 s and then every 1/60 s, so each of the four frames at normal speed passes one
    // due time.
    r.invokeRepeating("tick", 0.01f, 1.0f / 60.0f, [&] { ++repeats; });
    eng->time().setTimeScale(0.0f);
    // Two frames are about 0.033 s of real time, enough for the 0.02 s real call, while the scaled
    // clock stands still.
    eng->runFrames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"real"}));
    EXPECT_EQ(repeats, 0);  // scaled clock stopped
    eng->time().setTimeScale(1.0f);
    // The scaled clock moves on from where it stopped: it passes 0.02 s on the second of these
    // frames and 0.05 s about the third, so "a" comes before "b".
    eng->runFrames(4);
    EXPECT_EQ(order, (std::vector<std::string>{"real", "a", "b"}));
    EXPECT_EQ(repeats, 4);
    r.cancelInvoke("tick");
    eng->runFrames(2);
    EXPECT_EQ(repeats, 4);
}

TEST_F(RoutineTest, ACallScheduledIntoASlotCancelledInTheSamePassWaitsForItsOwnTime) {
    Recorder& r = owner();
    std::vector<std::string> order;
    // Declared ahead of the first callback, which captures it by reference and reads it only when
    // it runs, after the handle has been assigned.
    engine::DelayedCallHandle second;
    r.after(0.01f, [&] {
        order.push_back("first");
        r.cancelInvoke(second);  // frees the slot the next call takes
        r.after(5.0f, [&] { order.push_back("five seconds later"); });
    });
    second = r.after(0.01f, [&] { order.push_back("cancelled"); });
    // Both 0.01 s calls are due on the first frame, at about 0.017 s. The new call reuses a slot
    // that this same pass has yet to reach, so it must be judged by its own due time.
    eng->runFrames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    // The long call was scheduled on frame 1 and is due 300 frames later, at about frame 301; 302
    // frames have run by the end.
    eng->runFrames(300);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "five seconds later"}));
}

TEST_F(RoutineTest, TasksRunOnRealTimeArePollableCancellableAndDropWithTheirOwner) {
    Recorder& r = owner();
    std::vector<int> launched;
    auto flyIcons = [](std::vector<int>* out) -> engine::Routine {
        // There is a wait after the last icon too, so the task takes three waits of 3 frames, 9 in
        // all, and not 6.
        for (int i = 0; i < 3; ++i) {
            out->push_back(i);
            co_await engine::DelayMs{40};
        }
    };
    eng->time().setTimeScale(0.0f);  // popups stop the game clock; tasks go on
    engine::TaskHandle task = r.runTask(flyIcons(&launched));
    // A task also runs up to its first wait inside the call that starts it.
    EXPECT_EQ(launched, (std::vector<int>{0}));
    EXPECT_TRUE(task.isRunning());
    r.gameObject().setActive(false);  // not stopped by deactivation
    int frames = 0;
    // The frame limit makes a task that never completes fail the test instead of hanging it.
    while (!task.isCompleted() && frames < 100) {
        eng->step();
        ++frames;
    }
    EXPECT_TRUE(task.isCompleted());
    EXPECT_EQ(frames, 9);  // each 40 ms wait ends on the 3rd frame of 16.7 ms
    EXPECT_EQ(launched.size(), 3u);

    // A routine awaits a task; cancelling ends it as cancelled.
    r.gameObject().setActive(true);
    // Ten seconds cannot pass in the few steps below, so only the cancel can wake the waiter.
    engine::TaskHandle slow = r.runTask([]() -> engine::Routine { co_await engine::DelayMs{10000}; }());
    bool waiterResumed = false;
    r.startRoutine([](engine::TaskHandle t, bool* flag) -> engine::Routine {
        co_await t;
        *flag = true;
    }(slow, &waiterResumed));
    eng->step();
    slow.cancel();
    // One step after the cancel is enough for the waiter to resume: awaiting a cancelled task
    // returns, it does not wait forever.
    eng->step();
    EXPECT_TRUE(slow.isCancelled());
    EXPECT_TRUE(waiterResumed);

    // The owner dies: the task is dropped and reads as cancelled.
    engine::TaskHandle orphan = r.runTask([]() -> engine::Routine { co_await engine::DelayMs{20}; }());
    // The three frames that follow last 50 ms, longer than the 20 ms delay, so a task that
    // outlived its owner would read as completed. The handle stays readable, but r is gone, which
    // is why this part comes last.
    eng->destroyImmediate(r.gameObject());
    eng->runFrames(3);
    EXPECT_TRUE(orphan.isCancelled());
    EXPECT_FALSE(orphan.isCompleted());
}

}  // namespace

namespace {

// A component that ends itself from inside its own code: its memory must
// outlive the call (run under the sanitizers to see the point).
struct SelfDestroyer : engine::ComponentOf<SelfDestroyer> {
    // Points at a counter in the test, which can still be read once the component is gone.
    int* afterwards = nullptr;
    bool inUpdate = false;
    void update() override {
        if (!inUpdate) return;
        engine().destroyImmediate(gameObject());
        ++*afterwards;  // `this` still valid until the end of the frame
    }
    engine::Routine burnOut() {
        co_await engine::NextFrame{};
        // This destroys the owner of the routine now running, so both the component and the
        // coroutine frame must last until the next co_await.
        engine().destroyImmediate(gameObject());
        ++*afterwards;
        co_await engine::NextFrame{};
        ++*afterwards;  // never: the routine died with its object
    }
};

TEST_F(RoutineTest, ObjectsDestroyingThemselvesInUpdateOrInARoutineStayValidToTheEndOfTheCall) {
    int afterwards = 0;
    SelfDestroyer& a = eng->createObject("a").addComponent<SelfDestroyer>();
    a.afterwards = &afterwards;
    a.inUpdate = true;
    SelfDestroyer& b = eng->createObject("b").addComponent<SelfDestroyer>();
    b.afterwards = &afterwards;
    // The handles turn false when their components are destroyed, whereas the references a and b
    // must not be used after the frames have run.
    engine::Handle<SelfDestroyer> ha(a), hb(b);
    b.startRoutine(b.burnOut());
    eng->runFrames(3);
    // One increment comes from a's update and one from b's routine, both just after the destroy. A
    // third would mean that a was updated again or that b's routine was resumed.
    EXPECT_EQ(afterwards, 2);
    EXPECT_FALSE(ha);
    EXPECT_FALSE(hb);
    EXPECT_EQ(eng->liveObjectCount(), 0u);
    EXPECT_EQ(eng->routines().runningCount(), 0u);
}

}  // namespace
