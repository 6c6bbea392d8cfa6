/*
 * Keeps the scene builders by index and replaces the loaded scene with another one. loadScene
 * swaps at once or leaves the index in pendingSwap_; loadSceneAsync hands out a shared SceneLoad
 * state that advanceLoads moves forward until it too fills pendingSwap_. activatePending then
 * empties that slot, and each route ends in swapTo, which unloads the old objects before it runs
 * the new builder.
 */
#include "engine/scene_manager.h"

#include "engine/engine.h"

namespace engine {

void SceneManager::registerScene(int buildIndex, std::string name, SceneBuilder builder) {
    scenes_[buildIndex] = Entry{std::move(name), std::move(builder)};
}

void SceneManager::setPersistentPrelude(int ownerIndex, SceneBuilder builder) {
    preludeOwner_ = ownerIndex;
    prelude_ = std::move(builder);
}

std::string_view SceneManager::sceneName(int buildIndex) const {
    auto it = scenes_.find(buildIndex);
    return it == scenes_.end() ? std::string_view{} : std::string_view(it->second.name);
}

bool SceneManager::loadScene(int buildIndex) {
    if (!hasScene(buildIndex)) return false;
    // An asynchronous load still in progress is dropped here: advanceLoads moves only async_, so
    // the old handle stops climbing.
    async_ = SceneLoad{};
    if (engine_.inFrame() || swapping_) {
        pendingSwap_ = buildIndex;  // a builder or a creation call asked: after this swap
    } else {
        swapTo(buildIndex);
    }
    return true;
}

SceneLoad SceneManager::loadSceneAsync(int buildIndex, bool allowSceneActivation) {
    if (!hasScene(buildIndex)) return {};
    SceneLoad load;
    load.state_ = std::make_shared<SceneLoad::State>();
    load.state_->buildIndex = buildIndex;
    load.state_->allowActivation = allowSceneActivation;
    async_ = load;
    pendingSwap_ = -1;
    return load;
}

void SceneManager::advanceLoads() {
    if (!async_.valid() || async_.isDone()) return;
    SceneLoad::State& s = *async_.state_;
    if (s.progress < 0.9f) {
        ++s.framesLoading;
        // With loadFrames_ at 2 the first frame gives 0.45 and the second 0.9, where the load
        // waits until activation is allowed.
        float p = 0.9f * static_cast<float>(s.framesLoading) / static_cast<float>(loadFrames_);
        s.progress = p > 0.9f ? 0.9f : p;
    }
    if (s.progress >= 0.9f && s.allowActivation) pendingSwap_ = s.buildIndex;
}

void SceneManager::activatePending() {
    if (pendingSwap_ < 0) return;
    int index = pendingSwap_;
    // Both slots are emptied before the swap, so a load requested by the builder is kept rather
    // than wiped afterwards.
    pendingSwap_ = -1;
    SceneLoad finished = async_;
    async_ = SceneLoad{};
    swapTo(index);
    if (finished.valid() && finished.buildIndex() == index) {
        finished.state_->progress = 1.0f;
        finished.state_->done = true;
    }
}

void SceneManager::swapTo(int buildIndex) {
    auto it = scenes_.find(buildIndex);
    if (it == scenes_.end()) return;
    swapping_ = true;
    if (!firstSwapDone_) {
        firstSwapDone_ = true;
        if (prelude_ && buildIndex != preludeOwner_) {
            SceneBuilder prelude = prelude_;
            engine_.beginBatch();
            prelude(engine_);
            engine_.endBatch();
        }
    }
    sceneUnloading.raise(buildIndex);
    engine_.unloadSceneObjects();
    active_ = buildIndex;
    SceneBuilder builder = it->second.builder;  // the builder may register scenes
    engine_.beginBatch();
    if (builder) builder(engine_);
    engine_.endBatch();
    // From here loadScene no longer queues outside a frame, so a sceneLoaded listener that calls
    // it swaps at once, inside the raise.
    swapping_ = false;
    sceneLoaded.raise(buildIndex);
    // A load asked for while this one was being built, outside a frame,
    // happens now (inside a frame the end of the frame takes it).
    if (!engine_.inFrame() && pendingSwap_ >= 0) activatePending();
}

}  // namespace engine
