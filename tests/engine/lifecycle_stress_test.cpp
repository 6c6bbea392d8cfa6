// Random lifecycle traffic: objects and components are created, copied,
// switched on and off, moved, reparented and destroyed (deferred, delayed and
// at once), routines, delayed calls and tweens started and stopped, scenes
// swapped, all from inside every hook, routine step, delayed call, tween
// callback and trigger, frame after frame. After every frame each live
// object and component must own its id alone and every id of something
// destroyed must read empty; the sanitizer build turns any touch of freed
// memory into a failure.
//
// A failure names its seed. PS_STRESS_SEED=N runs that seed alone;
// PS_STRESS_SEEDS=N runs N seeds (a longer search than the default).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/static_reset.h"
#include "engine/tween/tween_system.h"

using namespace engine;

namespace {

constexpr int kDefaultSeeds = 200;
constexpr int kFramesPerSeed = 40;
// Checked before an action creates anything, so it is a soft limit: copying a whole tree just
// below it can go past it.
constexpr int kMaxLiveObjects = 48;
// One budget for everything that happens in a frame, however deeply nested, so hooks that trigger
// more hooks run out of actions and the frame ends.
constexpr int kActionsPerFrame = 60;
// Limits how far actions nest, since creating or destroying something inside act() runs hooks that
// call act() again.
constexpr int kMaxDepth = 3;
// Below this many live objects, act() leans towards creating, so that destruction does not empty
// the world.
constexpr std::size_t kFewObjects = 16;
constexpr int kDriverActions = 6;

class Chaos;

// Everything one seed needs: its generator, the things it may pick from, and the ids that must no
// longer resolve. The hooks reach it through gRun. Lists hold handles and ids instead of pointers,
// because any entry may be destroyed before it is picked.
struct Run {
    explicit Run(unsigned seed) : rng(seed) {}
    // The random choices all come from this generator, directly or through a seed drawn from it,
    // so adding or reordering a draw changes the traffic that every seed produces.
    std::mt19937 rng;
    Engine* eng = nullptr;
    ObjectHandle prefab;
    std::vector<ObjectHandle> objects;
    std::vector<Handle<Chaos>> chaos;
    std::vector<ComponentId> destroyedComponents;
    std::vector<ObjectId> destroyedObjects;
    std::vector<RoutineHandle> routines;
    std::vector<TweenHandle> tweens;
    std::vector<DelayedCallHandle> calls;
    int depth = 0;
    int actionsLeft = 0;
    bool quiet = false;  // the Engine is going: hooks only record

