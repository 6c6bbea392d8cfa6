#pragma once
// The persistent cover of every scene change: a round mask grows from the
// middle until it covers the screen (with the loading label), the scene
// loads, the mask shrinks away. ChangeLevel is the one way the game changes
// scenes (the loading scene loads its successor itself).
//
// Two things differ from a plain fade: a second ChangeLevel while one runs
// is ignored (two loads racing each other would leave the second scene's
// objects half built over the first), and the change puts the game clock
// back to 1 and runs on unscaled time, so a popup that paused the world
// cannot freeze the mask half way.
#include <functional>

#include "engine/event.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/services/singleton_behaviour.h"

class TransitionManager : public Ostrel::DontDestroySingletonBehaviour<TransitionManager> {
public:
    static constexpr int maskScaleFactor = 30;
    static constexpr float kMaskSeconds = 0.5f;
    static constexpr float kTextSeconds = 0.2f;

    engine::Handle<engine::Text> loadingText;
    engine::Handle<engine::RectTransform> maskImage;
    // Catches every touch while a change runs (optional).
    engine::ObjectHandle inputBlocker;

    // Raised when the new scene has loaded, before the mask opens.
    static inline engine::Event<> OnLevelTransitionComplete;

    static void describeFields(engine::ComponentFields<TransitionManager>& f) {
        f.field("loadingText", &TransitionManager::loadingText)
            .field("maskImage", &TransitionManager::maskImage)
            .field("inputBlocker", &TransitionManager::inputBlocker);
    }

    static TransitionManager* GetInstance() { return Instance(); }

    // False when a change is already running (this one is ignored) or the
    // scene is not part of the build.
    bool ChangeLevel(int buildIndex);
    bool IsChanging() const { return changing_; }
    void FadeOut(std::function<void()> callback);
    void FadeIn(std::function<void()> callback);

protected:
    void Init() override;

private:
    engine::Routine LoadLevel(int buildIndex);
    void showCover(bool shown);
    bool changing_ = false;
};

// Scene 0's own content: on its first frame it loads the loading scene (or
// whichever scene is authored). Built only when a run starts in scene 0.
class SceneStarter : public engine::ComponentOf<SceneStarter> {
public:
    int sceneToLoad = 1;
    static void describeFields(engine::ComponentFields<SceneStarter>& f) {
        f.field("sceneToLoad", &SceneStarter::sceneToLoad);
    }
    void start() override;
};
