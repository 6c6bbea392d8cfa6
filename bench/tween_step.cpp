// Steps 5000 live tweens per frame: a mix of float, vec3 and colour tweens,
// endless yoyo loops (so none completes) and a few hundred pulse sequences,
// the way a busy scene looks. Reports the time per frame and the heap
// allocations per frame, which must stay at zero.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/allocation_counter.h"
#include "engine/tween/tween_manager.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::TweenManager;

struct Scene {
    std::vector<float> floats;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec4> colours;
};

void populate(TweenManager& tweens, Scene& scene, int count) {
    const int sequences = count / 20;         // each holds 2 tweens: 3 nodes
    const int singles = count - sequences * 3;
    scene.floats.assign(static_cast<std::size_t>(count), 0.0f);
    scene.positions.assign(static_cast<std::size_t>(count), glm::vec3(0.0f));
    scene.colours.assign(static_cast<std::size_t>(count), glm::vec4(1.0f));
    const Ease eases[] = {Ease::OutQuad, Ease::InOutSine, Ease::OutQuint, Ease::OutBack, Ease::OutBounce};
    for (int i = 0; i < singles; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const float duration = 0.5f + static_cast<float>(i % 7) * 0.25f;
        engine::TweenRef ref = [&]() {
            switch (i % 3) {
                case 0:
                    return tweens.to<float>([&s = scene.floats[k]] { return s; },
                                            [&s = scene.floats[k]](const float& v) { s = v; }, 1.0f, duration);
                case 1:
                    return tweens.to<glm::vec3>([&s = scene.positions[k]] { return s; },
                                                [&s = scene.positions[k]](const glm::vec3& v) { s = v; },
                                                glm::vec3(1.0f, 2.0f, 3.0f), duration);
                default:
                    return tweens.to<glm::vec4>([&s = scene.colours[k]] { return s; },
                                                [&s = scene.colours[k]](const glm::vec4& v) { s = v; },
                                                glm::vec4(0.0f), duration);
            }
        }();
        ref.setEase(eases[i % 5]).setLoops(engine::kEndlessLoops, LoopType::Yoyo).setUnscaled(i % 4 == 0);
        ref.setTarget(engine::ObjectId{static_cast<std::uint32_t>(i / 2 + 1), 1});  // two tweens per object
    }
    for (int i = 0; i < sequences; ++i) {
        const auto k = static_cast<std::size_t>(singles + i);
        float& s = scene.floats[k];
        auto get = [&s] { return s; };
        auto set = [&s](const float& v) { s = v; };
        tweens.sequence()
            .append(tweens.to<float>(get, set, 0.8f, 0.15f).setEase(Ease::InOutSine))
            .appendInterval(0.1f)
            .append(tweens.to<float>(get, set, 1.0f, 0.15f).setEase(Ease::InOutSine))
            .appendInterval(0.1f)
            .setLoops(engine::kEndlessLoops);
    }
}

void BM_TweenStep(benchmark::State& state) {
    TweenManager tweens;
    Scene scene;
    populate(tweens, scene, static_cast<int>(state.range(0)));
    for (int i = 0; i < 10; ++i) tweens.step(1.0f / 60.0f, 1.0f / 60.0f);  // settle lazy bookkeeping
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = static_cast<long long>(bench_support::allocations());
        tweens.step(1.0f / 60.0f, 1.0f / 60.0f);
        allocations += static_cast<long long>(bench_support::allocations()) - before;
        benchmark::ClobberMemory();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["top_level"] = tweens.activeCount();  // 250 of them are sequences of 2 tweens each
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                    benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenStep)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Churn: every frame 50 short tweens finish and 50 new ones are created, as
// with a burst of flying reward icons. Creation may allocate; this shows what
// a frame costs when it does.
void BM_TweenChurn(benchmark::State& state) {
    TweenManager tweens;
    Scene scene;
    populate(tweens, scene, 5000);
    std::vector<float> icons(50, 0.0f);
    for (auto _ : state) {
        for (float& icon : icons) {
            tweens.to<float>([&icon] { return icon; }, [&icon](const float& v) { icon = v; }, 1.0f, 0.0f);
        }
        tweens.step(1.0f / 60.0f, 1.0f / 60.0f);
    }
}
BENCHMARK(BM_TweenChurn)->Unit(benchmark::kMicrosecond);

// The engine reports every destroyed object; with 5000 tweens alive (on some
// 2000 objects), a wave of 100 dying enemies that had no tweens stays cheap.
void BM_TweenObjectDestroyed(benchmark::State& state) {
    TweenManager tweens;
    Scene scene;
    populate(tweens, scene, 5000);
    for (auto _ : state) {
        for (std::uint32_t i = 0; i < 100; ++i) tweens.onObjectDestroyed(engine::ObjectId{100000 + i, 1});
    }
}
BENCHMARK(BM_TweenObjectDestroyed)->Unit(benchmark::kMicrosecond);

}  // namespace
