/*
 * Launches reward icons one by one from a coroutine and lets each FlyingObject report its own
 * landing. Init prepares the canvas on which the icons fly, and CanvasPointOf converts both ends
 * into that canvas's space, which is what makes a flight between different canvases possible.
 * MakeIcon puts the icons directly under the manager, and FlyingCount relies on that by looking at
 * its direct children.
 */
#include "game/services/flyobject_manager.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/template_library.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_system.h"
#include "game/services/flying_object.h"
#include "game/services/reward_icons.h"

using Pellan::Model::FlyingObject;

// A rect or canvas already on the object is kept and a missing one is added; the canvas settings
// are overwritten either way.
void FlyobjectManager::Init() {
    DontDestroySingletonBehaviour::Init();
    engine::GameObject& self = gameObject();
    if (!self.getComponent<engine::RectTransform>()) self.addComponent<engine::RectTransform>();
    engine::Canvas* own = self.getComponent<engine::Canvas>();
    if (!own) own = &self.addComponent<engine::Canvas>();
    own->sortingOrder = kCanvasSortingOrder;
    own->screenFit = engine::ScreenFit::MatchWidthOrHeight;
    own->matchWidthOrHeight = 0.5f;
    canvas = own;
}

// Goes through screen pixels: source canvas to screen, then screen to the manager's canvas. With
// either canvas missing, or both the same, the centre is returned unconverted.
glm::vec2 FlyobjectManager::CanvasPointOf(const engine::RectTransform& rect) const {
    const glm::vec2 centre = rect.canvasRect().center();
    const engine::Canvas* from = rect.canvas();
    const engine::Canvas* into = canvas.get();
    if (!from || !into || from == into) return centre;
    glm::vec2 pixel{0.0f};
    if (from->isScreenSpace()) {
        pixel = from->canvasToScreen(centre);
    } else if (auto screen = engine::UiSystem::of(engine()).canvasRectToScreen(*from, engine::UiRect{centre, {0, 0}})) {
        pixel = screen->center();
    }
    return into->screenToCanvas(pixel);
}

engine::TaskHandle FlyobjectManager::CreateFlyObjects(std::int32_t objectCount, engine::RectTransform& start,
                                                      engine::RectTransform& target, REWARD_TYPE flyObjectType,
                                                      std::function<void()> callbackOnEachItem,
                                                      std::function<void()> completeCallback) {
    // The references become handles in this call, so the task can outlive both rectangles.
    return runTask(Launch(objectCount, start, target, flyObjectType, std::move(callbackOnEachItem),
                          std::move(completeCallback)));
}

engine::Routine FlyobjectManager::Launch(std::int32_t objectCount, engine::Handle<engine::RectTransform> start,
                                         engine::Handle<engine::RectTransform> target, REWARD_TYPE type,
                                         std::function<void()> callbackOnEachItem,
                                         std::function<void()> completeCallback) {
    engine::Random& random = engine::cosmeticRandom();
    // Declared outside the loop so that a rectangle destroyed between launches leaves its last
    // point in use.
    glm::vec2 from{0.0f}, to{0.0f};
    for (std::int32_t i = 0; i < objectCount; ++i) {
        // Read the ends at each launch: a popup may still be sliding in.
        if (const engine::RectTransform* s = start.get()) from = CanvasPointOf(*s);
        if (const engine::RectTransform* t = target.get()) to = CanvasPointOf(*t);
        engine::GameObject& icon = MakeIcon(type);
        const glm::vec2 scatter{static_cast<float>(random.range(-kScatter, kScatter)),
                                static_cast<float>(random.range(-kScatter, kScatter))};
        auto* rect = icon.getComponent<engine::RectTransform>();
        // Placed before Fly, whose move tween reads its position from the rect.
        rect->setCanvasPosition(from + scatter);
        icon.setActive(true);
        // The action is copied, not moved, because the next icon needs it too.
        icon.getComponent<FlyingObject>()->Fly(glm::vec3(to, 0.0f), callbackOnEachItem);
        // The upper bound of range is exclusive, so the + 1 makes 100 ms possible. The wait also
        // follows the last icon: three icons mean three gaps, nominally 30 to 300 ms in all,
        // before completeCallback.
        co_await engine::DelayMs{random.range(kMinLaunchGapMs, kMaxLaunchGapMs + 1)};
    }
    if (completeCallback) completeCallback();
}

engine::GameObject& FlyobjectManager::MakeIcon(REWARD_TYPE type) {
    engine::GameObject& self = gameObject();
    if (engine::GameObject* prefab = flyingObjectPrefab.get()) {
        engine::GameObject& copy = engine().instantiate(*prefab, &self);
        // Launch uses both components without a null check, so a template lacking one gets it
        // added to the copy.
        if (!copy.getComponent<engine::RectTransform>()) copy.addComponent<engine::RectTransform>();
        if (!copy.getComponent<FlyingObject>()) copy.addComponent<FlyingObject>();
        return copy;
    }
    auto& rect = engine::createUiElement(engine(), "FlyingReward", self, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0},
                                         {iconSize, iconSize});
    engine::Image& image = engine::addIconImage(rect.gameObject(), engine::Icon::None, glm::vec4(1.0f));
    ApplyRewardLook(image, type, CHEST_TYPE::SMALL);
    rect.gameObject().addComponent<FlyingObject>();
    return rect.gameObject();
}

int FlyobjectManager::FlyingCount() const {
    int count = 0;
    for (engine::GameObject* child : gameObject().children()) {
        if (FlyingObject* f = child ? child->getComponent<FlyingObject>() : nullptr; f && f->IsFlying()) ++count;
    }
    return count;
}
