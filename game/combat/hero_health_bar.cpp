/*
 * Appends one health bar item, filled to the clamped fraction, unless the shared canvas switch is
 * off.
 */
#include "game/combat/hero_health_bar.h"

#include <algorithm>

#include "engine/game_object.h"

void HeroHealthBar::SetFraction(float value) { fraction = std::clamp(value, 0.0f, 1.0f); }

void HeroHealthBar::appendWorldUi(std::vector<engine::WorldUiItem>& out) const {
    if (!canvasShown) return;
    engine::WorldUiItem bar;
    bar.kind = engine::WorldUiKind::HealthBar;
    bar.worldPosition = transform().position() + offset;
    bar.fill = fraction;
    // Below 0.35 the authored colour gives way to orange; exactly 0.35 keeps it.
    bar.color = fraction < 0.35f ? glm::vec4(0.84f, 0.37f, 0.0f, 1.0f) : color;
    bar.size = {90.0f, 12.0f};
    bar.icon = engine::Icon::Shield;
    out.push_back(std::move(bar));
}
