#pragma once
// A scroll view: `content` moves inside `viewport` (the own rectangle when
// unset), dragged by the pointer on the axes that allow it and clamped so the
// content never leaves a gap while it is larger than the view. The
// normalised position is 0 at the left / bottom, 1 at the right / top, per
// axis; on an axis where the content fits inside the view it reads 0 and
// setting it does nothing.
#include <glm/vec2.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace engine {

class ScrollRect : public ComponentOf<ScrollRect>, public DragHandler {
public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = true;  // the player may drag sideways
    bool vertical = true;    // the player may drag up and down
    // Called with the new normalised position whenever it changes (drag or code).
    UiEvent<glm::vec2> onValueChanged;

    glm::vec2 normalizedPosition() const;
    void setNormalizedPosition(glm::vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setHorizontalNormalizedPosition(float x);
    void setVerticalNormalizedPosition(float y);

    void onBeginDrag(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    static void describeFields(ComponentFields<ScrollRect>& f) {
        f.field("content", &ScrollRect::content)
            .field("viewport", &ScrollRect::viewport)
            .field("horizontal", &ScrollRect::horizontal)
            .field("vertical", &ScrollRect::vertical);
    }

private:
    const RectTransform* viewRect() const;
    float axisPosition(int axis) const;
    void setAxis(int axis, float t);
    void moveContentBy(glm::vec2 canvasDelta);
    glm::vec2 dragStartContent_{0.0f};
    glm::vec2 dragStartPointer_{0.0f};
};

}  // namespace engine
