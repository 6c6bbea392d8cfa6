#pragma once
// Scenes by build index, each built by a registered builder (a function that
// creates the scene's objects; the data loader provides builders from the
// authored files). Only one scene is loaded at a time; persistent objects
// live beside it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/event.h"

namespace engine {

class Engine;
using SceneBuilder = std::function<void(Engine&)>;

// An asynchronous load in progress. progress() climbs to 0.9 and stays there
// until allowSceneActivation is set; the scene is then swapped in at the end
// of a frame, after which isDone() is true and progress() is 1.
class SceneLoad {
public:
    SceneLoad() = default;
    float progress() const { return state_ ? state_->progress : 0.0f; }
    bool isDone() const { return state_ && state_->done; }
    bool allowSceneActivation() const { return state_ && state_->allowActivation; }
    void setAllowSceneActivation(bool allow) { if (state_) state_->allowActivation = allow; }
    int buildIndex() const { return state_ ? state_->buildIndex : -1; }
    bool valid() const { return static_cast<bool>(state_); }

private:
    friend class SceneManager;
    struct State {
        int buildIndex = -1;
        float progress = 0.0f;
        int framesLoading = 0;
        bool allowActivation = true;
        bool done = false;
    };
    std::shared_ptr<State> state_;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    void registerScene(int buildIndex, std::string name, SceneBuilder builder);
    // The persistent objects that every start needs (the first scene's
    // managers, which load the saves): when the first scene loaded is not
    // `ownerIndex` (whose own builder makes them), `builder` runs once before
    // it, in a batch of its own, and whatever it built that did not mark
    // itself persistent is unloaded again at once.
    void setPersistentPrelude(int ownerIndex, SceneBuilder builder);
    bool hasScene(int buildIndex) const { return scenes_.count(buildIndex) != 0; }
    std::string_view sceneName(int buildIndex) const;

    // Outside a frame the swap happens at once; inside a frame it happens at
    // the end of that frame (after deferred destruction). Unknown indices are
    // ignored (returns false).
    bool loadScene(int buildIndex);
    // Begins loading; see SceneLoad. A second request replaces the first.
    SceneLoad loadSceneAsync(int buildIndex, bool allowSceneActivation = true);
    // How many frames an asynchronous load takes to reach 0.9 (default 2).
    void setLoadFrames(int frames) { loadFrames_ = frames < 1 ? 1 : frames; }

    int activeSceneIndex() const { return active_; }
    std::string_view activeSceneName() const { return sceneName(active_); }
    // Carries the build index; raised after the new scene's creation and
    // enable calls, before its first-frame calls. Like every Event it is
    // emptied by resetStatics().
    Event<int> sceneLoaded;
    // Carries the index about to be built; raised before the old scene's
    // objects get their disable and destroy calls (what refers to the old
    // scene, such as a list of its open popups, lets go here).
    Event<int> sceneUnloading;

    // Driven by the Engine.
    void advanceLoads();      // progress of asynchronous loads, once per frame
    void activatePending();   // at the end of the frame
    bool hasPendingSwap() const { return pendingSwap_ >= 0; }

private:
    void swapTo(int buildIndex);
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    Engine& engine_;
    std::map<int, Entry> scenes_;
    int active_ = -1;
    int pendingSwap_ = -1;
    bool swapping_ = false;
    int loadFrames_ = 2;
    SceneLoad async_;
    SceneBuilder prelude_;
    int preludeOwner_ = -1;
    bool firstSwapDone_ = false;
};

}  // namespace engine
