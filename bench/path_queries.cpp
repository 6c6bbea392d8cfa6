// Path queries as the game makes them: every walking unit asks for a point
// and a rotation at its distance each frame; an edit makes each follower
// search for its closest distance once.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/path.h"
#include "engine/random.h"

namespace {

// A winding track of about 600 units through 40 authored points.
engine::Path makeTrack() {
    std::vector<glm::vec3> points;
    engine::Random random{1};
    for (int i = 0; i < 40; ++i) points.push_back({i * 15.0f, 0.0f, random.range(-20.0f, 20.0f)});
    return engine::Path{points};
}

void BM_PathPointAndRotation(benchmark::State& state) {
    const engine::Path track = makeTrack();
    float d = 0;
    for (auto _ : state) {
        d += 1.37f;
        benchmark::DoNotOptimize(track.pointAtDistance(d, engine::EndOfPathInstruction::Loop));
        benchmark::DoNotOptimize(track.rotationAtDistance(d, engine::EndOfPathInstruction::Loop));
    }
    state.counters["vertices"] = static_cast<double>(track.vertices().size());
}
BENCHMARK(BM_PathPointAndRotation);

void BM_PathClosestDistance(benchmark::State& state) {
    const engine::Path track = makeTrack();
    engine::Random random{2};
    for (auto _ : state) {
        const glm::vec3 p{random.range(0.0f, 600.0f), 0.0f, random.range(-25.0f, 25.0f)};
        benchmark::DoNotOptimize(track.closestDistanceAlongPath(p));
    }
}
BENCHMARK(BM_PathClosestDistance);

void BM_PathRebuild(benchmark::State& state) {
    engine::Path track = makeTrack();
    const auto anchors = track.anchors();
    for (auto _ : state) track.setAnchors(anchors);
}
BENCHMARK(BM_PathRebuild);

void BM_RandomFloatRange(benchmark::State& state) {
    engine::Random random{3};
    for (auto _ : state) benchmark::DoNotOptimize(random.range(-5.0f, 5.0f));
}
BENCHMARK(BM_RandomFloatRange);

}  // namespace
