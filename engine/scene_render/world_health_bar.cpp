#include "engine/scene_render/world_health_bar.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/scene_render/render_field_names.h"

namespace engine {

void WorldHealthBar::describeFields(ComponentFields<WorldHealthBar>& f) {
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

void WorldHealthBar::appendWorldUi(std::vector<WorldUiItem>& out) const {
    if (!shown) return;
    WorldUiItem item;
    item.kind = WorldUiKind::HealthBar;
    item.worldPosition = transform().position() + offset;
    item.size = size;
    item.fill = std::clamp(fill, 0.0f, 1.0f);
    item.color = item.fill < lowFraction ? lowColor : color;
    item.backColor = backColor;
    item.icon = icon;
    out.push_back(item);
}

}  // namespace engine
