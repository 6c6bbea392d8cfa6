// The lifecycle contract of engine/lifecycle.h, observed through the log.
#include <gtest/gtest.h>

#include "engine/tween/tween_system.h"
#include "test_support.h"

using namespace enginetest;
using engine::GameObject;
using Log = std::vector<std::string>;

namespace {

// Adds nothing to EngineTest beyond a suite name of its own. TEST_F builds a new fixture object
// for each test, so an engine replaced or reset in one test does not carry over into another.
class LifecycleTest : public EngineTest {};

// A singleton in the usual scene-script style. The instance handle is static, so it outlives the
// engine of the test that set it, and a test using this type has to reset it before creating the
// first Manager.
struct Manager : engine::ComponentOf<Manager> {
    static inline engine::Handle<Manager> instance;
    bool enabledOnce = false;
    void awake() override {
        // A live handle means an earlier Manager holds the place, so the newcomer destroys its own
        // object from inside awake. The return matters: falling through would point instance at
        // the component that has just been destroyed.
        if (instance) {
            engine().destroyImmediate(gameObject());
            return;
        }
        instance = this;
    }
    // Stays false when the object died inside awake, which is how the test sees that enabling was
    // skipped.
    void onEnable() override { enabledOnce = true; }
};


TEST_F(LifecycleTest, SceneLoadAndFirstFramesFollowTheContractOrder) {
    eng->scenes().sceneLoaded.add([](int index) { log().push_back("sceneLoaded " + std::to_string(index)); });
    // B is a child of A and is created before Off and C, so creation order and depth-first
    // hierarchy order agree here, and the expected log fits both.
    eng->scenes().registerScene(3, "world", [](engine::Engine& e) {
        GameObject& a = e.createObject("A");
        a.addComponent<Recorder>("A1");
        a.addComponent<Recorder>("A2");
        e.createObject("B", &a).addComponent<Recorder>("B");
        GameObject& off = e.createObject("Off");
        off.addComponent<Recorder>("Off");
        // Switched off while the scene is still being built, before awake has been delivered, so
        // the load passes this object over entirely. The disabled component on C differs: it still
        // gets awake, but no onEnable, start or frame calls.
        off.setActive(false);
        e.createObject("C").addComponent<Recorder>("C").setEnabled(false);
    });
    eng->scenes().loadScene(3);
    // 1/60 s frames: the first physics step falls in frame 2 (accumulated 0.033 s).
    eng->runFrames(2);
    // The whole log is compared, so missing entries are checked too: C appears once, for awake,
    // and Off does not appear at all. In the second frame fixedUpdate comes ahead of update, and
    // no start is repeated.
    const Log expected = {
        "A1.awake", "A2.awake", "B.awake", "C.awake",  // creation for the whole scene first
        "A1.onEnable", "A2.onEnable", "B.onEnable",     // then enable (C disabled, Off inactive)
        "sceneLoaded 3",
        "A1.start", "A2.start", "B.start",
        "A1.update", "A2.update", "B.update",
        "A1.lateUpdate", "A2.lateUpdate", "B.lateUpdate",
        "A1.fixedUpdate", "A2.fixedUpdate", "B.fixedUpdate",
        "A1.update", "A2.update", "B.update",
        "A1.lateUpdate", "A2.lateUpdate", "B.lateUpdate",
    };
    EXPECT_EQ(log(), expected);

    // Later activation and enabling: awake (first time) then onEnable, start
    // on the next frame; re-activation never starts again.
    log().clear();
    // The roots are A, Off and C, because B sits under A. That makes Off index 1.
    GameObject* off = eng->rootObjects()[1];
    ASSERT_EQ(off->name(), "Off");
    off->setActive(true);
    // No step has run since setActive, so both calls happened inside it. Start is the one that
    // waits for a frame.
    EXPECT_EQ(log(), (Log{"Off.awake", "Off.onEnable"}));
    off->setActive(false);
    off->setActive(true);
    EXPECT_EQ(log(), (Log{"Off.awake", "Off.onEnable", "Off.onDisable", "Off.onEnable"}));
    log().clear();
    eng->step();
    // Counts one entry instead of comparing the log, since the recorders on A and B also write
    // their frame calls during this step.
    EXPECT_EQ(std::count(log().begin(), log().end(), "Off.start"), 1);
    off->setActive(false);
    off->setActive(true);
    // Cleared after the toggle so that the count below covers the next frame alone. A start queued
    // again by the re-activation would show up there.
    log().clear();
    eng->step();
    EXPECT_EQ(std::count(log().begin(), log().end(), "Off.start"), 0);
}

TEST_F(LifecycleTest, ObjectActivatedInsideAnotherAwakeGetsItsCallsInsideThatCall) {
    eng->scenes().registerScene(1, "s", [](engine::Engine& e) {
        GameObject& hidden = e.createObject("Hidden");
        hidden.addComponent<Recorder>("H");
        hidden.setActive(false);
        Recorder& m = e.createObject("Manager").addComponent<Recorder>("M");
        engine::ObjectHandle target(hidden);
        // The hook is set after addComponent, which works because awake is held back until the
        // scene has been built. Outside a build, adding a component to an active object runs awake
        // at once, and the hook would come too late. The handle is captured by value because the
        // builder has returned by the time the hook runs.
        m.onAwake = [target](Recorder& self) {
            target->setActive(true);
            self.note("awake-end");
        };
        e.createObject("Later").addComponent<Recorder>("L");
    });
    eng->scenes().loadScene(1);
    // H's two calls sit between M.awake and M.awake-end, so setActive delivered them before
    // returning. M and L still wait for onEnable until the awake pass is over, while H, activated
    // by hand, is enabled ahead of both.
    EXPECT_EQ(log(), (Log{"M.awake", "H.awake", "H.onEnable", "M.awake-end", "L.awake", "M.onEnable", "L.onEnable"}));
}

TEST_F(LifecycleTest, CallsIntoAComponentBeforeItsAwakeAreSafe) {
    struct Building : engine::ComponentOf<Building> {
        int savedLevel = 1;  // usable before awake
        bool awoke = false;
        void setSaved(int level) { savedLevel = level; }
        void awake() override { awoke = true; }
    };
    // World is created before Turret, so this awake runs first and reaches a Building that is
    // constructed but has not had its own awake.
    struct Controller : engine::ComponentOf<Controller> {
        engine::Handle<Building> building;
        void awake() override { building->setSaved(7); }  // peer not awoken yet
    };
    eng->scenes().registerScene(2, "s", [](engine::Engine& e) {
        Controller& c = e.createObject("World").addComponent<Controller>();
        c.building = &e.createObject("Turret").addComponent<Building>();
    });
    eng->scenes().loadScene(2);
    Building* b = eng->findFirstActive<Building>();
    ASSERT_NE(b, nullptr);
    // The initial 1 is set at construction and Building::awake leaves the field alone, so the 7
    // written earlier survives. An awake that assigned a default here would wipe out such early
    // calls.
    EXPECT_EQ(b->savedLevel, 7);
    EXPECT_TRUE(b->awoke);
}

TEST_F(LifecycleTest, DestroyDuringUpdateStaysReadableUntilTheEndOfTheFrame) {
    Recorder& killer = recorder("K");
    Recorder& victim = recorder("V");
    GameObject& child = eng->createObject("VChild", &victim.gameObject());
    child.addComponent<Recorder>("VC");
    engine::ObjectHandle victimHandle(victim.gameObject());
    engine::Handle<Recorder> victimComp(victim);
    std::string seenLate;
    // Samples the target's name late in the frame, after the update in which destroy was
    // requested. It writes no log entries, so it does not appear in the expected order below.
    struct EndProbe : engine::ComponentOf<EndProbe> {
        engine::ObjectHandle target;
        std::string* seen = nullptr;
        void lateUpdate() override { *seen = target ? target->name() : "gone"; }
    };
    EndProbe& probe = eng->createObject("Probe").addComponent<EndProbe>();
    probe.target = victimHandle;
    probe.seen = &seenLate;
    eng->step();  // everyone started
    // K updates before V, so the request is made while V and VC still have their update and
    // lateUpdate ahead of them in the same frame. The expected log shows that both still get them.
    killer.onUpdate = [victimHandle](Recorder&) {
        if (GameObject* v = victimHandle.get()) v->engine().destroy(*v);
    };
    log().clear();
    eng->step();
    EXPECT_EQ(seenLate, "V");  // still readable in lateUpdate
    // Frame 2 holds a physics step (0.033 s accumulated).
    const Log expected = {"K.fixedUpdate", "V.fixedUpdate", "VC.fixedUpdate", "K.update", "V.update", "VC.update", "K.lateUpdate", "V.lateUpdate", "VC.lateUpdate",
                          "V.onDisable", "VC.onDisable", "V.onDestroy", "VC.onDestroy"};
    EXPECT_EQ(log(), expected);
    // Once the frame is over, object and component handles both read empty. On the next step the
    // probe therefore takes its other branch and overwrites "V" with "gone".
    EXPECT_FALSE(victimHandle);
    EXPECT_EQ(victimComp.get(), nullptr);
    EXPECT_TRUE(victimComp == nullptr);
    killer.onUpdate = nullptr;
    eng->step();
    EXPECT_EQ(seenLate, "gone");
}

TEST_F(LifecycleTest, DelayedAndComponentDestruction) {
    Recorder& shot = recorder("Shot");
    shot.logFrames = false;
    engine::ObjectHandle h(shot.gameObject());
    eng->destroy(shot.gameObject(), 0.1f);  // scaled seconds; 1/60 s frames
    shot.gameObject().setActive(false);     // deactivation does not cancel it
    eng->runFrames(5);
    // Five frames add up to about 0.083 s, short of the 0.1 s delay; the sixth reaches 0.1 s and
    // the object goes.
    EXPECT_TRUE(h);
    eng->runFrames(1);
    EXPECT_FALSE(h);

    GameObject& o = eng->createObject("o");
    Recorder& keep = o.addComponent<Recorder>("Keep");
    Recorder& drop = o.addComponent<Recorder>("Drop");
    keep.logFrames = drop.logFrames = false;
    eng->step();
    log().clear();
    eng->destroy(drop);
    EXPECT_EQ(o.getComponent<Recorder>(), &keep);
    EXPECT_EQ(o.components().size(), 2u);  // still there until the end of the frame
    // The component is removed during this step, with onDisable ahead of onDestroy. Keep logs
    // nothing because its frame logging is off and its object stays active.
    eng->step();
    EXPECT_EQ(log(), (Log{"Drop.onDisable", "Drop.onDestroy"}));
    EXPECT_EQ(o.components().size(), 1u);
    std::vector<Recorder*> all;
    o.getComponents(all);
    EXPECT_EQ(all, (std::vector<Recorder*>{&keep}));
}

TEST_F(LifecycleTest, HandlesReadEmptyAfterDestructionEvenWhenTheSlotIsReused) {
    GameObject& a = eng->createObject("a");
    Recorder& ra = a.addComponent<Recorder>("a");
    engine::ObjectHandle ha(a);
    engine::Handle<Recorder> hra(ra);
    eng->destroyImmediate(a);
    EXPECT_FALSE(ha);
    EXPECT_EQ(hra.get(), nullptr);
    GameObject& b = eng->createObject("b");  // takes a's slot
    Recorder& rb = b.addComponent<Recorder>("b");
    // Confirms that the slot really was reused. Without this the two checks after it could pass
    // merely because the old index was vacant, and would say nothing about telling a's handle from
    // b's.
    EXPECT_EQ(b.id().index, ha.id().index);
    EXPECT_FALSE(ha);
    EXPECT_EQ(hra.get(), nullptr);
    engine::ObjectHandle hb(b);
    engine::Handle<Recorder> hrb(rb);
    EXPECT_TRUE(hb);
    EXPECT_EQ(hrb.get(), &rb);

    // A new Engine: old handles never resolve into it.
    eng.reset();
    // Read here with no Engine alive, and again below with a new one that already holds an object.
    // A handle must read empty in both situations, so it cannot rely on the Engine it came from
    // still existing.
    EXPECT_FALSE(hb);
    eng = std::make_unique<engine::Engine>();
    eng->createObject("c").addComponent<Recorder>("c");
    EXPECT_FALSE(hb);
    EXPECT_EQ(hrb.get(), nullptr);
}

// A destroy hook that destroys its own object, or an ancestor, at once used
// to free the component's slot twice: the next two components shared an id.
TEST_F(LifecycleTest, DestroyHookDestroyingItsOwnTreeAtOnceFreesEachSlotOnce) {
    struct Case {
        const char* what;
        bool destroyWholeObject;  // else only the component is destroyed at once
        bool hookTakesRoot;       // else the hook's own object
    };
    for (const Case c : {Case{"component, hook takes its object", false, false},
                         Case{"component, hook takes the root", false, true},
                         Case{"object, hook takes the root", true, true}}) {
        SCOPED_TRACE(c.what);
        GameObject& root = eng->createObject("root");
        GameObject& child = eng->createObject("child", &root);
        Recorder& dying = child.addComponent<Recorder>("dying");
        Recorder& sibling = child.addComponent<Recorder>("sibling");
        // Runs inside the outer destroyImmediate, so destruction re-enters a tree that is already
        // partly torn down. Capturing root and child by reference works because the hook fires
        // within the same loop iteration.
        dying.onDestroyDo = [&, c](Recorder&) { eng->destroyImmediate(c.hookTakesRoot ? root : child); };
        engine::Handle<Recorder> hDying(dying), hSibling(sibling);
        if (c.destroyWholeObject) eng->destroyImmediate(child);
        else eng->destroyImmediate(dying);
        EXPECT_EQ(hDying.get(), nullptr);
        // The sibling was not the target in the first two cases, but the hook takes child or root,
        // and either one contains it.
        EXPECT_EQ(hSibling.get(), nullptr);

        GameObject& fresh = eng->createObject("fresh");
        // Two components are needed to expose a doubled free slot: a slot released twice would be
        // handed out twice, giving both the same id, and a lookup by that id could return just one
        // of them.
        Recorder& first = fresh.addComponent<Recorder>("first");
        Recorder& second = fresh.addComponent<Recorder>("second");
        EXPECT_NE(first.id(), second.id());
        EXPECT_EQ(eng->component(first.id()), &first);
        EXPECT_EQ(eng->component(second.id()), &second);
        EXPECT_EQ(hDying.get(), nullptr);
        // A step runs here so that any end-of-frame cleanup still pending from the nested
        // destruction gets its chance to disturb the ids or revive the old handle.
        eng->step();
        EXPECT_EQ(hDying.get(), nullptr);
        eng->destroyImmediate(fresh);
        eng->step();
    }
}

// What a hook of a dying tree adds to it dies with it: a component added
// gets no id, a child created under it is born destroyed, and nothing can
// be moved under it.
TEST_F(LifecycleTest, WhatAHookAddsToADyingTreeDiesWithIt) {
    GameObject& root = eng->createObject("root");
    GameObject& outsider = eng->createObject("outsider");
    Recorder& r = root.addComponent<Recorder>("root");
    engine::Handle<Recorder> added;
    engine::ObjectHandle born;
    r.onDestroyDo = [&](Recorder&) {
        // addComponent still returns a usable reference on a dying object, so a hook need not test
        // for failure. It is the handle made from it that reads empty.
        added = &root.addComponent<Recorder>("late");
        GameObject& child = eng->createObject("late child", &root);
        child.addComponent<Recorder>("late child");
        born = child;
        // The move is refused without an error and outsider keeps its null parent. Had it been
        // accepted, outsider would have ended up inside the tree being destroyed.
        outsider.setParent(&root);
    };
    eng->destroyImmediate(root);
    EXPECT_FALSE(added);
    EXPECT_FALSE(born);
    EXPECT_EQ(outsider.parent(), nullptr);
    eng->step();
    // The one survivor is outsider. Root and the child created by the hook are both gone.
    EXPECT_EQ(eng->liveObjectCount(), 1u);
    EXPECT_EQ(std::count(log().begin(), log().end(), "late.awake"), 0);
    EXPECT_EQ(std::count(log().begin(), log().end(), "late child.awake"), 0);
}

// Slot and generation alone match across Engines (both start at the first
// slot); the Engine's serial on the handle is what keeps them apart.
TEST_F(LifecycleTest, TweenAndDelayedCallHandlesOfAnEarlierEngineTouchNothingInTheNext) {
    float oldValue = 0.0f, newValue = 0.0f;
    // Builds a one-second tween of v towards 1. Getter and setter hold v by reference, so the
    // float has to outlive the tween, which is why both values are declared ahead of it.
    auto tweenOf = [](float& v) {
        return engine::tweens().to<float>([&v] { return v; }, [&v](const float& x) { v = x; }, 1.0f, 1.0f).handle();
    };
    const engine::TweenHandle oldTween = tweenOf(oldValue);
    const engine::DelayedCallHandle oldCall = eng->delayedCalls().after(0.5f, [] {});
    eng.reset();

    eng = std::make_unique<engine::Engine>();
    int fired = 0;
    const engine::TweenHandle newTween = tweenOf(newValue);
    const engine::DelayedCallHandle newCall = eng->delayedCalls().after(0.5f, [&fired] { ++fired; });
    // These four assertions establish the collision the test depends on: old and new handles agree
    // in index and generation. If they differed, the stale handles would be rejected for that
    // reason and the serial would go untested.
    ASSERT_EQ(newTween.index, oldTween.index);
    ASSERT_EQ(newTween.generation, oldTween.generation);
    ASSERT_EQ(newCall.index, oldCall.index);
    ASSERT_EQ(newCall.generation, oldCall.generation);

    engine::TweenManager& tweens = engine::tweens();
    EXPECT_FALSE(tweens.isActive(oldTween));
    EXPECT_TRUE(tweens.isDone(oldTween));
    EXPECT_EQ(tweens.kill(oldTween, true), 0);
    // Must do nothing through the old handle. If it reached the new tween, a five-second delay
    // would outlast the 60 frames below and newValue would still be 0.
    tweens.at(oldTween).setDelay(5.0f);
    EXPECT_FALSE(eng->delayedCalls().isPending(oldCall));
    eng->delayedCalls().cancel(oldCall);

    EXPECT_TRUE(tweens.isActive(newTween));
    EXPECT_TRUE(eng->delayedCalls().isPending(newCall));
    // Sixty frames of 1/60 s make one second: the full length of the tween, and twice the wait of
    // the delayed call, which must still fire just once.
    eng->runFrames(60);
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(newValue, 1.0f);  // neither completed early nor delayed
    EXPECT_FLOAT_EQ(oldValue, 0.0f);
}

TEST_F(LifecycleTest, FirstFrameOrderIsAuthoredUnlessDataGivesAnOrder) {
    // B1 and B2 are authored among components without an order. The value -10 moves both ahead of
    // Area and Hud, and within each pair the scene order holds.
    eng->scenes().registerScene(4, "s", [](engine::Engine& e) {
        e.createObject("AreaController").addComponent<Recorder>("Area");
        e.createObject("Building1").addComponent<Recorder>("B1").setStartOrder(-10);
        e.createObject("Hud").addComponent<Recorder>("Hud");
        e.createObject("Building2").addComponent<Recorder>("B2").setStartOrder(-10);
    });
    eng->scenes().loadScene(4);
    log().clear();
    eng->step();
    Log starts;
    for (const auto& l : log()) {
        if (l.ends_with(".start")) starts.push_back(l);
    }
    EXPECT_EQ(starts, (Log{"B1.start", "B2.start", "Area.start", "Hud.start"}));
}

TEST_F(LifecycleTest, ObjectsCreatedDuringAFrameJoinAtItsEnd) {
    Recorder& spawner = recorder("S");
    spawner.logFrames = false;
    // Gets the spawner's own start out of the way, so that the logs compared below hold nothing
    // but N's calls.
    eng->step();
    bool spawned = false;
    spawner.onUpdate = [&spawned](Recorder& self) {
        // The hook runs again on the following frame, and the flag stops it from creating a second
        // object that would add entries to that log.
        if (spawned) return;
        spawned = true;
        self.engine().createObject("New").addComponent<Recorder>("N");
    };
    log().clear();
    eng->step();
    EXPECT_EQ(log(), (Log{"N.awake", "N.onEnable"}));  // no update in its creation frame
    log().clear();
    eng->step();
    EXPECT_EQ(log(), (Log{"N.start", "N.fixedUpdate", "N.update", "N.lateUpdate"}));
}

TEST_F(LifecycleTest, SecondSingletonDestroysItselfImmediatelyInsideAwake) {
    Manager::instance.reset();
    Manager& first = eng->createObject("M1").addComponent<Manager>();
    GameObject& second = eng->createObject("M2");
    engine::ObjectHandle h(second);
    // Awake runs inside addComponent, so the object is already destroyed when the reference comes
    // back. The handle checked next proves it, and dup is read before any step has run.
    Manager& dup = second.addComponent<Manager>();
    EXPECT_FALSE(h);
    EXPECT_FALSE(dup.enabledOnce);
    EXPECT_EQ(Manager::instance.get(), &first);
    eng->runFrames(2);
    // Two frames later just M1 remains, so the nested destruction neither left the duplicate
    // behind nor took the first Manager with it.
    EXPECT_EQ(eng->liveObjectCount(), 1u);
    Manager::instance.reset();
}

TEST_F(LifecycleTest, SceneChangeDestroysOldBeforeBuildingNewAndKeepsPersistentObjects) {
    eng->scenes().sceneLoaded.add([](int index) { log().push_back("loaded " + std::to_string(index)); });
    eng->scenes().registerScene(2, "menu", [](engine::Engine& e) {
        e.createObject("Menu").addComponent<Recorder>("Menu");
        GameObject& gm = e.createObject("GameManager");
        gm.addComponent<Recorder>("GM");
        e.createObject("GMChild", &gm).addComponent<Recorder>("GMChild");
        // Marking the parent is enough: GMChild is not marked itself, yet it is still attached
        // after the change.
        e.markPersistent(gm);
    });
    eng->scenes().registerScene(3, "world", [](engine::Engine& e) {
        e.createObject("World").addComponent<Recorder>("World");
    });
    eng->scenes().loadScene(2);
    eng->step();
    log().clear();
    Recorder* menu = eng->findFirstActive<Recorder>();
    ASSERT_EQ(menu->label, "Menu");
    menu->logFrames = false;
    // The request comes from the update of an object that belongs to the scene being left. The log
    // shows the whole change finishing within that one step.
    menu->onUpdate = [](Recorder& self) { self.engine().scenes().loadScene(3); };
    for (auto* r : {eng->rootObjects()[1]->getComponent<Recorder>(),
                    eng->rootObjects()[1]->child(0)->getComponent<Recorder>()}) r->logFrames = false;
    eng->step();
    // GM and GMChild are absent, so surviving the change does not disable, enable or wake them
    // again. World has no start yet; that waits for the next frame.
    EXPECT_EQ(log(), (Log{"Menu.onDisable", "Menu.onDestroy", "World.awake", "World.onEnable", "loaded 3"}));
    EXPECT_EQ(eng->scenes().activeSceneIndex(), 3);
    auto roots = eng->rootObjects();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->name(), "GameManager");
    EXPECT_EQ(roots[0]->childCount(), 1u);
    EXPECT_EQ(roots[1]->name(), "World");
}

