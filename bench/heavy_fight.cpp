// The heaviest fight the game should carry: world 1 with 1,000 units
// walking and attacking, 20 enemy bases spawning, the hero and the payload
// firing and 500 shots in flight (bench/support/heavy_fight.h builds it from the game's
// scene, templates and components). Each iteration is one simulated frame;
// reported: the median frame, allocations per frame once the pools are warm
// (counted by the replaced operator new) and what the fight held. One core:
//   taskset -c 2 build/release/bench/bench_heavy_fight
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include "bench/support/allocation_counter.h"
#include "bench/support/heavy_fight.h"

namespace {

// Past the items' 20 s lifetime, so every pool has its size
// (PS_HEAVY_FIGHT_WARM_FRAMES overrides it, for profiling).
int warmFrames() {
    const char* v = std::getenv("PS_HEAVY_FIGHT_WARM_FRAMES");
    return v ? std::atoi(v) : 60 * 40;
}

// This thread's processor time: unlike the wall clock it leaves out the
// time the frame waited for the core on a shared machine.
double threadCpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void BM_HeavyFight(benchmark::State& state) {
    const auto saves = std::filesystem::temp_directory_path() / "bench-heavy-fight-saves";
    bench_support::HeavyFight fight(bench_support::HeavyFightSize{}, saves);
    for (int i = 0, n = warmFrames(); i < n; ++i) fight.step();
    std::vector<double> frameMs, cpuMs;
    frameMs.reserve(100000);
    cpuMs.reserve(100000);
    std::size_t allocations = 0;
    // Frames in which some pool made a new copy (the crowd's peaks still
    // grow the pools now and then) and the allocations of the other frames.
    std::size_t growthFrames = 0, allocationsWithoutGrowth = 0;
    std::size_t objects = fight.engine().liveObjectCount();
    double units = 0.0, shots = 0.0;
    const std::int64_t killsBefore = fight.kills();
    const std::int32_t heroShotsBefore = fight.heroShots();
    const std::int32_t payloadShotsBefore = fight.payloadShots();
    // PS_TRACE_ALLOCATIONS=N: the stacks of the first N allocations of the
    // measured frames go to stderr (see allocation_counter.h).
    if (const char* n = std::getenv("PS_TRACE_ALLOCATIONS")) bench_support::traceAllocations(std::strtoul(n, nullptr, 10));
    for (auto _ : state) {
        const std::size_t a0 = bench_support::allocations();
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = threadCpuMs();
        fight.step();
        const double c1 = threadCpuMs();
        const auto t1 = std::chrono::steady_clock::now();
        cpuMs.push_back(c1 - c0);
        const std::size_t allocated = bench_support::allocations() - a0;
        allocations += allocated;
        const std::size_t objectsNow = fight.engine().liveObjectCount();
        if (objectsNow > objects) ++growthFrames;
        else allocationsWithoutGrowth += allocated;
        objects = objectsNow;
        frameMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        units += fight.units();
        shots += fight.shotsInFlight();
    }
    bench_support::printTracedAllocations();
    const auto n = static_cast<double>(state.iterations());
    std::sort(frameMs.begin(), frameMs.end());
    std::sort(cpuMs.begin(), cpuMs.end());
    state.counters["medianMs"] = frameMs[frameMs.size() / 2];
    state.counters["medianCpuMs"] = cpuMs[cpuMs.size() / 2];
    state.counters["p95Ms"] = frameMs[frameMs.size() * 95 / 100];
    state.counters["allocsPerFrame"] = static_cast<double>(allocations) / n;
    state.counters["poolGrowthFrames"] = static_cast<double>(growthFrames);
    state.counters["allocsPerFrameNoGrowth"] =
        growthFrames < state.iterations() ? static_cast<double>(allocationsWithoutGrowth) / (n - static_cast<double>(growthFrames)) : 0.0;
    state.counters["units"] = units / n;
    state.counters["shots"] = shots / n;
    state.counters["bases"] = fight.bases();
    state.counters["killsPerS"] = static_cast<double>(fight.kills() - killsBefore) / (n / 60.0);
    state.counters["heroShotsPerS"] = static_cast<double>(fight.heroShots() - heroShotsBefore) / (n / 60.0);
    state.counters["payloadShotsPerS"] = static_cast<double>(fight.payloadShots() - payloadShotsBefore) / (n / 60.0);
}
BENCHMARK(BM_HeavyFight)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
