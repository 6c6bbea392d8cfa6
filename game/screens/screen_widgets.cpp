/*
 * Creates the basic widgets as child objects with fixed styling and returns the new component for
 * further changes. box() places the object; label(), button() and bar() build on it and add their
 * components, while panel() adds a filled image to an object that already exists.
 */
#include "game/screens/screen_widgets.h"

#include "engine/render/palette.h"
#include "engine/ui/ui_elements.h"

namespace screen_widgets {

engine::RectTransform& box(engine::Engine& engine, const std::string& name, engine::GameObject& parent,
                           glm::vec2 offset, glm::vec2 size) {
    // Anchors and pivot all sit at the centre, so offset is the distance from the parent's centre
    // to the child's centre.
    return engine::createUiElement(engine, name, parent, glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), offset,
                                   size);
}

engine::Image& panel(engine::GameObject& o, glm::vec4 colour, float cornerRadius) {
    return engine::addIconImage(o, engine::Icon::None, colour, cornerRadius);
}

engine::Text& label(engine::Engine& engine, const std::string& name, engine::GameObject& parent, glm::vec2 offset,
                    glm::vec2 size, const std::string& text, float fontSize, glm::vec4 colour) {
    auto& t = box(engine, name, parent, offset, size).gameObject().addComponent<engine::Text>(text);
    t.fontSize = fontSize;
    t.color = colour;
    t.bold = true;
    t.align = engine::HorizontalAlign::Center;
    t.verticalAlign = engine::VerticalAlign::Middle;
    // Long text is not broken to fit the width, so callers must choose a size and font that hold
    // it.
    t.wrap = false;
    t.shadowColor = glm::vec4(0.0f, 0.0f, 0.0f, 0.5f);
    return t;
}

engine::Button& button(engine::Engine& engine, const std::string& name, engine::GameObject& parent, glm::vec2 offset,
                       glm::vec2 size, const std::string& caption, glm::vec4 colour) {
    engine::GameObject& o = box(engine, name, parent, offset, size).gameObject();
    auto& img = o.addComponent<engine::Image>();
    img.color = colour;
    // Corner and caption follow the height: a button 100 high gets a radius of 30 and a font size
    // of 42.
    img.cornerRadius = size.y * 0.3f;
    auto& b = o.addComponent<engine::Button>();
    label(engine, "Caption", o, {0, 0}, size, caption, size.y * 0.42f, engine::palette::kText);
    return b;
}

engine::Slider& bar(engine::Engine& engine, const std::string& name, engine::GameObject& parent, glm::vec2 offset,
                    glm::vec2 size, glm::vec4 fillColour) {
    engine::GameObject& o = box(engine, name, parent, offset, size).gameObject();
    // Half the height as radius makes the ends fully round, for example 20 on a bar 40 high.
    engine::Image& track = panel(o, engine::palette::kInk, size.y * 0.5f);
    track.raycastTarget = false;
    // Anchored to the whole track with no extra size, so the fill follows the track's size. The
    // pivot is at the left edge.
    auto& fill = engine::createUiElement(engine, "Fill", o, {0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    panel(fill.gameObject(), fillColour, size.y * 0.5f);
    auto& slider = o.addComponent<engine::Slider>();
    // The slider displays a value set by code and does not answer the player.
    slider.interactable = false;
    slider.fillRect = fill;
    return slider;
}

}  // namespace screen_widgets
