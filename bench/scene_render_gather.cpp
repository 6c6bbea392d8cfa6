// The animation and rendering-model cost of a busy fight: 300 animated units
// (three mesh parts each, cross-fading between walk, attack and death), 700
// static props, 30 looping particle effects. Measured separately: the
// animator slot (advancing every animator and delivering events), the
// particle simulation, and building the render frame the front end draws
// (what a headless run skips).
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "engine/animation/animator.h"
#include "engine/animation/animator_system.h"
#include "engine/engine.h"
#include "engine/hash.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/particle_system.h"
#include "engine/scene_render/render_gather_system.h"
#include "engine/static_reset.h"

namespace {

using namespace engine;

// Builds one crowded scene and times separate parts of its frame cost. buildFight() creates the
// engine and its objects and runs frames until the scene has settled; the result owns the engine
// and keeps plain pointers to its animators, which must not be used once that engine is gone. The
// animator and render-frame benchmarks call crossFadeSome() before the system they measure, while
// the particle one calls its system alone. The last benchmark steps the whole engine and requests
// no fades.
struct Fight {
    std::unique_ptr<Engine> eng;
    std::vector<Animator*> animators;  // the bench's own, alive for the whole run
};

std::unique_ptr<Fight> buildFight() {
    // Runs before the new engine exists, because buildFight() is called many times in one process
    // and each scene should start from reset statics.
    resetStatics();
    auto fight = std::make_unique<Fight>();
    fight->eng = std::make_unique<Engine>();
    Engine& e = *fight->eng;
    // One controller is shared by all 300 animators, so its states and event are set up once.
    auto controller = std::make_shared<AnimatorController>("unit");
    controller->addState(0, "Walk", 0.8f, true);
    auto& attack = controller->addState(0, "Attack Light", 0.6f, false);
    controller->addEvent(attack, AnimationEvent{0.3f, "DealDamage", 0, 0.0f, {}});
    controller->addState(0, "Die", 1.0f, false);
    controller->addFloat("Blend", 0.5f);
    for (int i = 0; i < 300; ++i) {
        auto& unit = e.createObject("unit");
        // Rows of 20, two units apart: unit 45 is in column 5 of row 2 and stands at (10, 0, 4).
        unit.transform().setPosition({static_cast<float>(i % 20) * 2.0f, 0.0f, static_cast<float>(i / 20) * 2.0f});
        fight->animators.push_back(&unit.addComponent<Animator>(controller));
        auto& body = e.createObject("body", &unit).addComponent<MeshRenderer>(Shape::Capsule);
        body.addPart(Shape::Sphere, glm::translate(glm::mat4(1.0f), glm::vec3(0, 1.7f, 0)));
        body.addPart(Shape::Cube, glm::translate(glm::mat4(1.0f), glm::vec3(0.3f, 1.0f, 0.4f)));
        body.material().setFloat("_DissolveAmount", 0.0f);
    }
    for (int i = 0; i < 700; ++i) {
        auto& prop = e.createObject("prop");
        // Rows of 35 that run towards negative z from -5, clear of the units, whose z starts at 0.
        // Prop 699 stands at (102, 0, -24).
        prop.transform().setPosition({static_cast<float>(i % 35) * 3.0f, 0.0f, -5.0f - static_cast<float>(i / 35)});
        prop.addComponent<MeshRenderer>(Shape::Cube);
    }
    for (int i = 0; i < 30; ++i) {
        ParticleSettings s;
        s.rateOverTime = 40.0f;
        s.startLifetime = {0.5f, 1.5f};
        s.gravityModifier = 0.2f;
        e.createObject("fx").addComponent<ParticleSystem>(s);
    }
    e.runFrames(120);  // particles up to their steady count
    return fight;
}

void crossFadeSome(Fight& fight, int frame) {
    // The names must match those given to addState() in buildFight().
    static constexpr std::int32_t kStates[] = {animatorHash("Walk"), animatorHash("Attack Light"), animatorHash("Die")};
    // A tenth of the units change state each frame.
    for (std::size_t i = static_cast<std::size_t>(frame % 10); i < fight.animators.size(); i += 10) {
        // On frame 13 the loop visits units 3, 13, 23 and so on; unit 3 gets index 16 % 3 = 1, the
        // attack, and unit 13 gets 26 % 3 = 2, the death. A unit's turn comes again ten frames
        // later, which moves its index on by one, so it is always sent to a different state than
        // the time before.
        fight.animators[i]->crossFadeInFixedTime(kStates[(i + static_cast<std::size_t>(frame)) % 3], 0.1f, 0);
    }
}

void BM_AnimatorSlot300Units(benchmark::State& state) {
    auto fight = buildFight();
    auto& system = AnimatorSystem::of(*fight->eng);
    int frame = 0;
    for (auto _ : state) {
        crossFadeSome(*fight, frame++);
        // Called directly instead of through step(), so the other systems stay out of the figure;
        // the cost of requesting the fades is included.
        system.afterUpdate(1.0f / 60.0f, 1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_AnimatorSlot300Units)->Unit(benchmark::kMicrosecond);

void BM_ParticleSimulation30Effects(benchmark::State& state) {
    auto fight = buildFight();
    auto& gather = RenderGatherSystem::of(*fight->eng);
    for (auto _ : state) gather.lateUpdate(1.0f / 60.0f, 1.0f / 60.0f);
}
BENCHMARK(BM_ParticleSimulation30Effects)->Unit(benchmark::kMicrosecond);

void BM_BuildRenderFrame(benchmark::State& state) {
    auto fight = buildFight();
    auto& gather = RenderGatherSystem::of(*fight->eng);
    int frame = 0;
    // Kept outside the loop so every pass fills the same frame object and the counters can read
    // the last result afterwards.
    RenderFrame out;
    for (auto _ : state) {
        crossFadeSome(*fight, frame++);
        // The animators are not advanced here, so the fades are requested but no animation time
        // passes between builds.
        gather.buildFrame(out);
        benchmark::DoNotOptimize(out.meshes.data());
    }
    state.counters["meshItems"] = static_cast<double>(out.meshes.size());
    state.counters["particles"] = static_cast<double>(out.particles.size());
}
BENCHMARK(BM_BuildRenderFrame)->Unit(benchmark::kMicrosecond);

void BM_HeadlessFrameWithScene(benchmark::State& state) {
    auto fight = buildFight();
    for (auto _ : state) fight->eng->step();
}
BENCHMARK(BM_HeadlessFrameWithScene)->Unit(benchmark::kMicrosecond);

}  // namespace
