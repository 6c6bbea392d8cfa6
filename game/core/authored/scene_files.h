#pragma once
// The template and scene files of the game: read from <assets>/templates and
// <assets>/scenes, checked whole (every problem listed), and handed to the
// template library and the scene manager.
#include <filesystem>
#include <memory>
#include <vector>

#include "game/core/authored/authored_reader.h"
#include "game/core/data/data_problems.h"

namespace engine { class AuthoredNameResolver; class Engine; }

struct AuthoredContent {
    std::vector<TemplateFile> templates;
    std::vector<std::shared_ptr<const SceneFile>> scenes;
};

// Reads every *.json of both folders in file-name order. The component types
// must be registered first (game/composition/component_types.h); an
// unregistered type reads as an unknown component. Problems of the
// reading (JSON, unknown component, field or enumeration value, wrong type,
// unknown template or asset, duplicate template id or build index) go to
// `report`; `names` checks asset ids and names when given.
AuthoredContent readAuthoredContent(const std::filesystem::path& assetDir, DataCheckReport& report,
                                    const engine::AuthoredNameResolver* names = nullptr);

// Builds every template and scene as never-live template objects (no hook
// runs) and reports what only a built tree shows: references to nothing,
// duplicate ids, overrides of what the template does not have, templates
// that contain themselves. Uses the live Engine, or a scratch one.
void checkAuthoredTrees(const AuthoredContent& content, DataCheckReport& report);

// Both of the above.
DataCheckReport checkAuthoredContent(const std::filesystem::path& assetDir,
                                     const engine::AuthoredNameResolver* names = nullptr);
