#pragma once
// The scenes of the build, by index: 0 bootstrap, 1 loading, 2 main menu,
// 3-6 the worlds, each read from <assets>/scenes; scenes without a file are
// simply not registered. The templates of <assets>/templates go into
// engine::templates() at the same time.
#include <filesystem>
#include <functional>

namespace engine { class Engine; }

// <prefix>/share/payload-siege/assets beside an installed executable, else
// the source tree's assets folder (development builds).
std::filesystem::path defaultAssetFolder();

// Throws std::runtime_error, with every problem found on its own line
// (file, JSON path, what is wrong), when a template or scene file is broken;
// nothing is registered then.
// Registers every component type first (component_types.h).
// `addToFirstScene`, when set, runs after scene 0's authored objects are
// built: the app adds its start-up showcase (app/demo) there until the
// loading scene and the menus exist. Tests of the files leave it empty.
using SceneAddition = std::function<void(engine::Engine&)>;
void registerGameScenes(engine::Engine& engine, const std::filesystem::path& assetDir = defaultAssetFolder(),
                        SceneAddition addToFirstScene = {});
