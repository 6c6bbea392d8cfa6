#include "game/composition/game_scenes.h"

#include <memory>
#include <stdexcept>
#include <system_error>

#include "engine/engine.h"
#include "engine/physics/physics_system.h"
#include "engine/template_library.h"
#include "game/core/authored/scene_files.h"
#include "game/core/game_data.h"
#include "game/composition/component_types.h"
#include "game/core/world_table.h"

std::filesystem::path defaultAssetFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto installed = exe.parent_path().parent_path() / "share" / "payload-siege" / "assets";
        if (std::filesystem::is_directory(installed / "data", ec)) return installed;
    }
    return std::filesystem::path(PS_SOURCE_ASSET_DIR);
}

void registerGameScenes(engine::Engine& engine, const std::filesystem::path& assetDir, SceneAddition addToFirstScene) {
    registerGameComponentTypes();
    DataCheckReport report;
    // The data first: the files' asset fields are checked against it and
    // resolve to its records while the game runs.
    std::error_code ec;
    if (!GameData::Get() && std::filesystem::is_directory(assetDir / "data", ec)) {
        const DataCheckReport data = GameData::LoadAndInstall(assetDir);
        if (!data.ok()) throw std::runtime_error(data.text());
    }
    AuthoredContent content = readAuthoredContent(assetDir, report, engine::authoredNameResolver());
    checkAuthoredTrees(content, report);
    if (!report.ok()) throw std::runtime_error(report.text());

    // The scenes' colliders are the game's triggers and walls: without the
    // physics system no pad, border or dome would ever be told of the hero.
    if (engine.findSystem<engine::PhysicsSystem>() == nullptr) engine.addSystem(std::make_unique<engine::PhysicsSystem>());
    for (TemplateFile& t : content.templates) engine::templates().add(t.id, std::move(t.root));
    for (const auto& scene : content.scenes) {
        // Whatever scene a run starts in, the first scene's persistent
        // objects come first: the game manager loads the saves and the save
        // store gets its folder before a world is built.
        if (scene->buildIndex == worlds::kBootstrapScene) {
            engine.scenes().setPersistentPrelude(worlds::kBootstrapScene, [scene](engine::Engine& e) {
                engine::TreeBuilder builder(e, engine::templates());
                builder.buildScene(scene->objects);
            });
        }
        // The files were checked above with these same templates, so the
        // build finds nothing new to report.
        SceneAddition addition = scene->buildIndex == worlds::kBootstrapScene ? addToFirstScene : SceneAddition{};
        engine.scenes().registerScene(scene->buildIndex, scene->name, [scene, addition](engine::Engine& e) {
            engine::TreeBuilder builder(e, engine::templates());
            builder.buildScene(scene->objects);
            if (addition) addition(e);
        });
    }
}
