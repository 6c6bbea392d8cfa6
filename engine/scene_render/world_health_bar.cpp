/*
 * Turns a health bar's fields into one draw item per call, or none while hidden.
 */
#include "engine/scene_render/world_health_bar.h"

#include <algorithm>

#include "engine/game_object.h"

namespace engine {

void WorldHealthBar::appendWorldUi(std::vector<WorldUiItem>& out) const {
    if (!shown) return;
    WorldUiItem item;
    item.kind = WorldUiKind::HealthBar;
    item.worldPosition = transform().position() + offset;
    item.size = size;
    item.fill = std::clamp(fill, 0.0f, 1.0f);
    // Compares the clamped fill strictly: at 0.3 with lowFraction 0.3 the bar keeps `color`.
    item.color = item.fill < lowFraction ? lowColor : color;
    item.backColor = backColor;
    item.icon = icon;
    out.push_back(item);
}

}  // namespace engine
