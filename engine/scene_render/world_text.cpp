#include "engine/scene_render/world_text.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/game_object.h"

namespace engine {

void WorldText::appendWorldUi(std::vector<WorldUiItem>& out) const {
    if (text.empty() || color.a <= 0.0f) return;
    WorldUiItem item;
    item.kind = WorldUiKind::Label;
    item.worldPosition = transform().position() + offset;
    item.text = text;
    item.color = color;
    item.textSize = fontSize;
    item.worldHeight = worldHeight;
    item.icon = icon;
    item.iconColor = iconColor;
    // Shrinks and grows with its object (a pad that scales away takes its price along).
    const glm::vec3 scale = glm::abs(transform().lossyScale());
    item.scale = std::max({scale.x, scale.y, scale.z});
    if (item.scale <= 0.0f) return;
    out.push_back(std::move(item));
}

}  // namespace engine
