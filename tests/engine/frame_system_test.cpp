// Plug-in systems see the frame in the documented slot order and get the
// object notices while ids still resolve.
#include <gtest/gtest.h>

#include "test_support.h"

using namespace enginetest;
using Log = std::vector<std::string>;

namespace {

// Writes its slots to the same log as the components and routines, so one list shows how they
// interleave. Object notices go to separate lists and leave that order undisturbed.
struct SlotRecorder : engine::FrameSystem {
    engine::Engine* eng = nullptr;
    std::vector<std::string> destroyedNames;
    Log activeChanges;
    void attached(engine::Engine& e) override { eng = &e; }
    void fixedStep(float dt) override { log().push_back(dt == 0.02f ? "sys.fixedStep" : "sys.fixedStep(bad dt)"); }
    void afterUpdate(float, float) override { log().push_back("sys.afterUpdate"); }
    void tweenStep(float, float) override { log().push_back("sys.tweenStep"); }
    void lateUpdate(float, float) override { log().push_back("sys.lateUpdate"); }
    void render() override { log().push_back("sys.render"); }
    void onObjectDestroyed(engine::ObjectId id) override {
        // Looking the id up during the notice is the point: "<unresolved>" would appear if the
        // object were dropped before systems were told.
        engine::GameObject* o = eng->object(id);
        destroyedNames.push_back(o ? o->name() : "<unresolved>");
    }
    void onObjectActiveChanged(engine::ObjectId id, bool active) override {
        engine::GameObject* o = eng->object(id);
        activeChanges.push_back((o ? o->name() : "?") + (active ? " on" : " off"));
    }
};

class FrameSystemTest : public EngineTest {};

TEST_F(FrameSystemTest, SlotsFollowTheFrameOrder) {
    SlotRecorder& sys = eng->addSystem(std::make_unique<SlotRecorder>());
    EXPECT_EQ(eng->findSystem<SlotRecorder>(), &sys);
    Recorder& c = recorder("C");
    // This first step gets start() out of the way, so the log compared below holds only what a
    // running frame produces.
    eng->step();  // start
    // The lambda captures nothing because the closure is a temporary that is gone after this
    // statement, while the coroutine it made lives on.
    c.startRoutine([]() -> engine::Routine {
        co_await engine::NextFrame{};
        log().push_back("routine.nextFrame");
    }());
    c.startRoutine([]() -> engine::Routine {
        co_await engine::NextPhysicsStep{};
        log().push_back("routine.physicsStep");
    }());
    // The first wait moves the routine into the next frame; the second then resumes it after that
    // frame's render, still within the same step.
    c.startRoutine([]() -> engine::Routine {
        co_await engine::NextFrame{};
        co_await engine::EndOfFrame{};
        log().push_back("routine.endOfFrame");
    }());
    c.after(0.0f, [] { log().push_back("delayedCall"); });
    // destroy() called from update is deferred: lateUpdate still runs in this frame, and onDisable
    // and onDestroy come last, after the end-of-frame routines.
    c.onUpdate = [](Recorder& self) { self.engine().destroy(self.gameObject()); };
    log().clear();
    eng->step();  // frame 2: 0.033 s accumulated, one physics step
    const Log expected = {"C.fixedUpdate", "sys.fixedStep", "routine.physicsStep",
                          "C.update", "routine.nextFrame", "delayedCall",
                          "sys.afterUpdate", "sys.tweenStep", "C.lateUpdate", "sys.lateUpdate", "sys.render",
                          "routine.endOfFrame", "C.onDisable", "C.onDestroy"};
    EXPECT_EQ(log(), expected);
    EXPECT_EQ(sys.destroyedNames, (std::vector<std::string>{"C"}));
}

TEST_F(FrameSystemTest, ActiveChangeNoticesCoverTheSubtree) {
    SlotRecorder& sys = eng->addSystem(std::make_unique<SlotRecorder>());
    engine::GameObject& root = eng->createObject("root");
    engine::GameObject& kid = eng->createObject("kid", &root);
    engine::GameObject& off = eng->createObject("off", &root);
    off.setActive(false);
    // Drops the notice caused by switching "off" itself, so only the changes made through root are
    // compared.
    sys.activeChanges.clear();
    root.setActive(false);
    EXPECT_EQ(sys.activeChanges, (Log{"root off", "kid off"}));  // "off" was already inactive
    sys.activeChanges.clear();
    // "off" was switched off on its own account, so it stays inactive when root returns and sends
    // no notice.
    root.setActive(true);
    EXPECT_EQ(sys.activeChanges, (Log{"root on", "kid on"}));
    (void)kid;
}

}  // namespace