// Every object of the old scene gets its destroy call on a scene change,
// except components that never woke; what the hooks create goes too.
TEST_F(LifecycleTest, SceneUnloadDestroysEveryObjectOfTheSceneAndWhatItsHooksCreate) {
    eng->scenes().registerScene(1, "old", [](engine::Engine& e) {
        e.createObject("Active").addComponent<Recorder>("Active");
        GameObject& wasOn = e.createObject("WasOn");
        wasOn.addComponent<Recorder>("WasOn");
        GameObject& neverOn = e.createObject("NeverOn");
        neverOn.addComponent<Recorder>("NeverOn");
        // Switched off during the build, so neither this component nor the one on its child gets
        // awake, and neither is owed an onDestroy.
        neverOn.setActive(false);
        e.createObject("UnderNeverOn", &neverOn).addComponent<Recorder>("UnderNeverOn");
        e.createObject("Disabled").addComponent<Recorder>("Disabled").setEnabled(false);
        Recorder& leaver = e.createObject("Leaver").addComponent<Recorder>("Leaver");
        // Creates an object while the old scene is being torn down. Debris.onDestroy comes last in
        // the expected list, so the unload also clears what appears during it, before New is left
        // as the single root.
        leaver.onDestroyDo = [](Recorder& self) {
            self.engine().createObject("Debris").addComponent<Recorder>("Debris");
        };
        GameObject& queued = e.createObject("Queued");
        queued.addComponent<Recorder>("Queued");
        // No step runs between the two loads, so this queued request is still open when the unload
        // begins. Queued must be destroyed exactly once, not by both routes.
        e.destroy(queued);
    });
    eng->scenes().registerScene(2, "new", [](engine::Engine& e) { e.createObject("New"); });
    eng->scenes().loadScene(1);
    eng->rootObjects()[1]->setActive(false);  // WasOn: awake ran, then switched off
    log().clear();
    eng->scenes().loadScene(2);

    Log destroyed;
    for (const auto& l : log())
        if (l.ends_with(".onDestroy")) destroyed.push_back(l);
    EXPECT_EQ(destroyed, (Log{"Active.onDestroy", "WasOn.onDestroy", "Disabled.onDestroy", "Leaver.onDestroy",
                              "Queued.onDestroy", "Debris.onDestroy"}));
    auto roots = eng->rootObjects();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->name(), "New");
}

