// Cost of the engine's frame loop: per-frame calls over many components,
// routine resumption and event dispatch in steady state; steady frames with
// animation events and repeating delayed calls (heap allocations per frame,
// expected 0); world pose reads at depths 1, 4 and 12, fresh and cached, and
// a physics step over colliders at those depths.
#include <array>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/support/allocation_counter.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_system.h"
#include "engine/engine.h"
#include "engine/event.h"
#include "engine/hash.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"

namespace {

struct Spinner : engine::ComponentOf<Spinner> {
    float angle = 0.0f;
    void update() override { angle += engine().time().deltaTime(); }
    void fixedUpdate() override { angle *= 0.999f; }
};

void BM_FrameWithComponents(benchmark::State& state) {
    engine::Engine e;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::GameObject& parent = e.createObject("p");
        parent.addComponent<Spinner>();
        e.createObject("c", &parent).addComponent<Spinner>();
    }
    e.runFrames(2);
    for (auto _ : state) e.step();
    state.SetItemsProcessed(state.iterations() * count * 2);
}
BENCHMARK(BM_FrameWithComponents)->Arg(100)->Arg(1000)->Arg(10000);

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    engine::Engine e;
    Spinner& owner = e.createObject("owner").addComponent<Spinner>();
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        owner.startRoutine([](Spinner* s) -> engine::Routine {
            engine::WaitSeconds pause{0.05f};
            while (true) {
                s->angle += 1.0f;
                co_await pause;
                co_await engine::NextFrame{};
            }
        }(&owner));
    }
    e.runFrames(2);
    for (auto _ : state) e.step();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(100)->Arg(1000);

