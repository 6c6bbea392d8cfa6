// One physics step of a busy world: 2000 colliders, 300 of them moving each
// step (units walking in circles, some carrying trigger spheres), the rest
// scenery, pads and domes. Reports the step time and the heap allocations per
// step once the world has settled (expected: 0).
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/allocation_counter.h"
#include "bench/support/ground_scatter.h"
#include "engine/physics/physics_world.h"

namespace {

using namespace engine;

struct Mover {
    ColliderId collider;
    glm::vec3 centre;
    float radius, speed, phase;
};

struct BusyWorld {
    PhysicsWorld world;
    std::vector<Mover> movers;
    int stepIndex = 0;

    // scale multiplies the counts and the ground area alike (same density).
    explicit BusyWorld(int scale = 1) {
        bench_support::GroundScatter scatter(42, 150.0f * std::sqrt(static_cast<float>(scale)));
        auto unit = [&] { return scatter.unit(); };
        constexpr int kEnemy = 8, kPlayer = 9;
        world.setLayersMeet(kEnemy, kEnemy, false);  // units do not report each other

        for (int i = 0; i < 1700 * scale; ++i) {
            ColliderDesc d;
            d.pose = scatter.standing();
            const float kind = unit();
            if (kind < 0.5f) {
                d.shape = LocalShape::box({0, 1, 0}, {1 + 4 * unit(), 2 + 3 * unit(), 1 + 4 * unit()});
            } else if (kind < 0.8f) {
                d.shape = LocalShape::sphere({0, 0.5f, 0}, 0.3f + unit());
            } else if (kind < 0.98f) {
                d.shape = LocalShape::box({0, 0.1f, 0}, {3, 0.2f, 3});  // pads and pick-ups
                d.isTrigger = true;
            } else {
                d.shape = LocalShape::sphere({0, 0, 0}, 10 + 12 * unit());  // domes, toxic areas
                d.isTrigger = true;
            }
            world.createCollider(scatter.nextObject(), d);
        }
        for (int i = 0; i < 300 * scale; ++i) {
            Mover m;
            m.centre = scatter.spot();
            m.radius = 2 + 8 * unit();
            m.speed = 0.5f + unit();
            m.phase = scatter.angle();
            ColliderDesc d;
            const bool shooter = i < 20 * scale;  // the hero, support units, turrets' targets
            d.shape = shooter ? LocalShape::sphere({0, 1, 0}, 8.0f) : LocalShape::capsule({0, 1, 0}, 0.4f, 2.0f);
            d.isTrigger = shooter || i % 3 == 0;  // projectiles and hit volumes
            d.layer = shooter ? kPlayer : kEnemy;
            m.collider = world.createCollider(scatter.nextObject(), d);
            movers.push_back(m);
        }
    }

    void move() {
        const float t = static_cast<float>(stepIndex++) * 0.02f;
        for (const Mover& m : movers) {
            const float a = m.phase + t * m.speed;
            Pose p;
            p.position = m.centre + glm::vec3(std::cos(a), 0.0f, std::sin(a)) * m.radius;
            p.rotation = glm::angleAxis(a, glm::vec3(0, 1, 0));
            world.setPose(m.collider, p);
        }
    }
};

void PhysicsStep2000Colliders300Moving(benchmark::State& state) {
    BusyWorld busy(static_cast<int>(state.range(0)));
    for (int i = 0; i < 1500; ++i) {  // settle: every mover has gone round; buffers reach their working size
        busy.move();
        busy.world.step(0.02f);
    }
    std::size_t events = 0, steps = 0;
    const std::size_t allocationsBefore = bench_support::allocations();
    for (auto _ : state) {
        busy.move();
        const auto& e = busy.world.step(0.02f);
        events += e.size();
        ++steps;
        benchmark::DoNotOptimize(e.data());
    }
    const std::size_t allocations = bench_support::allocations() - allocationsBefore;
    state.counters["contacts"] = static_cast<double>(busy.world.contacts().size());
    state.counters["events_per_step"] = static_cast<double>(events) / static_cast<double>(steps);
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
}
// Argument 1 is the reference scene; 2 and 4 show how the cost grows with
// the world at the same density (near-linear is the goal).
BENCHMARK(PhysicsStep2000Colliders300Moving)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

void PhysicsOverlapSphere(benchmark::State& state) {
    BusyWorld busy;
    busy.world.step(0.02f);
    std::vector<ColliderId> hits;
    hits.reserve(256);
    float x = -140.0f;
    for (auto _ : state) {
        busy.world.overlapSphere({x, 0.0f, 0.0f}, 6.0f, kAllLayers, hits);
        x = x > 140.0f ? -140.0f : x + 1.0f;
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(PhysicsOverlapSphere)->Unit(benchmark::kMicrosecond);

}  // namespace