TEST_F(LifecycleTest, LoadRequestedWhileASceneIsBeingBuiltWaitsForItToComplete) {
    std::vector<int> loaded;
    eng->scenes().sceneLoaded.add([&loaded](int i) { loaded.push_back(i); });
    eng->scenes().registerScene(0, "bootstrap", [](engine::Engine& e) {
        Recorder& r = e.createObject("Boot").addComponent<Recorder>("Boot");
        // Asks for scene 1 in the middle of scene 0's awake pass. Boot still receives onEnable and
        // index 0 is still announced before the change. Both loads finish inside the outer
        // loadScene(0), since the test takes no step.
        r.onAwake = [](Recorder& self) { self.engine().scenes().loadScene(1); };
    });
    eng->scenes().registerScene(1, "loading", [](engine::Engine& e) { e.createObject("Loading").addComponent<Recorder>("Loading"); });
    eng->scenes().loadScene(0);
    EXPECT_EQ(loaded, (std::vector<int>{0, 1}));
    EXPECT_EQ(log(), (Log{"Boot.awake", "Boot.onEnable", "Boot.onDisable", "Boot.onDestroy", "Loading.awake",
                          "Loading.onEnable"}));
    EXPECT_EQ(eng->scenes().activeSceneIndex(), 1);
}

