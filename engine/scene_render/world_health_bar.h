#pragma once
// A health bar over its object (a unit, a base, the payload), drawn flat on
// top of the scene at the screen point of the object plus an offset. Game
// code sets `fill`; below `lowFraction` the bar takes `lowColor`, so a
// nearly dead enemy reads as such at a glance (the bar's length says it too).
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/canvas_commands.h"
#include "engine/render/palette.h"
#include "engine/scene_render/world_ui_source.h"

namespace engine {

template <class> class ComponentFields;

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

    // Authored: fill, color, lowColor, lowFraction, backColor, size, offset, icon, shown.
    static void describeFields(ComponentFields<WorldHealthBar>& f);

    void appendWorldUi(std::vector<WorldUiItem>& out) const override;
};

}  // namespace engine
