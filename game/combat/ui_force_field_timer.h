#pragma once
// The force-field countdown over the hero's head: a bar and the seconds
// left, drawn at the screen point of the hero's position raised by
// `height`, shown while the personal field holds in toxic air. A penalty
// (a hit) flashes the number red and pops it to 1.3 times its size.
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/scene_render/world_ui_source.h"

class UIForceFieldTimer : public engine::ComponentOf<UIForceFieldTimer, engine::WorldUiSource> {
public:
    // Authored.
    float height = 5.0f;
    glm::vec4 color{0.34f, 0.71f, 0.91f, 1.0f};
    static void describeFields(engine::ComponentFields<UIForceFieldTimer>& f);

    static constexpr float kPenaltyPopSeconds = 0.15f;  // up to 1.3, then as long back
    static constexpr float kPenaltyScale = 1.3f;

    void awake() override;
    void SetSliderMaxValue(float maxValue);
    // Lowers the count by `value` seconds; at 0 or below it reads "0".
    void UpdateSlider(float value);
    void TimerPenaltyFeedback();
    void Hide() { shown_ = false; }

    bool IsShown() const { return shown_; }
    float Value() const { return value_; }
    const std::string& Text() const { return text_; }
    // The number's size now (1, up to 1.3 during a penalty) and whether it is red.
    float TextScale() const;
    bool IsFlashing() const { return penaltyLeft_ > 0.0f; }

    void advance(float dt, float unscaledDt) override;
    void appendWorldUi(std::vector<engine::WorldUiItem>& out) const override;

private:
    float max_ = 1.0f;
    float value_ = 0.0f;
    float penaltyLeft_ = 0.0f;
    bool shown_ = false;
    std::string text_ = "0";
};