TEST_F(LifecycleTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    eng->scenes().registerScene(0, "boot", [](engine::Engine& e) { e.createObject("Boot"); });
    eng->scenes().registerScene(1, "loading", [](engine::Engine& e) { e.createObject("Loading"); });
    eng->scenes().loadScene(0);
    engine::SceneLoad load = eng->scenes().loadSceneAsync(1, false);
    std::vector<float> progress;
    // Progress rises by 0.45 per step: 0.45, then 0.9, where it stays for the remaining steps
    // because activation was passed as false.
    for (int i = 0; i < 4; ++i) {
        eng->step();
        progress.push_back(load.progress());
    }
    EXPECT_FLOAT_EQ(progress[0], 0.45f);
    EXPECT_FLOAT_EQ(progress[1], 0.9f);
    EXPECT_FLOAT_EQ(progress[3], 0.9f);
    EXPECT_FALSE(load.isDone());
    EXPECT_EQ(eng->scenes().activeSceneIndex(), 0);
    load.setAllowSceneActivation(true);
    eng->step();
    EXPECT_TRUE(load.isDone());
    EXPECT_FLOAT_EQ(load.progress(), 1.0f);
    EXPECT_EQ(eng->scenes().activeSceneIndex(), 1);
    ASSERT_EQ(eng->rootObjects().size(), 1u);
    EXPECT_EQ(eng->rootObjects()[0]->name(), "Loading");
}

