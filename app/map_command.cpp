/*
 * Turns a world number into a PNG map: it finds the data folder, reads and checks the authored
 * content, picks the scene, builds its objects as templates, reads the layout from them, then
 * draws and saves it. A step that reports a problem prints it to stderr and returns 1, so the
 * later steps do not run on incomplete input.
 */
#include <cstdio>
#include <memory>

#include "app/asset_folder.h"
#include "app/map_command.h"
#include "engine/authored_tree.h"
#include "engine/engine.h"
#include "engine/template_library.h"
#include "game/composition/component_types.h"
#include "game/core/authored/scene_files.h"
#include "game/core/world_table.h"

int runMap(const AppOptions& options) {
    const auto folder = findAssetFolder(options.assetDir);
    registerGameComponentTypes();
    DataCheckReport report;
    const AuthoredContent content = readAuthoredContent(folder, report);
    if (!report.ok()) {
        std::fputs(report.text().c_str(), stderr);
        return 1;
    }
    const int buildIndex = worlds::sceneOf(options.mapWorld);
    std::shared_ptr<const SceneFile> scene;
    // The loop has no early exit: if two scenes shared a build index, the later one would be
    // drawn.
    for (const auto& s : content.scenes)
        if (s->buildIndex == buildIndex) scene = s;
    if (!scene) {
        std::fprintf(stderr, "World %d has no scene file (build index %d) in %s yet.\n", options.mapWorld, buildIndex,
                     folder.c_str());
        return 1;
    }

    // Built as never-live template objects: the layout is read from the
    // authored fields and nothing of the world runs (no saves, no timers).
    engine::Engine engine;
    engine::TemplateLibrary library;
    // The builder works with this library, so it is filled before buildScene runs.
    for (const TemplateFile& t : content.templates) library.add(t.id, t.root);
    engine::GameObject& holder = engine.createTemplate(scene->file);
    engine::TreeBuilder builder(engine, library);
    const std::vector<engine::GameObject*> roots = builder.buildScene(scene->objects, &holder);
    // The builder collects its problems in a list instead of stopping the program, so the list is
    // checked before the layout is read from the roots.
    if (!builder.problems().empty()) {
        for (const auto& p : builder.problems()) std::fprintf(stderr, "%s\n", p.text().c_str());
        return 1;
    }
    const WorldLayout layout = ReadWorldLayout(roots);
    const MapCanvas canvas =
        DrawWorldLayout(layout, "World " + std::to_string(options.mapWorld) + " layout  (" + scene->name + ", north up)");
    std::string error;
    if (!platform::writePng(*options.mapFile, canvas.image(), &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("Map of world %d (%zu areas) written to %s (%dx%d).\n", options.mapWorld, layout.areas.size(),
                options.mapFile->c_str(), canvas.width(), canvas.height());
    return 0;
}
