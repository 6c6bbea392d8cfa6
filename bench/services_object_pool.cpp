// Cost of reusing pooled copies in steady state: a take and a return per
// item (scene pool and run-long pool), and a frame in which a burst of
// timed returns is pending.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/engine.h"
#include "game/services/object_pool.h"
#include "game/services/object_pool_manager.h"

namespace {

// Times taking copies of a template from a pool and giving them back. Each benchmark makes its own
// engine, pool and template, so no copies carry over between runs. The first two return copies at
// once and never step the engine; the third returns them with a delay and times only the step that
// follows.
struct Payload : engine::ComponentOf<Payload> {
    int hits = 0;
};

void BM_ScenePoolTakeAndReturn(benchmark::State& state) {
    engine::Engine e;
    ObjectPool& pool = e.createObject("Pool").addComponent<ObjectPool>();
    engine::GameObject& tpl = e.createTemplate("Bullet");
    tpl.addComponent<Payload>();
    const auto burst = static_cast<std::size_t>(state.range(0));
    std::vector<engine::GameObject*> inUse;
    // Reserved up front so that growing this list does not count as pool cost; clear() keeps the
    // capacity.
    inUse.reserve(burst);
    for (auto _ : state) {
        for (std::size_t i = 0; i < burst; ++i) {
            engine::GameObject& o = pool.GetObject(tpl);
            o.setActive(true);
            inUse.push_back(&o);
        }
        // Returned only after the whole burst is taken, so the pool must supply that many copies
        // at once; returning each one straight away would let a single copy serve them all.
        for (engine::GameObject* o : inUse) pool.ReturnToPool(o);
        inUse.clear();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(burst));
}
BENCHMARK(BM_ScenePoolTakeAndReturn)->Arg(10)->Arg(200);

void BM_ManagerPoolTakeAndReturn(benchmark::State& state) {
    engine::Engine e;
    ObjectPoolManager& manager = e.createObject("Pools").addComponent<ObjectPoolManager>();
    engine::GameObject& tpl = e.createTemplate("SfxSource");
    // Matches the ten copies taken in each pass below.
    manager.SetMaxInitialSize(tpl, 10);
    std::vector<engine::GameObject*> inUse;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            engine::GameObject* o = manager.GetObject(tpl);
            o->setActive(true);
            inUse.push_back(o);
        }
        for (engine::GameObject* o : inUse) manager.ReturnToPool(o);
        inUse.clear();
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_ManagerPoolTakeAndReturn);

void BM_FrameWithTimedReturns(benchmark::State& state) {
    engine::Engine e;
    ObjectPool& pool = e.createObject("Pool").addComponent<ObjectPool>();
    engine::GameObject& tpl = e.createTemplate("Blast");
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Taking the copies and scheduling their returns is left out of the time.
        state.PauseTiming();
        for (int i = 0; i < count; ++i) {
            engine::GameObject& o = pool.GetObject(tpl);
            o.setActive(true);
            pool.ReturnToPool(&o, 0.01f);  // due in the next frame
        }
        state.ResumeTiming();
        e.step();
    }
    // One item is one timed return, so 200 are counted for each step.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithTimedReturns)->Arg(200);

}  // namespace
