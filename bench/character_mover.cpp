// 300 kinematic characters walking among 2000 static colliders (walls,
// crates, rocks, pillars, and trigger pads that must not stop them): one
// physics step's worth of moves, plus the world step that reports their
// trigger contacts. Reports the time per step, the walls met and the heap
// allocations per step once everything has settled (expected: 0).
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/allocation_counter.h"
#include "bench/support/ground_scatter.h"
#include "engine/physics/character_motion.h"

namespace {

using namespace engine;

struct Walker {
    CharacterMotion motion;
    ColliderId collider;  // its own trigger capsule, as a hero's interaction trigger
    ObjectId self;
    glm::vec3 feet{0.0f};
    glm::vec3 heading{1.0f, 0.0f, 0.0f};
};

struct Level {
    PhysicsWorld world;
    std::vector<Walker> walkers;
    CharacterShape shape;
    std::size_t wallsMet = 0;
    static constexpr float kHalf = 150.0f;

    Level() {
        bench_support::GroundScatter scatter(7, kHalf);
        auto unit = [&] { return scatter.unit(); };
        for (int i = 0; i < 2000; ++i) {
            ColliderDesc d;
            d.pose = scatter.standing();
            const float kind = unit();
            if (kind < 0.45f) {
                d.shape = LocalShape::box({0, 1, 0}, {0.5f + 6 * unit(), 2 + 2 * unit(), 0.5f + 2 * unit()});
            } else if (kind < 0.65f) {
                d.shape = LocalShape::sphere({0, 0.5f, 0}, 0.3f + 1.5f * unit());
            } else if (kind < 0.8f) {
                d.shape = LocalShape::capsule({0, 1.5f, 0}, 0.3f + unit(), 3.0f);
            } else if (kind < 0.85f) {
                d.shape = LocalShape::box({0, 0.1f, 0}, {3, 0.2f, 3});  // ledges to step on
            } else {
                d.shape = LocalShape::box({0, 0.1f, 0}, {3, 0.2f, 3});  // pads
                d.isTrigger = true;
            }
            world.createCollider(scatter.nextObject(), d);
        }
        shape.radius = 0.4f;
        shape.height = 1.8f;
        walkers.resize(300);
        for (Walker& w : walkers) {
            w.self = scatter.nextObject();
            w.feet = scatter.spot();
            const float a = scatter.angle();
            w.heading = {std::cos(a), 0.0f, std::sin(a)};
            ColliderDesc d;
            d.shape = LocalShape::capsule({0, 0.9f, 0}, 0.4f, 1.8f);
            d.isTrigger = true;
            d.pose.position = w.feet;
            w.collider = world.createCollider(w.self, d);
        }
    }

    // One physics step: every walker moves at 5 units a second, turning now
    // and then and turning back at the level's edge; then the world steps.
    void step() {
        constexpr float kSpeed = 5.0f, kDt = 0.02f;
        for (Walker& w : walkers) {
            const CharacterMoveResult r = w.motion.move(world, w.feet, w.heading * (kSpeed * kDt), shape, w.self);
            w.feet = r.position;
            if (r.hitWall) ++wallsMet;
            if (r.hitWall || std::abs(w.feet.x) > kHalf || std::abs(w.feet.z) > kHalf) {
                // Turn away from what stopped it (or back into the level).
                const glm::vec3 toCentre = glm::normalize(-w.feet * glm::vec3(1, 0, 1) + glm::vec3(1e-3f, 0, 0));
                const glm::vec3 away = r.hitWall ? r.wallNormal : toCentre;
                w.heading = glm::normalize(away + glm::vec3(away.z, 0, -away.x) * 0.5f);
            }
            Pose p;
            p.position = w.feet;
            world.setPose(w.collider, p);
        }
        world.step(kDt);
    }
};

void CharacterMovers300Among2000Colliders(benchmark::State& state) {
    Level level;
    for (int i = 0; i < 500; ++i) level.step();  // settle: buffers reach their working size
    level.wallsMet = 0;
    std::size_t steps = 0;
    const std::size_t allocationsBefore = bench_support::allocations();
    for (auto _ : state) {
        level.step();
        ++steps;
    }
    const std::size_t allocations = bench_support::allocations() - allocationsBefore;
    state.counters["walls_met_per_step"] = static_cast<double>(level.wallsMet) / static_cast<double>(steps);
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
}
BENCHMARK(CharacterMovers300Among2000Colliders)->Unit(benchmark::kMicrosecond);

// The moves alone, without the world step, for the mover's own share.
void CharacterMoveOne(benchmark::State& state) {
    Level level;
    for (int i = 0; i < 200; ++i) level.step();
    std::size_t k = 0;
    for (auto _ : state) {
        Walker& w = level.walkers[k++ % level.walkers.size()];
        const CharacterMoveResult r = w.motion.move(level.world, w.feet, w.heading * 0.1f, level.shape, w.self);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(CharacterMoveOne)->Unit(benchmark::kNanosecond);

}  // namespace