    // Returns 0 to n - 1. n must be at least 1, so callers picking from a list check that it is
    // not empty first.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool chance(int percent) { return below(100) < percent; }
    float between(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
};

// Set only while runSeed has a run in progress. Hooks and the scene builder receive no Run, so
// they read this and do nothing when it is null.
Run* gRun = nullptr;

void act(Chaos* self);

// The component that makes the trouble: creation, enabling and destruction hooks act each time,
// while the per-frame and contact hooks act only by chance, so they don't use up the frame's
// budget.
class Chaos : public ComponentOf<Chaos> {
public:
    float value = 0.0f;
    void awake() override { act(this); }
    void onEnable() override { act(this); }
    void start() override { act(this); }
    void fixedUpdate() override { maybe(10); }
    void update() override { maybe(25); }
    void lateUpdate() override { maybe(10); }
    void onDisable() override { act(this); }
    void onDestroy() override {
        // Recorded before act() and regardless of quiet, so the id is noted even when act()
        // returns at once.
        if (gRun) gRun->destroyedComponents.push_back(id());
        act(this);
    }
    void onTriggerEnter(Collider&) override { maybe(50); }
    void onTriggerExit(Collider&) override { maybe(50); }
    void onCollisionEnter(Collider&) override { maybe(50); }

private:
    // quiet is tested before the roll, so the teardown draws nothing from the generator.
    void maybe(int percent) {
        if (gRun && !gRun->quiet && gRun->chance(percent)) act(this);
    }
};

// Marks destroyed objects for the checks (a second component type, so that
// objects carry more than one kind).
class Mark : public ComponentOf<Mark> {
public:
    // Only objects that carry a Mark are checked this way; others that are destroyed leave no
    // entry in destroyedObjects.
    void onDestroy() override {
        if (gRun) gRun->destroyedObjects.push_back(gameObject().id());
    }
};

// Picks at random and tries up to six times, since a handle may be empty or name a template. It
// can return null even when live objects exist, so every caller has to test the result.
GameObject* anyObject(Run& run) {
    for (int tries = 0; tries < 6 && !run.objects.empty(); ++tries) {
        GameObject* o = run.objects[static_cast<std::size_t>(run.below(static_cast<int>(run.objects.size())))].get();
        if (o && !o->isTemplate()) return o;
    }
    return nullptr;
}

Chaos* anyChaos(Run& run) {
    for (int tries = 0; tries < 6 && !run.chaos.empty(); ++tries) {
        if (Chaos* c = run.chaos[static_cast<std::size_t>(run.below(static_cast<int>(run.chaos.size())))].get())
            return c;
    }
    return nullptr;
}

std::size_t liveObjects(Run& run) { return run.eng->liveObjectCount(); }

// Keeps traffic coming when the random objects have all gone: acts a few
// times every frame from a persistent object nothing else picks.
class Driver : public ComponentOf<Driver> {
public:
    void update() override {
        // A null self means there is no acting component, so the cases that would target the actor
        // fall back to a random pick.
        for (int i = 0; i < kDriverActions; ++i) act(nullptr);
    }
};

// Positions within 3 units of the origin and radii of 0.3 to 1.5 make overlaps frequent, which
// keeps the trigger and collision hooks busy.
void furnish(Run& run, GameObject& o) {
    o.transform().setLocalPosition({run.between(-3, 3), 0.0f, run.between(-3, 3)});
    // Listed before its first Chaos is added, because that component's awake already acts and may
    // then pick this object.
    run.objects.emplace_back(o);
    run.chaos.emplace_back(&o.addComponent<Chaos>());
    if (run.chance(50)) o.addComponent<SphereCollider>(run.between(0.3f, 1.5f)).setTrigger(run.chance(80));
    if (run.chance(40)) o.addComponent<Mark>();
    if (run.chance(20)) run.chaos.emplace_back(&o.addComponent<Chaos>());
}

// Copies made by instantiate were not built by furnish, so their objects and Chaos components are
// listed here, walking down the whole tree. Children are looked up by id, and one that no longer
// resolves is skipped.
void remember(Run& run, GameObject& root) {
    run.objects.emplace_back(root);
    for (const auto& c : root.components())
        if (auto* chaos = dynamic_cast<Chaos*>(c.get())) run.chaos.emplace_back(chaos);
    for (ObjectId id : root.childIds())
        if (GameObject* child = run.eng->object(id)) remember(run, *child);
}

// The owner is passed as a handle because it may be destroyed during any of the waits.
Routine wander(Handle<Chaos> owner, int seed) {
    // A generator of its own keeps the sequence of waits fixed by the seed, whatever else draws
    // from the run's generator between the steps.
    std::mt19937 local(static_cast<unsigned>(seed));
    for (int i = 0; i < 6; ++i) {
        switch (local() % 5) {
            case 0: co_await NextFrame{}; break;
            case 1: co_await EndOfFrame{}; break;
            case 2: co_await NextPhysicsStep{}; break;
            case 3: co_await WaitSeconds{0.05f}; break;
            // The counter lives inside the predicate and makes it true on the third call.
            default: co_await WaitUntil{[frames = 0]() mutable { return ++frames > 2; }}; break;
        }
        // Resolved again after each wait; act() may destroy the component, so self is not used
        // after that call.
        Chaos* self = owner.get();
        if (!self) co_return;
        act(self);
    }
}

// Performs one random action on the run, and is re-entered when that action runs hooks, callbacks
// or routine steps. self may be null. It returns at once without a run, during teardown, at the
// depth limit or when the budget is spent.
void act(Chaos* self) {
    Run* runPtr = gRun;
    if (!runPtr || runPtr->quiet || runPtr->depth >= kMaxDepth || runPtr->actionsLeft <= 0) return;
    Run& run = *runPtr;
    --run.actionsLeft;
    ++run.depth;
    Engine& eng = *run.eng;
    // Taken before anything happens; the cases below resolve it when they need the actor and do
    // not use the raw pointer again.
    const Handle<Chaos> me(self);
    const std::size_t live = liveObjects(run);
    const bool crowded = live >= kMaxLiveObjects;
    // Draws 0 to 18, and 18 falls to the default case. Below kFewObjects, 60 percent of the draws
    // are replaced by 0 or 1, the two cases that create objects.
    int kind = run.below(19);
    if (live < kFewObjects && run.chance(60)) kind = run.below(2);  // keep the world busy
    switch (kind) {
        case 0: {  // create, under something or at the root
            if (crowded) break;
            GameObject* parent = run.chance(50) ? anyObject(run) : nullptr;
            furnish(run, eng.createObject("made", parent));
            break;
        }
        case 1: {  // instantiate the prefab or a live tree
            if (crowded) break;
            // The source may be a live tree, and the parent picked below may lie inside that same
            // tree, so copying into the source is exercised too.
            const GameObject* source = run.chance(60) ? run.prefab.get() : anyObject(run);
            if (!source) break;
            GameObject* parent = run.chance(30) ? anyObject(run) : nullptr;
            remember(run, eng.instantiate(*source, parent));
            break;
        }
        case 2:
            if (GameObject* o = anyObject(run)) o->setActive(run.chance(50));
            break;
        case 3:
            if (Chaos* c = anyChaos(run)) c->setEnabled(run.chance(50));
            break;
        case 4:
            if (GameObject* o = anyObject(run)) eng.destroy(*o);
            break;
        case 5:
            if (GameObject* o = anyObject(run)) eng.destroy(*o, run.between(0.0f, 0.2f));
            break;
        case 6: {  // at once: often the acting component's own object or an ancestor
            GameObject* o = nullptr;
            if (Chaos* s = me.get(); s && run.chance(60))
                o = run.chance(50) ? &s->gameObject() : s->gameObject().root();
            else
                o = anyObject(run);
            // anyObject() already leaves templates out; this test covers the actor's own object
            // and its root.
            if (o && !o->isTemplate()) eng.destroyImmediate(*o);
            break;
        }
        case 7: {
            Chaos* c = me.get() && run.chance(50) ? me.get() : anyChaos(run);
            if (c) eng.destroyImmediate(*c);
            break;
        }
        case 8:
            if (Chaos* c = anyChaos(run)) eng.destroy(*c);
            break;
        case 9:
            // The routine runs on a randomly chosen component, which need not be the one acting,
            // and is given a handle to that same component.
            if (Chaos* c = anyChaos(run)) run.routines.push_back(c->startRoutine(wander(Handle<Chaos>(c), run.below(1000))));
            break;
        case 10:
            if (!run.routines.empty()) {
                // The routine and the component are picked independently, so a component is often
                // asked to stop a routine that belongs to another one or has already finished.
                const RoutineHandle h = run.routines[static_cast<std::size_t>(run.below(static_cast<int>(run.routines.size())))];
                if (Chaos* c = anyChaos(run)) run.chance(50) ? c->stopRoutine(h) : c->stopAllRoutines();
            }
            break;
        case 11:
            if (Chaos* c = anyChaos(run)) {
                Handle<Chaos> h(c);
                // Captures the handle and not the pointer, since the component may be gone by the
                // time the call fires.
                auto call = [h] {
                    if (Chaos* x = h.get()) act(x);
                };
                run.calls.push_back(run.chance(50) ? c->invoke("call", run.between(0.0f, 0.1f), call)
                                                   : c->invokeRepeating("tick", 0.0f, run.between(0.02f, 0.1f), call));
            }
            break;
        case 12:
            if (Chaos* c = anyChaos(run)) {
                // Cancels either by the name that case 11 gives its repeating calls, or by a
                // handle that may be out of date or belong to another component.
                if (run.chance(50)) c->cancelInvoke("tick");
                else if (!run.calls.empty()) c->cancelInvoke(run.calls[static_cast<std::size_t>(run.below(static_cast<int>(run.calls.size())))]);
            }
            break;
        case 13:
            if (Chaos* c = anyChaos(run)) {
                Handle<Chaos> h(c);
                // Getter, setter and completion callback each resolve the handle for themselves,
                // because the component may be destroyed between any two of them. Durations start
                // at 0, so tweens without any length occur as well.
                TweenHandle t = TweenSystem::of(eng)
                                    .to<float>([h] { return h ? h->value : 0.0f; },
                                               [h](const float& v) {
                                                   if (Chaos* x = h.get()) x->value = v;
                                               },
                                               1.0f, run.between(0.0f, 0.1f))
                                    .setTarget(c->gameObject().id())
                                    .onComplete([h] {
                                        if (Chaos* x = h.get()) act(x);
                                    });
                run.tweens.push_back(t);
            }
            break;
        case 14:
            if (!run.tweens.empty())
                TweenSystem::of(eng).kill(run.tweens[static_cast<std::size_t>(run.below(static_cast<int>(run.tweens.size())))],
                                          run.chance(50));
            break;
        case 15:
            if (GameObject* o = anyObject(run)) o->transform().setPosition({run.between(-3, 3), 0.0f, run.between(-3, 3)});
            break;
        case 16: {  // reparent (never under itself), or detach
            GameObject* o = anyObject(run);
            GameObject* p = run.chance(70) ? anyObject(run) : nullptr;
            // Attaching an object to itself or to one of its own descendants would close a loop in
            // the tree, and walks such as remember() would not end.
            if (o && (!p || (p != o && !p->isChildOf(*o)))) o->setParent(p, run.chance(50));
            break;
        }
        case 17:
            // Only 15 percent of these draws swap the scene, so objects have time to age between
            // swaps.
            if (run.chance(15)) eng.scenes().loadScene(run.below(2));
            else if (GameObject* o = anyObject(run); o && run.chance(20)) eng.markPersistent(*o);
            break;
        default:
            if (GameObject* o = anyObject(run); o && !crowded) run.chaos.emplace_back(&o->addComponent<Chaos>());
            break;
    }
    // Every case leaves the switch by break and none returns, so this always pairs with the
    // increment. actionsLeft is not given back.
    --run.depth;
}

// What must hold between frames.
void checkIds(Run& run, unsigned seed) {
    // Walks the live tree from its roots with an explicit stack, then goes through the recorded
    // ids and handles. A failed ASSERT only leaves this function, so runSeed has to check for it.
    Engine& eng = *run.eng;
    std::set<ComponentId> seen;
    std::set<ObjectId> seenObjects;
    std::vector<GameObject*> stack = eng.rootObjects();
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        ASSERT_EQ(eng.object(o->id()), o) << "seed " << seed << ": an object's id names another";
        ASSERT_TRUE(seenObjects.insert(o->id()).second) << "seed " << seed << ": two objects share an id";
        for (const auto& c : o->components()) {
            // A component already marked destroyed may still be in its object's list, and its id
            // is not expected to resolve.
            if (c->isDestroyed()) continue;
            ASSERT_EQ(eng.component(c->id()), c.get()) << "seed " << seed << ": a component's id names another";
            ASSERT_TRUE(seen.insert(c->id()).second) << "seed " << seed << ": two components share an id";
        }
        for (ObjectId id : o->childIds()) {
            GameObject* child = eng.object(id);
            ASSERT_NE(child, nullptr) << "seed " << seed << ": a live object lists a dead child";
            stack.push_back(child);
        }
    }
    // Requires that an id is not handed out again after its component is destroyed, as long as the
    // entry stays in the list.
    for (ComponentId id : run.destroyedComponents)
        ASSERT_EQ(eng.component(id), nullptr) << "seed " << seed << ": a destroyed component still resolves";
    for (ObjectId id : run.destroyedObjects)
        ASSERT_EQ(eng.object(id), nullptr) << "seed " << seed << ": a destroyed object still resolves";
    for (const Handle<Chaos>& h : run.chaos) {
        if (Chaos* c = h.get()) {
            ASSERT_FALSE(c->isDestroyed()) << "seed " << seed << ": a handle reads a destroyed component";
            ASSERT_EQ(eng.component(c->id()), c) << "seed " << seed;
        }
    }
}

// Runs after checkIds, so every entry has been checked at least once before it can be dropped.
void prune(Run& run) {
    std::erase_if(run.objects, [](const ObjectHandle& h) { return !h; });
    std::erase_if(run.chaos, [](const Handle<Chaos>& h) { return !h; });
    std::erase_if(run.routines, [](const RoutineHandle& h) { return !h.running(); });
    // Tween and call handles are trimmed by age and not by state, which keeps some stale ones to
    // kill or cancel later. At 65 entries the oldest 32 go and 33 stay.
    if (run.tweens.size() > 64) run.tweens.erase(run.tweens.begin(), run.tweens.begin() + 32);
    if (run.calls.size() > 64) run.calls.erase(run.calls.begin(), run.calls.begin() + 32);
    // Caps the cost of checking each frame: above 4096 ids the older 2048 are no longer checked.
    if (run.destroyedComponents.size() > 4096) run.destroyedComponents.erase(run.destroyedComponents.begin(), run.destroyedComponents.begin() + 2048);
    if (run.destroyedObjects.size() > 4096) run.destroyedObjects.erase(run.destroyedObjects.begin(), run.destroyedObjects.begin() + 2048);
}

// Serves both registered scenes, so a swap replaces the objects with new ones of the same kind.
// The engine passes only itself, so the run comes from gRun.
void buildScene(Engine& eng) {
    if (!gRun) return;
    for (int i = 0; i < 3; ++i) furnish(*gRun, eng.createObject("scene object"));
}

// The seed in progress, for a crash report (a sanitizer abort or an assert).
volatile std::sig_atomic_t gCurrentSeed = -1;

// Prints the seed when the process is about to die, because the usual test report would then not
// appear.
extern "C" void reportSeedAndDie(int signal) {
    char line[96];
    const int seed = static_cast<int>(gCurrentSeed);
    // snprintf is not async-signal-safe in general; on this path the process
    // is dying anyway and the line is worth the risk.
    const int n = std::snprintf(line, sizeof line, "\nlifecycle stress: failing seed %d (PS_STRESS_SEED=%d)\n", seed, seed);
    // write() sends the line straight to the descriptor, without any stdio buffer that might not
    // be flushed.
    if (n > 0) [[maybe_unused]] auto written = ::write(STDERR_FILENO, line, static_cast<std::size_t>(n));
    // Restoring the default action before raising again ends the process with the original signal,
    // and the handler does not run twice.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Plays one seed from a clean static state to a full teardown. The Run is declared outside the
// inner block so that it outlives the Engine, whose hooks still write to it while the Engine is
// destroyed.
void runSeed(unsigned seed) {
    gCurrentSeed = static_cast<std::sig_atomic_t>(seed);
    resetStatics();
    Run run(seed);
    gRun = &run;
    {
        auto eng = std::make_unique<Engine>();
        run.eng = eng.get();
        eng->addSystem(std::make_unique<PhysicsSystem>());
        eng->scenes().registerScene(0, "first", buildScene);
        eng->scenes().registerScene(1, "second", buildScene);
        // The budget is filled before the first scene is requested, so hooks of objects created
        // before the first step can already act.
        run.actionsLeft = kActionsPerFrame;
        eng->scenes().loadScene(0);
        // Until run.prefab is set further down, it is empty and case 1 of act() skips its copy.
        GameObject& prefab = eng->createTemplate("prefab");
        prefab.addComponent<Chaos>();
        prefab.addComponent<SphereCollider>(0.8f).setTrigger(true);
        GameObject& child = eng->createObject("prefab child", &prefab);
        child.addComponent<Chaos>();
        child.addComponent<Mark>();
        run.prefab = prefab;
        GameObject& driver = eng->createObject("driver");
        driver.addComponent<Driver>();
        // Persistent, so that scene swaps do not take away the one object that guarantees activity
        // in every frame.
        eng->markPersistent(driver);
        for (int frame = 0; frame < kFramesPerSeed; ++frame) {
            run.actionsLeft = kActionsPerFrame;
            eng->step();
            checkIds(run, seed);
            // After a fatal failure the state can't be relied on, so the remaining frames are
            // skipped, but the teardown still runs.
            if (::testing::Test::HasFatalFailure()) break;
            prune(run);
        }
        // Set before the closing brace destroys the Engine: hooks called from there record their
        // ids but create or destroy nothing more. gRun is cleared only afterwards, because those
        // hooks still read it.
        run.quiet = true;
    }
    gRun = nullptr;
    resetStatics();
}

// Accepts only a whole non-negative number. Unset, empty, "-3" and "12x" all give the fallback,
// while "0" is a valid 0.
int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    return end && *end == '\0' && n >= 0 ? static_cast<int>(n) : fallback;
}

TEST(LifecycleStress, RandomTrafficKeepsIdsUniqueAndDestroyedThingsUnreachable) {
    std::signal(SIGABRT, reportSeedAndDie);
    std::signal(SIGSEGV, reportSeedAndDie);
    // A result of -1 means that no single seed was asked for. Seed 0 can be requested this way,
    // although the default search starts at 1.
    const int only = envInt("PS_STRESS_SEED", -1);
    const int first = only >= 0 ? only : 1;
    const int count = only >= 0 ? 1 : envInt("PS_STRESS_SEEDS", kDefaultSeeds);
    for (int s = first; s < first + count; ++s) {
        SCOPED_TRACE("seed " + std::to_string(s) + " (rerun alone with PS_STRESS_SEED=" + std::to_string(s) + ")");
        runSeed(static_cast<unsigned>(s));
        // Stops at the first failing seed, so the report names a single seed to run again.
        if (::testing::Test::HasFailure()) break;
    }
    // The handlers would otherwise stay installed and report a stale seed for a crash in a later
    // test.
    std::signal(SIGABRT, SIG_DFL);
    std::signal(SIGSEGV, SIG_DFL);
}

}  // namespace
