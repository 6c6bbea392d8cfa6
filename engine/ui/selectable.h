#pragma once
// Widgets the player presses: buttons, toggles, sliders. Each is
// interactable only when its own flag and every canvas group above it allow;
// a widget that is not interactable still catches the pointer (the touch does
// not fall through to the world) but does nothing with it.
#include <glm/vec2.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Selectable : public Component {
public:
    bool interactable = true;
    // Own flag, enabled and active, and every canvas group above agreeing.
    bool isInteractable() const;
};

// True when no canvas group on `object` or above it forbids interaction.
bool groupsAllowInteraction(const GameObject& object);

class Button : public ComponentOf<Button, Selectable>, public PointerClickHandler {
public:
    UiEvent<> onClick;
    void onPointerClick(const PointerEvent&) override;
    static void describeFields(ComponentFields<Button>& f) { f.field("interactable", &Button::interactable); }
};

class Toggle : public ComponentOf<Toggle, Selectable>, public PointerClickHandler {
public:
    UiEvent<bool> onValueChanged;
    // Shown while on (the check mark); follows isOn.
    Handle<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    void onPointerClick(const PointerEvent&) override;
    // The flag itself, not setIsOn: a copy is made before its references
    // point into it, and the setter would switch the original's mark.
    static void describeFields(ComponentFields<Toggle>& f) {
        f.field("interactable", &Toggle::interactable).field("graphic", &Toggle::graphic).field("isOn", &Toggle::isOn_);
    }

private:
    bool isOn_ = false;
};

enum class SliderDirection : std::int32_t { LeftToRight = 0, RightToLeft, BottomToTop, TopToBottom };

template <> struct EnumFieldName<SliderDirection> { static constexpr std::string_view name = "SliderDirection"; };

class Slider : public ComponentOf<Slider, Selectable>, public PointerDownHandler, public DragHandler {
public:
    UiEvent<float> onValueChanged;
    // The filled part is stretched from the start to the value; the handle
    // sits at the value. Both are optional.
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    bool wholeNumbers = false;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // Any range, also reversed (min above max); the value is kept inside it.
    void setMinValue(float v);
    void setMaxValue(float v);
    float value() const { return value_; }
    // Clamped (and rounded with wholeNumbers); listeners hear real changes only.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // 0..1 between min and max (0 when they are equal).
    float normalizedValue() const;
    void setNormalizedValue(float t);

    // Moves the fill and the handle to the value (the UI system calls it
    // before drawing; setters call it too).
    void updateVisuals();

    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    bool usesDragThreshold() const override { return false; }
    // The members themselves, not the setters: those move the fill and the
    // handle, which a copy still shares with its original until its
    // references are pointed into it.
    static void describeFields(ComponentFields<Slider>& f) {
        f.field("interactable", &Slider::interactable)
            .field("fillRect", &Slider::fillRect)
            .field("handleRect", &Slider::handleRect)
            .field("direction", &Slider::direction)
            .field("wholeNumbers", &Slider::wholeNumbers)
            .field("minValue", &Slider::min_)
            .field("maxValue", &Slider::max_)
            .field("value", &Slider::value_);
    }
    // Listed with the UI system while enabled (its visuals follow each frame).
    void onEnable() override;
    void onDisable() override;

private:
    float clampValue(float v) const;
    void setFromPointer(glm::vec2 canvasPosition);
    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
};

}  // namespace engine
