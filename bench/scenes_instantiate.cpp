// Building authored trees: a template copied at run time (enemies and
// pickups are spawned this way, often several in one frame) and a scene built
// from its definitions (once per scene load).
#include <benchmark/benchmark.h>

#include "engine/authored_fields.h"
#include "engine/authored_tree.h"
#include "engine/engine.h"
#include "engine/path_component.h"
#include "engine/spline_track_component.h"
#include "engine/template_library.h"

namespace {

engine::FieldValue text(std::string s) {
    engine::FieldValue v;
    v.text = std::move(s);
    return v;
}

engine::ComponentDef component(const std::string& type, std::vector<std::pair<std::string, engine::FieldValue>> fields) {
    engine::ComponentDef def;
    def.type = engine::componentRegistry().find(type);
    for (auto& [name, value] : fields) def.fields.push_back({def.type->field(name), std::move(value), {}});
    return def;
}

// An enemy-sized tree: a root with a track follower and 8 parts, each with a
// path, the follower pointing at the last part's path.
engine::ObjectDef enemyLikeTree() {
    engine::registerEngineComponentTypes(engine::componentRegistry());
    engine::FieldValue points;
    for (int i = 0; i < 4; ++i) {
        engine::FieldValue p;
        p.vector = glm::vec4(static_cast<float>(i), 0.0f, 1.0f, 0.0f);
        points.items.push_back(p);
    }
    engine::ObjectDef root;
    root.name = "Enemy";
    engine::FieldValue duration;
    duration.number = 3.0f;
    root.components.push_back(component("SplineTrackComponent", {{"track", text("Part7")}, {"duration", duration}}));
    for (int i = 0; i < 8; ++i) {
        engine::ObjectDef part;
        part.name = "Part" + std::to_string(i);
        part.position = glm::vec3(static_cast<float>(i), 0.0f, 0.0f);
        part.components.push_back(component("PathComponent", {{"localPoints", points}}));
        root.children.push_back(std::move(part));
    }
    return root;
}

void BM_TemplateInstantiate(benchmark::State& state) {
    engine::Engine eng;
    engine::templates().add("Enemy", enemyLikeTree());
    engine::templates().templateObject("Enemy");  // built once, outside the timing
    for (auto _ : state) {
        engine::GameObject& copy = engine::templates().instantiate("Enemy", nullptr, glm::vec3(1.0f), glm::quat(1, 0, 0, 0));
        benchmark::DoNotOptimize(&copy);
        eng.destroy(copy);
        eng.step();  // reclaims it
    }
    engine::templates().clear();
}
BENCHMARK(BM_TemplateInstantiate)->Unit(benchmark::kMicrosecond);

void BM_SceneBuild(benchmark::State& state) {
    engine::Engine eng;
    engine::TemplateLibrary library;
    library.add("Enemy", enemyLikeTree());
    std::vector<engine::ObjectDef> scene;
    for (int i = 0; i < state.range(0); ++i) {
        engine::ObjectDef placed;
        placed.templateId = "Enemy";
        placed.name = "Enemy" + std::to_string(i);
        scene.push_back(std::move(placed));
    }
    for (auto _ : state) {
        engine::TreeBuilder builder(eng, library);
        auto roots = builder.buildScene(scene);
        benchmark::DoNotOptimize(roots.data());
        for (engine::GameObject* r : roots) eng.destroy(*r);
        eng.step();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SceneBuild)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
