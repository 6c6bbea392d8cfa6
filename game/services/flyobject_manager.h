#pragma once
// The run-long launcher of flying reward icons: CreateFlyObjects sends a
// number of icons of one reward kind from one UI rectangle to another, one
// after the other a few hundredths of a second apart, and calls the caller's
// action as each icon lands (that is where the reward is credited). The
// icons fly on the manager's own screen canvas, above every popup, so the
// start and the target may sit on different canvases.
#include <cstdint>
#include <functional>

#include <glm/vec2.hpp>

#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/core/enums.h"
#include "game/services/singleton_behaviour.h"

class FlyobjectManager : public Ostrel::DontDestroySingletonBehaviour<FlyobjectManager> {
public:
    static constexpr int kCanvasSortingOrder = 900;
    // Offsets of each icon's start: whole canvas units in -20 .. 19.
    static constexpr int kScatter = 20;
    // Milliseconds between two launches: 10 .. 100.
    static constexpr int kMinLaunchGapMs = 10;
    static constexpr int kMaxLaunchGapMs = 100;

    // Authored: a template holding a FlyingObject (and its look); when none
    // is given the manager draws the reward's own icon.
    engine::ObjectHandle flyingObjectPrefab;
    float iconSize = 84.0f;
    // Run time: its own canvas.
    engine::Handle<engine::Canvas> canvas;

    static void describeFields(engine::ComponentFields<FlyobjectManager>& f) {
        f.field("flyingObjectPrefab", &FlyobjectManager::flyingObjectPrefab).field("iconSize", &FlyobjectManager::iconSize);
    }

    static FlyobjectManager* GetInstance() { return Instance(); }

    // The launch task ends after the last launch, not after the landings.
    // callbackOnEachItem runs once per landed icon (also when the start or
    // the target has gone meanwhile: the icon lands where the target was).
    engine::TaskHandle CreateFlyObjects(std::int32_t objectCount, engine::RectTransform& start,
                                        engine::RectTransform& target, REWARD_TYPE flyObjectType,
                                        std::function<void()> callbackOnEachItem,
                                        std::function<void()> completeCallback);

    // Icons in the air now.
    int FlyingCount() const;
    // A rectangle's centre in this manager's canvas space.
    glm::vec2 CanvasPointOf(const engine::RectTransform& rect) const;

protected:
    void Init() override;

private:
    engine::Routine Launch(std::int32_t objectCount, engine::Handle<engine::RectTransform> start,
                           engine::Handle<engine::RectTransform> target, REWARD_TYPE type,
                           std::function<void()> callbackOnEachItem, std::function<void()> completeCallback);
    engine::GameObject& MakeIcon(REWARD_TYPE type);
};
