#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/engine.h"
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
    for (; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
            if (H* h = dynamic_cast<H*>(c.get())) return h;
        }
        if (const Canvas* canvas = o->getComponent<Canvas>(); canvas && canvas->isRootCanvas()) break;
    }
    return nullptr;
}

template <class H> const Component* asComponent(const Handle<H>& h) { return dynamic_cast<const Component*>(h.get()); }

}  // namespace

UiSystem& UiSystem::of(Engine& engine) {
    if (UiSystem* s = engine.findSystem<UiSystem>()) return *s;
    return engine.addSystem(std::make_unique<UiSystem>());
}

void UiSystem::attached(Engine& engine) {
    engine_ = &engine;
    // Canvases enabled before the system existed.
    std::vector<Canvas*> existing;
    engine.findAllActive<Canvas>(existing);
    for (Canvas* c : existing) canvasEnabled(*c);
}

void UiSystem::canvasEnabled(Canvas& canvas) {
    for (const Handle<Canvas>& h : canvases_) {
        if (h.get() == &canvas) return;
    }
    canvases_.emplace_back(canvas);
}

void UiSystem::canvasDisabled(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Handle<Canvas>& h) { return h.get() == &canvas || !h; });
}

void UiSystem::detached(Engine&) {
    canvases_.clear();
    press_ = Press{};
    list_.clear();
}

Icon UiSystem::iconFor(const Image& image) const {
    if (!image.sprite.empty()) {
        if (auto it = spriteIcons_.find(image.sprite); it != spriteIcons_.end()) return it->second;
    }
    return image.icon;
}

std::vector<Canvas*> UiSystem::canvasesInDrawOrder() const {
    std::vector<Canvas*> all;
    for (const Handle<Canvas>& h : canvases_) {
        Canvas* c = h.get();
        if (c && c->isActiveAndEnabled() && !c->gameObject().isTemplate() && c->isRootCanvas()) all.push_back(c);
    }
    const Camera cam = projectionCamera();
    auto depth = [&](const Canvas* c) { return glm::dot(c->transform().position() - cam.position, cam.forward()); };
    // Stable: ties keep the order the canvases were enabled in.
    std::stable_sort(all.begin(), all.end(), [&](const Canvas* a, const Canvas* b) {
        if (a->isScreenSpace() != b->isScreenSpace()) return !a->isScreenSpace();
        if (!a->isScreenSpace()) return depth(a) > depth(b);
        return a->sortingOrder < b->sortingOrder;
    });
    return all;
}

Camera UiSystem::projectionCamera() const {
    Camera cam = worldCamera_;
    cam.viewportSize = UiScreen::size();
    return cam;
}

std::optional<glm::vec2> UiSystem::screenToCanvas(const Canvas& canvas, glm::vec2 pixel) const {
    if (canvas.isScreenSpace()) return canvas.screenToCanvas(pixel);
    const Camera cam = projectionCamera();
    glm::vec3 origin, dir;
    cam.screenRay(pixel, origin, dir);
    const glm::vec3 planePoint = canvas.canvasToWorld(glm::vec2(0.0f));
    const glm::vec3 normal = canvas.transform().forward();
    const float facing = glm::dot(dir, normal);
    if (std::abs(facing) < 1e-6f) return std::nullopt;
    const float t = glm::dot(planePoint - origin, normal) / facing;
    if (t <= 0.0f) return std::nullopt;
    return canvas.worldToCanvas(origin + dir * t);
}

std::optional<Rect> UiSystem::canvasRectToScreen(const Canvas& canvas, const UiRect& r) const {
    glm::vec2 lo, hi;
    if (canvas.isScreenSpace()) {
        const glm::vec2 a = canvas.canvasToScreen(r.min), b = canvas.canvasToScreen(r.max());
        lo = glm::min(a, b);
        hi = glm::max(a, b);
    } else {
        const Camera cam = projectionCamera();
        const glm::vec2 corners[4] = {r.min, {r.max().x, r.min.y}, r.max(), {r.min.x, r.max().y}};
        lo = glm::vec2(INFINITY);
        hi = glm::vec2(-INFINITY);
        for (const glm::vec2& c : corners) {
            const glm::vec3 s = cam.worldToScreen(canvas.canvasToWorld(c));
            if (s.z <= 0.0f) return std::nullopt;
            lo = glm::min(lo, glm::vec2(s));
            hi = glm::max(hi, glm::vec2(s));
        }
    }
    return Rect{lo, hi - lo};
}

std::vector<JoystickArea*> UiSystem::joystickAreas() const {
    std::vector<JoystickArea*> sticks;
    for (Canvas* c : canvasesInDrawOrder()) c->gameObject().getComponentsInChildren<JoystickArea>(sticks);
    std::erase_if(sticks, [](const JoystickArea* j) { return !j->enabled(); });
    return sticks;
}

void UiSystem::rebuildLayouts() {
    std::vector<Slider*> sliders;
    for (Canvas* c : canvasesInDrawOrder()) {
        if (RectTransform* rt = c->getComponent<RectTransform>()) forceRebuildLayoutImmediate(*rt);
        c->gameObject().getComponentsInChildren<Slider>(sliders);
    }
    for (Slider* s : sliders) s->updateVisuals();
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
        e.canvasPosition = screenToCanvas(*canvas, screen).value_or(press.lastCanvas);
        e.pressCanvasPosition = screenToCanvas(*canvas, press.pressScreen).value_or(e.canvasPosition);
    }
    e.canvasDelta = e.canvasPosition - press.lastCanvas;
    return e;
}

void UiSystem::beginPress(glm::vec2 screen) {
    if (press_.active) endPress(press_.lastScreen, false);  // a release we never saw
    press_ = Press{};
    press_.active = true;
    press_.pressScreen = press_.lastScreen = screen;
    const std::optional<UiHit> hit = raycast(screen);
    press_.onUi = hit.has_value();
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
        const std::optional<UiHit> hit = raycast(screen);
        PointerClickHandler* under = hit ? findHandler<PointerClickHandler>(hit->object.get()) : nullptr;
        if (PointerClickHandler* c = p.click.get(); c && c == under) c->onPointerClick(eventFor(p, *asComponent(p.click), screen));
    }
    if (p.dragging) {
        if (DragHandler* d = p.drag.get()) d->onEndDrag(eventFor(p, *asComponent(p.drag), screen));
    }
}

void UiSystem::processInput(const InputState& state) {
    rebuildLayouts();
    for (JoystickArea* j : joystickAreas()) j->feedDirectInput(state.movementAxes());

    const PointerState& p = state.pointer;
    releasedOnUi_ = false;
    if (p.wentDown) beginPress(p.position);
    if (press_.active && !p.wentDown) movePress(p.position);
    if (press_.active && (p.released || !p.held)) {
        releasedOnUi_ = press_.onUi;
        endPress(p.position, true);
    }
    const bool overUi = raycast(p.position).has_value();
    Input::setUiFlags(overUi, press_.active ? press_.onUi : releasedOnUi_);
}

}  // namespace engine
