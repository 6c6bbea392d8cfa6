/*
 * Turns a description of a button into a point that can be tapped. findTap gathers the buttons
 * under one root or under the canvases, filters them with the caller's test and passes the rest to
 * centreTap, which casts a ray through the UI to see what a tap there would reach. tapOnObject
 * runs that same check on a single object. Nothing is pressed here: the answer is a point, or
 * nothing.
 */
#include "app/autoplay/screen_taps.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_screen.h"
#include "engine/ui/ui_system.h"

namespace autoplay {

// Each axis scales on its own: on a 540x960 window the reference point (540, 960) lands on pixel
// (270, 480).
glm::vec2 referenceToScreen(glm::vec2 reference, glm::vec2 screenSize) {
    return reference * (screenSize / InputScript::kReference);
}

glm::vec2 screenToReference(glm::vec2 pixel, glm::vec2 screenSize) {
    return pixel * (InputScript::kReference / screenSize);
}

// The view points into the text component's own string, so copy it if it must outlive a change to
// that text.
std::string_view buttonLabel(const engine::Button& button) {
    const engine::GameObject& o = button.gameObject();
    if (const engine::Text* text = o.getComponent<engine::Text>()) return text->text;
    if (const engine::Text* text = o.getComponentInChildren<engine::Text>()) return text->text;
    return {};
}

namespace {

// A null `o` ends the walk at once and gives false, so a hit without an object counts as a miss.
bool isAncestorOrSelf(const engine::GameObject& ancestor, const engine::GameObject* o) {
    for (; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

// Where a tap at the centre of `object`'s rectangle lands, when it lands on
// `object` or one of its children.
std::optional<TapTarget> centreTap(engine::Engine& engine, const engine::GameObject& object) {
    if (!object.activeInHierarchy()) return std::nullopt;
    const engine::RectTransform* rect = object.getComponent<engine::RectTransform>();
    const engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!rect || !canvas) return std::nullopt;
    const engine::UiSystem& ui = engine::UiSystem::of(engine);
    const std::optional<engine::Rect> onScreen = ui.canvasRectToScreen(*canvas, rect->canvasRect());
    // Under two pixels on either side there is nothing worth aiming at.
    if (!onScreen || onScreen->size.x < 2.0f || onScreen->size.y < 2.0f) return std::nullopt;
    const glm::vec2 screen = engine::UiScreen::size();
    const glm::vec2 centre = onScreen->center();
    if (centre.x < 0.0f || centre.y < 0.0f || centre.x >= screen.x || centre.y >= screen.y) return std::nullopt;
    // The tap goes through the reference and back, as a script's would.
    const glm::vec2 reference = screenToReference(centre, screen);
    const std::optional<engine::UiHit> hit = ui.raycast(referenceToScreen(reference, screen));
    // A hit on a child counts, since a button's text or icon often lies over its centre.
    if (!hit || !isAncestorOrSelf(object, hit->object.get())) return std::nullopt;
    return TapTarget{reference};
}

std::string lower(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
    // above 127 can be as plain char.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

void shownCanvasRoots(engine::Engine& engine, std::vector<const engine::GameObject*>& out) {
    for (const engine::Canvas* canvas : engine::UiSystem::of(engine).canvasesInDrawOrder()) out.push_back(&canvas->gameObject());
    // Topmost first: a button over another is the one a tap reaches.
    std::reverse(out.begin(), out.end());
}

}  // namespace

std::optional<TapTarget> findTap(engine::Engine& engine, const engine::GameObject* root, const ButtonTest& test) {
    std::vector<const engine::GameObject*> roots;
    if (root) {
        roots.push_back(root);
    } else {
        shownCanvasRoots(engine, roots);
    }
    std::vector<engine::Button*> buttons;
    for (const engine::GameObject* r : roots) {
        if (!r->activeInHierarchy()) continue;
        buttons.clear();
        r->getComponentsInChildren(buttons);
        for (const engine::Button* button : buttons) {
            if (!button->isInteractable() || !test(*button)) continue;
            // A matching button that is covered or off the window does not end the search; the
            // next match gets its turn.
            if (std::optional<TapTarget> tap = centreTap(engine, button->gameObject())) return tap;
        }
    }
    return std::nullopt;
}

ButtonTest labelled(std::string_view label) {
    // The label is copied into the test, so the test may outlive the view passed in.
    return [wanted = lower(label)](const engine::Button& b) { return lower(buttonLabel(b)) == wanted; };
}

ButtonTest named(std::string_view objectName) {
    return [wanted = std::string(objectName)](const engine::Button& b) { return b.gameObject().name() == wanted; };
}

std::optional<TapTarget> tapOnObject(engine::Engine& engine, const engine::GameObject& object) {
    return centreTap(engine, object);
}

}  // namespace autoplay
