#pragma once
// The few pieces the end-of-fight screens are built from when they are not
// authored: a centred box, a label, a button, a bar. Sizes are canvas units
// of the portrait reference (1080 x 1920).
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/engine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace screen_widgets {

// The dim behind the world's popups (victory, defeat, settings): a deep
// navy that lets the world show through, never plain black.
inline constexpr glm::vec4 kPopupDim{0.02f, 0.03f, 0.06f, 0.78f};

// A child centred on the parent's centre at `offset`.
engine::RectTransform& box(engine::Engine& engine, const std::string& name, engine::GameObject& parent,
                           glm::vec2 offset, glm::vec2 size);
// A filled rounded rectangle (decorative: it catches no touches).
engine::Image& panel(engine::GameObject& o, glm::vec4 colour, float cornerRadius);
engine::Text& label(engine::Engine& engine, const std::string& name, engine::GameObject& parent, glm::vec2 offset,
                    glm::vec2 size, const std::string& text, float fontSize, glm::vec4 colour);
// A rounded button with a centred bold caption.
engine::Button& button(engine::Engine& engine, const std::string& name, engine::GameObject& parent, glm::vec2 offset,
                       glm::vec2 size, const std::string& caption, glm::vec4 colour);
// A horizontal bar: track, fill (a Slider drives it) and nothing to drag.
engine::Slider& bar(engine::Engine& engine, const std::string& name, engine::GameObject& parent, glm::vec2 offset,
                    glm::vec2 size, glm::vec4 fillColour);

}  // namespace screen_widgets
