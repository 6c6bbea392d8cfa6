#pragma once
// The canvas model's frame work: routes the pointer to UI elements (from
// feedInput, before the frame's updates), rebuilds layouts after the late
// updates, and in the render slot writes every canvas into one CanvasList in
// draw order (world canvases farthest first, then screen canvases by sorting
// order; within a canvas, parents before children, siblings in order), which
// the front end draws over the world (RenderFrame::canvas).
//
// Pointer routing: the press goes to the topmost graphic with a raycast
// target under it (screen canvases over world ones, higher sorting order
// first, later siblings over earlier), skipping everything under a canvas
// group that does not block raycasts and everything a mask cuts away. Each
// event then goes to the first handler of its kind on that element or its
// ancestors. A click needs the down and the up on the same handler; a drag of
// another element (a scroll view under a button) cancels the click.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/frame_system.h"
#include "engine/handle.h"
#include "engine/input_state.h"
#include "engine/render/camera.h"
#include "engine/render/canvas_commands.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Engine;
class GameObject;
class JoystickArea;
class LayoutGroup;
class Slider;

struct UiHit {
    ObjectHandle object;       // the element whose graphic was hit
    Handle<Graphic> graphic;
    Handle<Canvas> canvas;
    glm::vec2 canvasPosition{0.0f};
};

class UiSystem final : public FrameSystem {
public:
    // The Engine's UI system; added on first use.
    static UiSystem& of(Engine& engine);

    void attached(Engine& engine) override;
    void detached(Engine&) override;
    void lateUpdate(float dt, float unscaledDt) override;
    void render() override;

    // The camera world canvases are seen through (the game's main camera;
    // the viewport follows the UI screen size).
    void setWorldCamera(const Camera& camera) { worldCamera_ = camera; }
    const Camera& worldCamera() const { return worldCamera_; }
    // Named sprites of the data drawn as the front end's icon shapes.
    void setSpriteIcon(std::string name, Icon icon) { spriteIcons_[std::move(name)] = icon; }
    Icon iconFor(const Image& image) const;
    // Pixels the pointer must travel before a press becomes a drag.
    float dragThresholdPixels = 10.0f;

    // One frame of pointer input (feedInput calls it).
    void processInput(const InputState& state);
    // Every layout group, slider and joystick image of every canvas, now.
    void rebuildLayouts();

    // The topmost raycast target under a window pixel.
    std::optional<UiHit> raycast(glm::vec2 screenPixel) const;
    bool pressActive() const { return press_.active; }

    // The list drawn this frame (filled in the render slot).
    const CanvasList& canvasList() const { return list_; }
    // Appends every canvas's draw commands to `out`.
    void buildCanvasList(CanvasList& out) const;

    // Canvases, layout groups, sliders and joystick areas list themselves
    // while enabled (their onEnable / onDisable), so a frame never searches
    // the scene for them.
    void enlist(Canvas& c);
    void delist(Canvas& c);
    void enlist(LayoutGroup& g);
    void delist(LayoutGroup& g);
    void enlist(Slider& s);
    void delist(Slider& s);
    void enlist(JoystickArea& j);
    void delist(JoystickArea& j);
    // Root canvases that are active and enabled, in draw order. The list is
    // rebuilt in a buffer kept between calls (no allocation once warm), so it
    // is valid only until the next call.
    const std::vector<Canvas*>& canvasesInDrawOrder() const;
    // Canvas space <-> window pixels for either kind of canvas; nullopt when
    // a world canvas is behind the camera or seen edge-on.
    std::optional<glm::vec2> screenToCanvas(const Canvas& canvas, glm::vec2 pixel) const;
    std::optional<Rect> canvasRectToScreen(const Canvas& canvas, const UiRect& rect) const;

private:
    struct Press {
        bool active = false;
        bool onUi = false;
        bool dragging = false;
        bool eligibleForClick = true;
        Handle<PointerDownHandler> down;
        Handle<PointerUpHandler> up;
        Handle<PointerClickHandler> click;
        Handle<DragHandler> drag;
        glm::vec2 pressScreen{0.0f};
        glm::vec2 lastScreen{0.0f};
        glm::vec2 lastCanvas{0.0f};
    };

    void beginPress(glm::vec2 screen, const std::optional<UiHit>& hit);
    void movePress(glm::vec2 screen);
    void endPress(glm::vec2 screen, bool allowClick);
    PointerEvent eventFor(const Press& press, const Component& receiver, glm::vec2 screen) const;
public:
    // The world camera with the UI screen as its viewport.
    Camera projectionCamera() const;

private:
    // Like canvasesInDrawOrder(): a kept buffer, valid until the next call.
    const std::vector<JoystickArea*>& joystickAreas() const;
    mutable std::vector<Canvas*> drawOrderScratch_;
    mutable std::vector<JoystickArea*> joystickScratch_;
    std::vector<std::pair<int, LayoutGroup*>> layoutScratch_;

    Engine* engine_ = nullptr;  // the Engine owns this system and outlives it
    Camera worldCamera_;
    std::map<std::string, Icon, std::less<>> spriteIcons_;
    template <class T> static void enlistIn(std::vector<Handle<T>>& list, T& item) {
        for (const Handle<T>& h : list) {
            if (h.get() == &item) return;
        }
        list.emplace_back(item);
    }
    template <class T> static void delistFrom(std::vector<Handle<T>>& list, T& item) {
        std::erase_if(list, [&](const Handle<T>& h) { return h.get() == &item || !h; });
    }

    // In the order they were enabled (canvases: ties of the draw order).
    std::vector<Handle<Canvas>> canvases_;
    std::vector<Handle<LayoutGroup>> groups_;
    std::vector<Handle<Slider>> sliders_;
    std::vector<Handle<JoystickArea>> sticks_;
    Press press_;
    bool releasedOnUi_ = false;
    CanvasList list_;
};

}  // namespace engine