TEST_F(LifecycleTest, RoutinesStopOnDeactivationNotOnDisable) {
    Recorder& r = recorder("R");
    r.logFrames = false;
    int ticks = 0;
    // The counter is passed as a parameter, not captured. Parameters are copied into the coroutine
    // frame, whereas captures live in the lambda object, which a suspended routine could outlive.
    auto loop = [](int* t) -> engine::Routine {
        while (true) {
            ++*t;
            co_await engine::NextFrame{};
        }
    };
    engine::RoutineHandle h = r.startRoutine(loop(&ticks));
    EXPECT_EQ(ticks, 1);  // ran synchronously to its first wait
    r.setEnabled(false);
    eng->runFrames(2);
    // One tick came from the start and one from each of the two frames, so disabling the component
    // did not pause the routine.
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(h);
    r.gameObject().setActive(false);
    // The handle is already empty without a step, so deactivation stops the routine inside
    // setActive. Activating the object again does not resume it, and ticks stays at 3.
    EXPECT_FALSE(h);
    r.gameObject().setActive(true);
    eng->runFrames(2);
    EXPECT_EQ(ticks, 3);
    // Starting on an inactive object runs nothing.
    r.gameObject().setActive(false);
    // The returned handle is empty and ticks is unchanged, so the body does not run even as far as
    // its first wait, unlike a start on an active object.
    EXPECT_FALSE(r.startRoutine(loop(&ticks)));
    EXPECT_EQ(ticks, 3);
}

}  // namespace
