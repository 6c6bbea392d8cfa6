#pragma once
// The bar over the hero's head, drawn by the world interface layer at the
// hero's position plus its offset while its object is shown.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/scene_render/world_ui_source.h"
#include "engine/static_reset.h"

class HeroHealthBar : public engine::ComponentOf<HeroHealthBar, engine::WorldUiSource> {
public:
    // Authored fields (defined with the combat types' registration).
    static void describeFields(engine::ComponentFields<HeroHealthBar>& f);
    glm::vec3 offset{0.0f, 3.5f, 0.0f};
    glm::vec4 color{0.0f, 0.62f, 0.45f, 1.0f};
    float fraction = 1.0f;

    // The world's health bars as one layer: hidden at once while a popup is
    // open, shown again a moment after the last one closes.
    static inline bool canvasShown = true;

    void SetFraction(float value);
    void appendWorldUi(std::vector<engine::WorldUiItem>& out) const override;

private:
    static inline const engine::StaticResetToken reset_ = engine::registerStaticReset([] { canvasShown = true; });
};
