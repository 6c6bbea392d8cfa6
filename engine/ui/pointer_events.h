#pragma once
// Pointer events as UI components receive them. The UI system sends each
// event to the first component on the hit element or its ancestors that
// handles that kind (so a label on a button hands its touch to the button).
// Components opt in by also deriving from the handler interfaces.
#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

struct PointerEvent {
    std::int32_t pointerId = 0;
    glm::vec2 screenPosition{0.0f};       // pixels, y down
    glm::vec2 pressScreenPosition{0.0f};  // where the press went down
    // The same in the receiving element's canvas (units, y up).
    glm::vec2 canvasPosition{0.0f};
    glm::vec2 pressCanvasPosition{0.0f};
    glm::vec2 canvasDelta{0.0f};          // since the previous event of this press
    bool dragging = false;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEvent& e) = 0;
};

// Sent to the element that received the down, wherever the pointer is now.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEvent& e) = 0;
};

// Down and up on the same handler, with no drag of another element between.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEvent& e) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onBeginDrag(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent& e) = 0;
    virtual void onEndDrag(const PointerEvent&) {}
    // false: the drag begins with the press (sliders, the joystick); true:
    // only after the pointer moved a few pixels, so a tap stays a tap.
    virtual bool usesDragThreshold() const { return true; }
};

}  // namespace engine
