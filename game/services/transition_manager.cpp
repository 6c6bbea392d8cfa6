/*
 * Covers the screen, swaps the scene behind the cover and opens it again. ChangeLevel starts
 * FadeOut, whose callback starts LoadLevel, which waits for the load, raises
 * OnLevelTransitionComplete and calls FadeIn. The changing_ flag is set at the start of that chain
 * and cleared only when FadeIn finishes, so a step that never reaches FadeIn would block later
 * changes. SceneStarter loads its scene directly, without the cover.
 */
#include "game/services/transition_manager.h"

#include "engine/engine.h"
#include "engine/routine.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/core/game_time_scale.h"

void TransitionManager::Init() {
    DontDestroySingletonBehaviour::Init();
    showCover(false);
    if (engine::RectTransform* mask = maskImage.get()) mask->transform().setLocalScale(glm::vec3(0.0f));
}

void TransitionManager::showCover(bool shown) {
    if (engine::RectTransform* mask = maskImage.get()) mask->gameObject().setActive(shown);
    if (engine::Text* text = loadingText.get()) text->gameObject().setActive(shown);
    if (engine::GameObject* blocker = inputBlocker.get()) blocker->setActive(shown);
}

// Both refusals come before anything is touched, so a refused call leaves the clock, the cover and
// the running change as they were.
bool TransitionManager::ChangeLevel(int buildIndex) {
    if (changing_ || !engine().scenes().hasScene(buildIndex)) return false;
    changing_ = true;
    GameTimeScale::Set(1.0f);
    FadeOut([this, buildIndex] { startRoutine(LoadLevel(buildIndex)); });
    return true;
}

void TransitionManager::FadeOut(std::function<void()> callback) {
    showCover(true);
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    if (engine::Text* text = loadingText.get()) {
        text->transform().setLocalScale(glm::vec3(0.0f));
        engine::tweenScale(tweens, text->transform(), 1.0f, kTextSeconds).setUnscaled();
    }
    engine::RectTransform* mask = maskImage.get();
    // With no mask there is no tween to wait for, so the callback runs inside this call and the
    // scene change still goes ahead.
    if (!mask) {
        if (callback) callback();
        return;
    }
    mask->transform().setLocalScale(glm::vec3(0.0f));
    engine::tweenScale(tweens, mask->transform(), static_cast<float>(maskScaleFactor), kMaskSeconds)
        .setUnscaled()
        .onComplete([callback = std::move(callback)] {
            if (callback) callback();
        });
}

void TransitionManager::FadeIn(std::function<void()> callback) {
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    // The label shrinks in 0.2 seconds and is switched off then, while the mask needs 0.5 seconds.
    if (engine::Text* text = loadingText.get()) {
        engine::Handle<engine::Text> label(text);
        engine::tweenScale(tweens, text->transform(), 0.0f, kTextSeconds).setUnscaled().onComplete([label] {
            if (engine::Text* t = label.get()) t->gameObject().setActive(false);
        });
    }
    engine::Handle<TransitionManager> self(this);
    // The flag is cleared before the callback runs, so the callback can itself start another
    // ChangeLevel. The callback runs even if the manager has gone.
    auto finish = [self, callback = std::move(callback)] {
        if (TransitionManager* t = self.get()) {
            t->showCover(false);
            t->changing_ = false;
        }
        if (callback) callback();
    };
    engine::RectTransform* mask = maskImage.get();
    if (!mask) return finish();
    engine::tweenScale(tweens, mask->transform(), 0.0f, kMaskSeconds).setUnscaled().onComplete(std::move(finish));
}

// Looks at the load once a frame. The event is raised before FadeIn, so listeners act while the
// mask is still closed.
engine::Routine TransitionManager::LoadLevel(int buildIndex) {
    engine::SceneLoad load = engine().scenes().loadSceneAsync(buildIndex);
    while (!load.isDone()) co_await engine::NextFrame{};
    OnLevelTransitionComplete.raise();
    FadeIn({});
}

void SceneStarter::start() { engine().scenes().loadScene(sceneToLoad); }
