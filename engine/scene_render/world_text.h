#pragma once
// Text standing in the world (a price over a pad, a name over a building),
// drawn flat on top of the scene at the screen point of its object plus an
// offset. With a world height it grows and shrinks with the view like
// something in the world; without, it keeps a fixed pixel size. Either way
// it follows its object's scale. An optional icon leads the text (a coin
// before a price).
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/canvas_commands.h"
#include "engine/scene_render/render_field_names.h"
#include "engine/scene_render/world_ui_source.h"

namespace engine {

class WorldText : public ComponentOf<WorldText, WorldUiSource> {
public:
    std::string text;
    glm::vec4 color{1.0f};
    float fontSize = 20.0f;     // pixels before the UI scale, when worldHeight is 0
    float worldHeight = 0.0f;   // world units of the text's height; 0 = fontSize pixels
    glm::vec3 offset{0.0f};     // world units from the object
    Icon icon = Icon::None;
    glm::vec4 iconColor{1.0f};

    void SetText(std::string value) { text = std::move(value); }

    // Authored: text, color, fontSize, worldHeight, offset, icon (by name),
    // iconColor. A template, so the game's own labels declare the same fields.
    template <class T> static void describeFields(ComponentFields<T>& f) {
        f.field("text", &WorldText::text)
            .colour("color", &WorldText::color)
            .field("fontSize", &WorldText::fontSize)
            .field("worldHeight", &WorldText::worldHeight)
            .field("offset", &WorldText::offset)
            .field("icon", &WorldText::icon)
            .colour("iconColor", &WorldText::iconColor);
    }

    void appendWorldUi(std::vector<WorldUiItem>& out) const override;
};


}  // namespace engine
