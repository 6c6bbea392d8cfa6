#pragma once
// The scenes of the build, by index: 0 bootstrap, 1 loading, 2 main menu,
// 3-6 the worlds. Scenes not yet part of the build are simply not registered.
namespace engine { class Engine; }

void registerGameScenes(engine::Engine& engine);
