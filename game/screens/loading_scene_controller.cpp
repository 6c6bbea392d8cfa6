/*
 * Runs the loading screen: start() grows the title and starts the coroutine that loads the scene
 * numbered sceneToLoad and drives the bar until the load is done.
 */
#include "game/screens/loading_scene_controller.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"

void LoadingSceneController::start() {
    if (engine::RectTransform* title = titleImgRect.get()) {
        title->transform().setLocalScale(glm::vec3(0.0f));
        engine::tweenScale(engine::TweenSystem::of(engine()), title->transform(), 1.0f, 0.5f)
            .setDelay(0.2f)
            .setEase(engine::Ease::InOutExpo)
            .setUnscaled();
    }
    startRoutine(ChangeScene(sceneToLoad));
}

engine::Routine LoadingSceneController::ChangeScene(int nextScene) {
    co_await engine::WaitSeconds{1.0f};
    if (engine::Slider* bar = progressSlider.get()) bar->setValue(0.0f);
    engine::SceneLoad load = engine().scenes().loadSceneAsync(nextScene, false);
    float shown = 0.0f;
    while (!load.isDone()) {
        if (!load.valid()) co_return;  // not part of the build
        const float step = engine().time().deltaTime();
        // The bar takes the smaller of the load's progress and its own last value plus the frame
        // time. At 0.30 shown, with progress 0.9 and a 0.02 s frame, it goes to 0.32, so even an
        // instant load needs about 0.9 s to reach the mark below.
        shown = std::min(load.progress(), shown + step);
        if (engine::Slider* bar = progressSlider.get()) bar->setValue(shown);
        if (shown >= 0.9f) {
            if (engine::Slider* bar = progressSlider.get()) bar->setValue(1.0f);
            load.setAllowSceneActivation(true);
        }
        co_await engine::NextFrame{};
    }
}
