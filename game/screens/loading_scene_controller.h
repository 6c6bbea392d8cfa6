#pragma once
// The loading scene: the title grows in, then the next scene loads in the
// background while the bar rises. The bar moves at most 1.0 a second and
// never ahead of the load; a load held back before activation reports 0.9
// once its data is in, so at 0.9 the bar shows 1 and the scene is let in.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

class LoadingSceneController : public engine::ComponentOf<LoadingSceneController> {
public:
    int sceneToLoad = 2;
    engine::Handle<engine::Slider> progressSlider;
    engine::Handle<engine::RectTransform> titleImgRect;

    static void describeFields(engine::ComponentFields<LoadingSceneController>& f) {
        f.field("sceneToLoad", &LoadingSceneController::sceneToLoad)
            .field("progressSlider", &LoadingSceneController::progressSlider)
            .field("titleImgRect", &LoadingSceneController::titleImgRect);
    }
    void start() override;
    engine::Routine ChangeScene(int nextScene);
};
