/*
 * Keeps handles to enabled canvases, layout groups, sliders and joystick areas, and uses them for
 * layout, drawing and pointer input. processInput() finds the element under the pointer with
 * raycast() and drives one press, kept in press_, through beginPress(), movePress() and
 * endPress(); eventFor() converts positions for the component that receives the event. Handles are
 * resolved again at each use, because a handler may have destroyed what they point to.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/engine.h"
#include "engine/ui/canvas_projection.h"
#include "engine/ui/input.h"
#include "engine/ui/joystick_area.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_screen.h"

namespace engine {
namespace {

// The first enabled handler of kind H on the element or its ancestors, up to
// its root canvas.
template <class H> H* findHandler(GameObject* o) {
    // The canvas test comes after the components, so handlers on the root canvas itself still
    // count; the walk does not go on to objects above it.
    for (; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
            if (H* h = dynamic_cast<H*>(c.get())) return h;
        }
        if (const Canvas* canvas = o->getComponent<Canvas>(); canvas && canvas->isRootCanvas()) break;
    }
    return nullptr;
}

// Crosses from a handler interface to the component that implements it. An empty handle gives
// null, so callers check the handle before dereferencing the result.
template <class H> const Component* asComponent(const Handle<H>& h) { return dynamic_cast<const Component*>(h.get()); }

}  // namespace

UiSystem& UiSystem::of(Engine& engine) {
    if (UiSystem* s = engine.findSystem<UiSystem>()) return *s;
    return engine.addSystem(std::make_unique<UiSystem>());
}

void UiSystem::attached(Engine& engine) {
    engine_ = &engine;
    // Those enabled before the system existed.
    std::vector<Canvas*> canvases;
    engine.findAllActive<Canvas>(canvases);
    // enlistIn() skips items already listed, so a canvas that has listed itself is not added
    // twice.
    for (Canvas* c : canvases) enlist(*c);
    std::vector<LayoutGroup*> groups;
    engine.findAllActive<LayoutGroup>(groups);
    for (LayoutGroup* g : groups) enlist(*g);
    std::vector<Slider*> sliders;
    engine.findAllActive<Slider>(sliders);
    for (Slider* s : sliders) enlist(*s);
    std::vector<JoystickArea*> sticks;
    engine.findAllActive<JoystickArea>(sticks);
    for (JoystickArea* j : sticks) enlist(*j);
}

void UiSystem::enlist(Canvas& c) { enlistIn(canvases_, c); }
void UiSystem::delist(Canvas& c) { delistFrom(canvases_, c); }
void UiSystem::enlist(LayoutGroup& g) { enlistIn(groups_, g); }
void UiSystem::delist(LayoutGroup& g) { delistFrom(groups_, g); }
void UiSystem::enlist(Slider& s) { enlistIn(sliders_, s); }
void UiSystem::delist(Slider& s) { delistFrom(sliders_, s); }
void UiSystem::enlist(JoystickArea& j) { enlistIn(sticks_, j); }
void UiSystem::delist(JoystickArea& j) { delistFrom(sticks_, j); }

void UiSystem::detached(Engine&) {
    canvases_.clear();
    groups_.clear();
    sliders_.clear();
    sticks_.clear();
    press_ = Press{};
    list_.clear();
}

Icon UiSystem::iconFor(const Image& image) const {
    if (!image.sprite.empty()) {
        // A registered sprite name wins over the image's own icon; an unregistered one falls back
        // to it.
        if (auto it = spriteIcons_.find(image.sprite); it != spriteIcons_.end()) return it->second;
    }
    return image.icon;
}

namespace {

// A stable sort that allocates nothing (std::stable_sort takes a buffer
// every call). The lists are a handful of canvases or layout groups, and
// arrive nearly sorted frame after frame.
template <class T, class Less>
void insertionSort(std::vector<T>& items, Less less) {
    for (std::size_t i = 1; i < items.size(); ++i) {
        // Only a strictly smaller item moves left, so equal ones keep their order. Input already
        // sorted costs one comparison per item.
        for (std::size_t j = i; j > 0 && less(items[j], items[j - 1]); --j) std::swap(items[j], items[j - 1]);
    }
}

}  // namespace

const std::vector<Canvas*>& UiSystem::canvasesInDrawOrder() const {
    std::vector<Canvas*>& all = drawOrderScratch_;
    all.clear();
    for (const Handle<Canvas>& h : canvases_) {
        Canvas* c = h.get();
        if (c && c->isActiveAndEnabled() && !c->gameObject().isTemplate() && c->isRootCanvas()) all.push_back(c);
    }
    const Camera cam = projectionCamera();
    // Distance along the view direction, not straight to the camera, so a canvas off to the side
    // does not count as farther for that.
    auto depth = [&](const Canvas* c) { return glm::dot(c->transform().position() - cam.position, cam.forward()); };
    // Stable: ties keep the order the canvases were enabled in.
    insertionSort(all, [&](const Canvas* a, const Canvas* b) {
        // World canvases come first. Among them, depths 5 and 12 draw as 12, then 5; screen
        // canvases with orders 0 and 3 draw as 0, then 3.
        if (a->isScreenSpace() != b->isScreenSpace()) return !a->isScreenSpace();
        if (!a->isScreenSpace()) return depth(a) > depth(b);
        return a->sortingOrder < b->sortingOrder;
    });
    return all;
}

Camera UiSystem::projectionCamera() const {
    Camera cam = worldCamera_;
    // Reading the size at each call keeps the projection in step with a resized window without
    // another setWorldCamera().
    cam.viewportSize = UiScreen::size();
    return cam;
}

std::optional<glm::vec2> UiSystem::screenToCanvas(const Canvas& canvas, glm::vec2 pixel) const {
    return CanvasProjection(canvas, projectionCamera()).toCanvas(pixel);
}

std::optional<Rect> UiSystem::canvasRectToScreen(const Canvas& canvas, const UiRect& r) const {
    return CanvasProjection(canvas, projectionCamera()).toScreen(r);
}

const std::vector<JoystickArea*>& UiSystem::joystickAreas() const {
    std::vector<JoystickArea*>& out = joystickScratch_;
    out.clear();
    for (const Handle<JoystickArea>& h : sticks_) {
        if (JoystickArea* j = h.get(); j && j->isActiveAndEnabled()) out.push_back(j);
    }
    return out;
}

namespace {

int depthOf(const GameObject& o) {
    int depth = 0;
    for (const GameObject* p = o.parent(); p; p = p->parent()) ++depth;
    return depth;
}

}  // namespace

void UiSystem::rebuildLayouts() {
    // Outer groups place before inner ones; fitting goes innermost first.
    std::vector<std::pair<int, LayoutGroup*>>& groups = layoutScratch_;
    groups.clear();
    for (const Handle<LayoutGroup>& h : groups_) {
        if (LayoutGroup* g = h.get(); g && g->isActiveAndEnabled()) groups.emplace_back(depthOf(g->gameObject()), g);
    }
    insertionSort(groups, [](const auto& a, const auto& b) { return a.first < b.first; });
    // For groups at depths 1, 2 and 4, fitting runs 4, 2, 1 and placing 1, 2, 4. An outer group
    // thus fits after the groups inside it, and an inner one places its children after its parents
    // have placed theirs.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) it->second->fitToContent();
    for (const auto& entry : groups) entry.second->placeChildren();
    for (const Handle<Slider>& h : sliders_) {
        if (Slider* s = h.get(); s && s->isActiveAndEnabled()) s->updateVisuals();
    }
    for (JoystickArea* j : joystickAreas()) j->placeImages();
}

void UiSystem::lateUpdate(float, float) { rebuildLayouts(); }

void UiSystem::render() {
    list_.clear();
    buildCanvasList(list_);
}

PointerEvent UiSystem::eventFor(const Press& press, const Component& receiver, glm::vec2 screen) const {
    PointerEvent e;
    e.screenPosition = screen;
    e.pressScreenPosition = press.pressScreen;
    e.dragging = press.dragging;
    const RectTransform* rt = receiver.getComponent<RectTransform>();
    const Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (canvas) {
        // When the pixel has no place on the canvas, the last known position stands in, which
        // makes the delta zero.
        e.canvasPosition = screenToCanvas(*canvas, screen).value_or(press.lastCanvas);
        e.pressCanvasPosition = screenToCanvas(*canvas, press.pressScreen).value_or(e.canvasPosition);
    }
    // lastCanvas moves on only after onDrag(), so the first drag event's delta covers the whole
    // way from the press: with a threshold of 10, moves to 6 and then 12 pixels give a delta for
    // all 12.
    e.canvasDelta = e.canvasPosition - press.lastCanvas;
    return e;
}

void UiSystem::beginPress(glm::vec2 screen, const std::optional<UiHit>& hit) {
    // The unfinished press gets its up event, and its end-drag if it was dragging, but no click.
    if (press_.active) endPress(press_.lastScreen, false);  // a release we never saw
    press_ = Press{};
    press_.active = true;
    press_.pressScreen = press_.lastScreen = screen;
    press_.onUi = hit.has_value();
    // A press off the UI stays active with empty handlers, so onUi keeps reporting false until the
    // release.
    if (!hit) return;
    press_.lastCanvas = hit->canvasPosition;
    GameObject* o = hit->object.get();
    press_.down = findHandler<PointerDownHandler>(o);
    press_.up = findHandler<PointerUpHandler>(o);
    press_.click = findHandler<PointerClickHandler>(o);
    press_.drag = findHandler<DragHandler>(o);
    // Handlers may change the tree; each call re-resolves its handle.
    if (PointerDownHandler* h = press_.down.get()) {
        h->onPointerDown(eventFor(press_, *asComponent(press_.down), screen));
    }
    if (DragHandler* d = press_.drag.get(); d && !d->usesDragThreshold()) {
        press_.dragging = true;
        d->onBeginDrag(eventFor(press_, *asComponent(press_.drag), screen));
    }
}

void UiSystem::movePress(glm::vec2 screen) {
    if (screen == press_.lastScreen) return;
    if (!press_.dragging && press_.drag && glm::length(screen - press_.pressScreen) >= dragThresholdPixels) {
        press_.dragging = true;
        // Compared as components, because the two handles point to different interfaces. A
        // component that handles both keeps its click; a drag taken by another one cancels it.
        if (asComponent(press_.drag) != asComponent(press_.click)) press_.eligibleForClick = false;
        if (DragHandler* d = press_.drag.get()) d->onBeginDrag(eventFor(press_, *asComponent(press_.drag), screen));
    }
    if (press_.dragging) {
        if (DragHandler* d = press_.drag.get()) {
            const PointerEvent e = eventFor(press_, *asComponent(press_.drag), screen);
            d->onDrag(e);
            press_.lastCanvas = e.canvasPosition;
        }
    }
    press_.lastScreen = screen;
}

void UiSystem::endPress(glm::vec2 screen, bool allowClick) {
    // Cleared first: a handler that starts a new press (or asks) sees none.
    const Press p = press_;
    press_ = Press{};
    if (PointerUpHandler* h = p.up.get()) h->onPointerUp(eventFor(p, *asComponent(p.up), screen));
    if (allowClick && p.eligibleForClick && p.click) {
        // Tested anew at the release point, after onPointerUp() has run: pressing one button and
        // releasing over another clicks neither.
        const std::optional<UiHit> hit = raycast(screen);
        PointerClickHandler* under = hit ? findHandler<PointerClickHandler>(hit->object.get()) : nullptr;
        if (PointerClickHandler* c = p.click.get(); c && c == under) c->onPointerClick(eventFor(p, *asComponent(p.click), screen));
    }
    if (p.dragging) {
        if (DragHandler* d = p.drag.get()) d->onEndDrag(eventFor(p, *asComponent(p.drag), screen));
    }
}

void UiSystem::processInput(const InputState& state) {
    // Layouts are those of the frame just drawn (rebuilt after the late
    // updates): the player pressed what was on the screen.
    for (JoystickArea* j : joystickAreas()) j->feedDirectInput(state.movementAxes());

    const PointerState& p = state.pointer;
    releasedOnUi_ = false;
    const std::optional<UiHit> under = raycast(p.position);
    if (p.wentDown) beginPress(p.position, under);
    if (press_.active && !p.wentDown) movePress(p.position);
    // A tap that goes down and up within one frame begins and ends in the same call. A pointer no
    // longer held also ends the press, even if no release was reported.
    if (press_.active && (p.released || !p.held)) {
        releasedOnUi_ = press_.onUi;
        endPress(p.position, true);
    }
    // On the frame of the release press_ is already cleared, so releasedOnUi_ carries the answer
    // for that frame; the next call starts by setting it false.
    Input::setUiFlags(under.has_value(), press_.active ? press_.onUi : releasedOnUi_);
}

}  // namespace engine
