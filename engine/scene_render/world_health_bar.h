#pragma once
// A health bar over its object (a unit, a base, the payload), drawn flat on
// top of the scene at the screen point of the object plus an offset. Game
// code sets `fill`; below `lowFraction` the bar takes `lowColor`, so a
// nearly dead enemy reads as such at a glance (the bar's length says it too).
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/authored_fields.h"
#include "engine/render/canvas_commands.h"
#include "engine/render/palette.h"
#include "engine/scene_render/render_field_names.h"
#include "engine/scene_render/world_ui_source.h"

namespace engine {


class WorldHealthBar : public ComponentOf<WorldHealthBar, WorldUiSource> {
public:
    float fill = 1.0f;  // 0..1
    glm::vec4 color = palette::kBluishGreen;
    glm::vec4 lowColor = palette::kVermillion;
    float lowFraction = 0.3f;
    glm::vec4 backColor{0.0f, 0.0f, 0.0f, 0.6f};
    glm::vec2 size{80.0f, 10.0f};      // pixels before the UI scale
    glm::vec3 offset{0.0f, 2.5f, 0.0f};  // world units above the object
    Icon icon = Icon::None;            // a badge at the bar's left end
    bool shown = true;

    // Authored: fill, color, lowColor, lowFraction, backColor, size, offset,
    // icon, shown. A template, so the game's own bars declare the same fields.
    template <class T> static void describeFields(ComponentFields<T>& f) {
        f.field("fill", &WorldHealthBar::fill)
            .colour("color", &WorldHealthBar::color)
            .colour("lowColor", &WorldHealthBar::lowColor)
            .field("lowFraction", &WorldHealthBar::lowFraction)
            .colour("backColor", &WorldHealthBar::backColor)
            .field("size", &WorldHealthBar::size)
            .field("offset", &WorldHealthBar::offset)
            .field("icon", &WorldHealthBar::icon)
            .field("shown", &WorldHealthBar::shown);
    }

    void appendWorldUi(std::vector<WorldUiItem>& out) const override;
};

}  // namespace engine
