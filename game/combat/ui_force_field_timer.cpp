/*
 * Counts down the force field's remaining time and draws it as a bar with a number.
 * SetSliderMaxValue() starts and shows a count, callers then take time off through UpdateSlider(),
 * and advance() runs only the penalty pop, not the count. appendWorldUi() turns the current state
 * into two items, the bar and its label.
 */
#include "game/combat/ui_force_field_timer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/game_object.h"
#include "engine/render/palette.h"
#include "game/combat/ui_health_bar.h"

void UIForceFieldTimer::describeFields(engine::ComponentFields<UIForceFieldTimer>& f) {
    f.field("height", &UIForceFieldTimer::height).colour("color", &UIForceFieldTimer::color);
}

void UIForceFieldTimer::awake() {
    shown_ = false;
    penaltyLeft_ = 0.0f;
}

void UIForceFieldTimer::SetSliderMaxValue(float maxValue) {
    // Kept above 0 because the bar's fill divides by it.
    max_ = maxValue > 0.0f ? maxValue : 1.0f;
    value_ = maxValue;
    penaltyLeft_ = 0.0f;
    shown_ = true;
    // Taking off 0 leaves the count alone and writes its text.
    UpdateSlider(0.0f);
}

void UIForceFieldTimer::UpdateSlider(float value) {
    value_ -= value;
    if (value_ <= 0.0f) {
        value_ = 0.0f;
        text_ = "0";
        return;
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.0f", value_);
    text_ = buffer;
}

void UIForceFieldTimer::TimerPenaltyFeedback() { penaltyLeft_ = 2.0f * kPenaltyPopSeconds; }

float UIForceFieldTimer::TextScale() const {
    if (penaltyLeft_ <= 0.0f) return 1.0f;
    // Up over the first half, back over the second, eased in and out.
    const float t = 1.0f - penaltyLeft_ / (2.0f * kPenaltyPopSeconds);
    // With 0.225 of the 0.3 seconds left, t is 0.25, half is 0.5 and eased is 0.5, which gives a
    // scale of 1.15.
    const float half = t < 0.5f ? t * 2.0f : (1.0f - t) * 2.0f;
    const float eased = 0.5f - 0.5f * std::cos(half * 3.14159265f);
    return 1.0f + (kPenaltyScale - 1.0f) * eased;
}

void UIForceFieldTimer::advance(float, float unscaledDt) {
    // Unscaled time keeps the pop at its pace when game time is slowed or stopped.
    penaltyLeft_ = std::max(0.0f, penaltyLeft_ - unscaledDt);
}

void UIForceFieldTimer::appendWorldUi(std::vector<engine::WorldUiItem>& out) const {
    if (!shown_ || !UIHealthBar::canvasShown) return;
    const glm::vec3 at = transform().position() + glm::vec3(0.0f, height, 0.0f);
    engine::WorldUiItem bar;
    bar.kind = engine::WorldUiKind::HealthBar;
    bar.worldPosition = at;
    bar.size = {110.0f, 14.0f};
    bar.fill = std::clamp(value_ / max_, 0.0f, 1.0f);
    bar.color = color;
    bar.icon = engine::Icon::Shield;
    out.push_back(bar);
    engine::WorldUiItem label;
    label.kind = engine::WorldUiKind::Label;
    label.worldPosition = at;
    label.screenOffset = {0.0f, -24.0f};
    label.text = text_;
    label.textSize = 26.0f;
    label.scale = TextScale();
    label.color = IsFlashing() ? engine::palette::kVermillion : engine::palette::kText;
    out.push_back(label);
}
