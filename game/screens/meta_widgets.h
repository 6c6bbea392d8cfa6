#pragma once
// The few building blocks the meta-game screens are made of, built in code
// under a screen's own rectangle: boxes laid out by anchors, panels, labels
// and buttons with a caption. Colours say what a thing is (game_palette).
#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/engine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/services/popup_base.h"

namespace meta_ui {

inline constexpr glm::vec4 kCard{0.16F, 0.19F, 0.25F, 0.95F};
inline constexpr glm::vec4 kCardSelected{0.22F, 0.36F, 0.52F, 0.98F};
inline constexpr glm::vec4 kCardLocked{0.10F, 0.11F, 0.14F, 0.95F};
inline constexpr glm::vec4 kCardEquipped{0.16F, 0.40F, 0.28F, 0.98F};
inline constexpr glm::vec4 kButton{0.95F, 0.62F, 0.10F, 1.0F};
inline constexpr glm::vec4 kButtonAlt{0.25F, 0.55F, 0.85F, 1.0F};
inline constexpr glm::vec4 kButtonOff{0.35F, 0.37F, 0.42F, 1.0F};
inline constexpr glm::vec4 kRefusal{1.0F, 0.0F, 0.0F, 1.0F};
inline constexpr glm::vec4 kWhite{1.0F};
inline constexpr glm::vec4 kDim{0.0F, 0.0F, 0.0F, 0.72F};

// A child of `parent` whose centre sits at `position` from `anchor` (min = max).
engine::RectTransform& Box(engine::Engine& e, const std::string& name, engine::GameObject& parent, glm::vec2 anchor,
                           glm::vec2 position, glm::vec2 size);
// A child stretched over the parent, inset by left, bottom, right, top.
engine::RectTransform& Fill(engine::Engine& e, const std::string& name, engine::GameObject& parent,
                            glm::vec4 insets = glm::vec4(0.0F));
engine::Image& Panel(engine::GameObject& o, glm::vec4 colour, float radius = 24.0F);
engine::Text& Label(engine::Engine& e, engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size, const std::string& text, float fontSize,
                    engine::HorizontalAlign align = engine::HorizontalAlign::Center, glm::vec4 colour = kWhite);

struct ButtonParts {
    engine::Button* button = nullptr;
    engine::Image* image = nullptr;
    engine::Text* caption = nullptr;
    engine::GameObject* object = nullptr;
};
ButtonParts MakeButton(engine::Engine& e, engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size, const std::string& caption, glm::vec4 colour,
                       std::function<void()> onClick, float fontSize = 40.0F);

// "F2": two decimals.
std::string TwoDecimals(float value);

}  // namespace meta_ui

namespace meta_ui {
// The top of `o`'s tree (its screen canvas): popups are made its last
// children so they draw over every bar and view.
engine::GameObject& OverlayParent(engine::GameObject& o);
// A popup's frame under `parent`: stretched, non-interactable and hidden
// until opened, with a dim background and a centred panel of `size`.
struct PopupFrame {
    engine::GameObject* root = nullptr;
    engine::GameObject* panel = nullptr;
};
PopupFrame BuildPopupFrame(engine::Engine& e, PopupBase& popup, glm::vec2 size);
}  // namespace meta_ui
