/*
 * Turns the template and scene folders into AuthoredContent, then test-builds all of it to find
 * what reading alone cannot show. readAuthoredContent goes over the templates twice: first it
 * parses them and collects their ids, then it reads them in full against that set, so a file may
 * place a template from a file sorted after it. Scenes follow with the same context.
 * checkAuthoredTrees builds each tree and destroys them all at the end. Templates and scenes with
 * problems can still be in the returned content, so a caller has to look at the report too.
 */
#include "game/core/authored/scene_files.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "engine/engine.h"
#include "engine/random.h"
#include "engine/template_library.h"
#include "game/core/authored/authored_types.h"
#include "game/core/data/game_database.h"

namespace {

std::vector<std::filesystem::path> jsonFilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    // A missing folder gives an empty list, not a problem.
    if (!std::filesystem::is_directory(folder, ec)) return out;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".json") out.push_back(entry.path());
    }
    std::sort(out.begin(), out.end());  // directory order is not stable
    return out;
}

// Messages name files as "templates/zombie.json", as they stand under the assets folder.
std::string labelOf(const std::filesystem::path& file) {
    return file.parent_path().filename().string() + "/" + file.filename().string();
}

void addProblems(DataCheckReport& report, const std::vector<engine::AuthoredProblem>& problems,
                 std::set<std::string>& seen) {
    // A template placed twice would report its own faults twice.
    for (const engine::AuthoredProblem& p : problems) {
        if (seen.insert(p.text()).second) report.add(p.spot.file, p.spot.path, p.message);
    }
}

}  // namespace

AuthoredContent readAuthoredContent(const std::filesystem::path& assetDir, DataCheckReport& report,
                                    const engine::AuthoredNameResolver* names) {
    AuthoredContent content;

    std::vector<std::pair<std::string, Json>> templateDocs;
    std::set<std::string, std::less<>> templateIds;
    std::map<std::string, std::string, std::less<>> templateFileOfId;
    for (const auto& path : jsonFilesIn(assetDir / "templates")) {
        const std::string label = labelOf(path);
        std::optional<Json> doc = readJsonFile(path, label, report);
        if (!doc) continue;
        const std::string id = peekTemplateId(*doc);
        // A document without an id stays in the list, so the second pass still reads it and lists
        // its mistakes before it is dropped.
        if (!id.empty()) {
            // The first file in name order keeps the id: if a.json and b.json both say "Zombie",
            // b.json is reported and not read any further.
            if (auto [it, fresh] = templateFileOfId.emplace(id, label); !fresh) {
                report.add(label, "/id", "duplicate template id \"" + id + "\" (also in " + it->second + ")");
                continue;
            }
            templateIds.insert(id);
        }
        templateDocs.emplace_back(label, std::move(*doc));
    }

    const AuthoredReadContext context{&engine::componentRegistry(), &templateIds, names};
    for (const auto& [label, doc] : templateDocs) {
        TemplateFile file;
        // The spot points at the label inside templateDocs, so that list must not change during
        // this loop.
        readTemplateFile(doc, JsonSpot{&label, "", &report}, context, file);
        if (!file.id.empty()) content.templates.push_back(std::move(file));
    }

    std::map<int, std::string> sceneFileOfIndex;
    for (const auto& path : jsonFilesIn(assetDir / "scenes")) {
        const std::string label = labelOf(path);
        std::optional<Json> doc = readJsonFile(path, label, report);
        if (!doc) continue;
        auto scene = std::make_shared<SceneFile>();
        readSceneFile(*doc, JsonSpot{&label, "", &report}, context, *scene);
        // -1 is the index before reading, so a scene that got none is left out; 0 is a usable
        // index.
        if (scene->buildIndex < 0) continue;
        if (auto [it, fresh] = sceneFileOfIndex.emplace(scene->buildIndex, label); !fresh) {
            report.add(label, "/buildIndex",
                       "duplicate build index " + std::to_string(scene->buildIndex) + " (also in " + it->second + ")");
            continue;
        }
        content.scenes.push_back(std::move(scene));
    }
    return content;
}

void checkAuthoredTrees(const AuthoredContent& content, DataCheckReport& report) {
    // Components built only to be looked at must not draw their seeds from
    // the gameplay stream: a seeded run would then depend on how many scene
    // files there are.
    const engine::ObjectSeedPause quiet;
    // Declared after the pause and so destroyed before it: the pause covers the scratch engine's
    // whole life.
    std::unique_ptr<engine::Engine> scratch;
    if (!engine::Engine::current()) scratch = std::make_unique<engine::Engine>();
    engine::Engine& engine = engine::Engine::get();

    engine::TemplateLibrary library;
    // All templates go in before the first build, since one may place another that comes later in
    // the list.
    for (const TemplateFile& t : content.templates) library.add(t.id, t.root);

    // Shared by all builders of this check, so a fault is listed once however many trees place the
    // template.
    std::set<std::string> seen;
    std::vector<engine::GameObject*> built;
    for (const TemplateFile& t : content.templates) {
        engine::TreeBuilder builder(engine, library);
        if (engine::GameObject* root = builder.buildTemplate(t.root)) built.push_back(root);
        addProblems(report, builder.problems(), seen);
    }
    for (const auto& scene : content.scenes) {
        // Built as template objects under one holder: the same tree, no hooks.
        engine::GameObject& holder = engine.createTemplate(scene->file);
        built.push_back(&holder);
        engine::TreeBuilder builder(engine, library);
        builder.buildScene(scene->objects, &holder);
        addProblems(report, builder.problems(), seen);
    }
    // Without this the check would leave its objects behind in a live engine.
    for (engine::GameObject* root : built) engine.destroyImmediate(*root);
}

DataCheckReport checkAuthoredContent(const std::filesystem::path& assetDir, const engine::AuthoredNameResolver* names) {
    DataCheckReport report;
    const AuthoredContent content = readAuthoredContent(assetDir, report, names);
    checkAuthoredTrees(content, report);
    return report;
}