// Pooled objects are switched off and on all the time (projectiles, items).
void BM_ToggleActive(benchmark::State& state) {
    engine::Engine e;
    engine::GameObject& o = e.createObject("projectile");
    o.addComponent<Spinner>();
    e.createObject("trail", &o).addComponent<Spinner>();
    e.step();
    for (auto _ : state) {
        o.setActive(false);
        o.setActive(true);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_ToggleActive);

engine::Event<int> benchEvent;

void BM_EventRaise(benchmark::State& state) {
    int sum = 0;
    for (int i = 0; i < 10; ++i) benchEvent.add([&sum](int v) { sum += v; });
    for (auto _ : state) {
        benchEvent.raise(1);
        benchmark::DoNotOptimize(sum);
    }
    benchEvent.clear();
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_EventRaise);

void BM_HeadlessSixHundredEmptyFrames(benchmark::State& state) {
    for (auto _ : state) {
        engine::Engine e;
        e.scenes().registerScene(0, "boot", [](engine::Engine& en) { en.createObject("root").addComponent<Spinner>(); });
        e.scenes().loadScene(0);
        e.runFrames(600);
    }
}
BENCHMARK(BM_HeadlessSixHundredEmptyFrames)->Unit(benchmark::kMillisecond);

// Allocations per frame over the timed frames, as a benchmark counter.
class AllocationsPerFrame {
public:
    explicit AllocationsPerFrame(benchmark::State& state) : state_(state), before_(bench_support::allocations()) {}
    ~AllocationsPerFrame() {
        const auto frames = static_cast<double>(state_.iterations());
        state_.counters["allocs/frame"] = static_cast<double>(bench_support::allocations() - before_) / frames;
    }

private:
    benchmark::State& state_;
    std::size_t before_;
};

// Shoots every sixth frame, as the hero does: each shot enters the clip
// again, and its event fires once per entry.
struct Shooter : engine::ComponentOf<Shooter>, engine::AnimationEventReceiver {
    int shots = 0;
    int frame = 0;
    int phase = 0;
    engine::Animator* animator = nullptr;
    void update() override {
        if (++frame % 6 == phase) animator->play(engine::animatorHash("shoot"), 0, 0.0f);
    }
    void onAnimationEvent(const engine::AnimationEvent& e) override { shots += e.intParameter; }
};

// 300 units, a sixth of them shooting each frame: 50 animation events a frame.
void BM_FrameWithAnimationEvents(benchmark::State& state) {
    engine::Engine e;
    auto controller = std::make_shared<engine::AnimatorController>("unit");
    controller->addLayer("Base Layer");
    auto& shoot = controller->addState(0, "shoot", 0.1f, true);
    controller->addEvent(shoot, engine::AnimationEvent{0.05f, "FireAnimationTrigger", 1, 0.0f, {}});
    for (int i = 0; i < 300; ++i) {
        engine::GameObject& o = e.createObject("unit");
        Shooter& s = o.addComponent<Shooter>();
        s.animator = &o.addComponent<engine::Animator>(controller);
        s.phase = i % 6;
    }
    std::vector<Shooter*> shooters;
    e.findAllActive(shooters);
    e.runFrames(30);
    int before = 0;
    for (const Shooter* s : shooters) before += s->shots;
    {
        AllocationsPerFrame count(state);
        for (auto _ : state) e.step();
    }
    int after = 0;
    for (const Shooter* s : shooters) after += s->shots;
    state.counters["events/frame"] = static_cast<double>(after - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_FrameWithAnimationEvents);

// 1,000 repeating calls firing every frame, each holding a capture too large
// for std::function's own buffer (a copy of it would allocate every firing).
void BM_FrameWithRepeatingCalls(benchmark::State& state) {
    engine::Engine e;
    Spinner& owner = e.createObject("owner").addComponent<Spinner>();
    std::array<double, 8> payload{};
    for (int i = 0; i < 1000; ++i)
        owner.invokeRepeating("tick", 0.0f, 1.0f / 60.0f, [&owner, payload] { owner.angle += static_cast<float>(payload[0]); });
    e.runFrames(5);
    {
        AllocationsPerFrame count(state);
        for (auto _ : state) e.step();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWithRepeatingCalls);

// A chain of `depth` objects below a root; returns the deepest.
engine::GameObject& chain(engine::Engine& e, engine::GameObject& root, int depth) {
    engine::GameObject* o = &root;
    for (int d = 0; d < depth; ++d) {
        o = &e.createObject("link", o);
        o->transform().setLocalPosition({0.1f, 0.2f, 0.3f});
        o->transform().setLocalEulerAngles({0, 10, 0});
    }
    return *o;
}

// Position, rotation and scale of the deepest object: cached (nothing moved)
// or fresh (the root moved since the last read, as for a walking unit).
void BM_WorldPose(benchmark::State& state) {
    engine::Engine e;
    engine::GameObject& root = e.createObject("root");
    engine::GameObject& leaf = chain(e, root, static_cast<int>(state.range(0)));
    const bool rootMoves = state.range(1) != 0;
    float x = 0.0f;
    for (auto _ : state) {
        if (rootMoves) root.transform().setLocalPosition({x += 0.001f, 0.0f, 0.0f});
        const engine::Transform& t = leaf.transform();
        benchmark::DoNotOptimize(t.position());
        benchmark::DoNotOptimize(t.rotation());
        benchmark::DoNotOptimize(t.lossyScale());
    }
}
BENCHMARK(BM_WorldPose)->ArgNames({"depth", "rootMoves"})->ArgsProduct({{1, 4, 12}, {0, 1}});

// One frame with a physics step over 1,000 trigger colliders at the tips of
// chains of the given depth, a tenth of whose roots move each frame.
void BM_PhysicsFrameAtDepth(benchmark::State& state) {
    engine::Engine e(std::make_unique<engine::FixedFrameClock>(0.02));
    e.addSystem(std::make_unique<engine::PhysicsSystem>());
    std::vector<engine::GameObject*> roots;
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject& root = e.createObject("root");
        root.transform().setPosition({static_cast<float>(i % 40) * 3.0f, 0.0f, static_cast<float>(i / 40) * 3.0f});
        engine::GameObject& tip = chain(e, root, static_cast<int>(state.range(0)) - 1);
        tip.addComponent<engine::SphereCollider>(1.0f).setTrigger(true);
        roots.push_back(&root);
    }
    e.runFrames(3);
    int frame = 0;
    {
        AllocationsPerFrame count(state);
        for (auto _ : state) {
            const float offset = (frame++ % 2) ? 0.5f : -0.5f;
            for (std::size_t i = static_cast<std::size_t>(frame % 10); i < roots.size(); i += 10)
                roots[i]->transform().translate({offset, 0.0f, 0.0f});
            e.step();
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PhysicsFrameAtDepth)->ArgName("depth")->Arg(1)->Arg(4)->Arg(12);

}  // namespace
