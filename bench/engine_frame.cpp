// Cost of the engine's frame loop: per-frame calls over many components,
// routine resumption and event dispatch in steady state.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/event.h"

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

}  // namespace
