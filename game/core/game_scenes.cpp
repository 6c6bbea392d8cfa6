#include "game/core/game_scenes.h"

#include "engine/engine.h"
#include "game/core/game_manager.h"
#include "game/services/mobile_notification_controller.h"

namespace {

// Scene 0 only starts the game: the loading scene and the game-wide managers
// are added to it as they are built.
void buildBootstrapScene(engine::Engine& engine) {
    engine.createObject("Bootstrap");
    // Persistent managers: created here once, they outlive every later scene.
    auto& notifications = engine.createObject("MobileNotificationController").addComponent<MobileNotificationController>();
    engine.markPersistent(notifications.gameObject());
    auto& gameManager = engine.createObject("GameManager").addComponent<GameManager>();
    gameManager.mobileNotificationController = notifications;
}

}  // namespace

void registerGameScenes(engine::Engine& engine) {
    engine.scenes().registerScene(0, "Bootstrap", buildBootstrapScene);
}
