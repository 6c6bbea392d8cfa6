#include "game/core/game_scenes.h"

#include "engine/engine.h"

namespace {

// Scene 0 only starts the game: the loading scene and the game-wide managers
// are added to it as they are built.
void buildBootstrapScene(engine::Engine& engine) {
    engine.createObject("Bootstrap");
}

}  // namespace

void registerGameScenes(engine::Engine& engine) {
    engine.scenes().registerScene(0, "Bootstrap", buildBootstrapScene);
}
