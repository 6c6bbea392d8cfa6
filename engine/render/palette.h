#pragma once
// Colours to draw with. The accent set is Okabe and Ito's palette, which
// stays distinguishable under the common forms of colour blindness
// (protanopia, deuteranopia, tritanopia). What each colour means in the game
// (friend, foe, coin, ...) is the game's: game/core/game_palette.h.
#include <glm/vec4.hpp>

namespace engine::palette {

constexpr glm::vec4 rgb(int r, int g, int b, float a = 1.0f) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, a};
}

// Okabe-Ito accents.
inline constexpr glm::vec4 kOrange = rgb(230, 159, 0);
inline constexpr glm::vec4 kSkyBlue = rgb(86, 180, 233);
inline constexpr glm::vec4 kBluishGreen = rgb(0, 158, 115);
inline constexpr glm::vec4 kYellow = rgb(240, 228, 66);
inline constexpr glm::vec4 kBlue = rgb(0, 114, 178);
inline constexpr glm::vec4 kVermillion = rgb(213, 94, 0);
inline constexpr glm::vec4 kReddishPurple = rgb(204, 121, 167);

// Neutrals for panels, text and the world.
inline constexpr glm::vec4 kInk = rgb(24, 28, 36);
inline constexpr glm::vec4 kPanel = rgb(30, 36, 48, 0.82f);
inline constexpr glm::vec4 kPanelLight = rgb(242, 244, 248);
inline constexpr glm::vec4 kText = rgb(250, 250, 250);
inline constexpr glm::vec4 kTextDim = rgb(176, 184, 196);
inline constexpr glm::vec4 kGround = rgb(118, 138, 104);
inline constexpr glm::vec4 kGroundLine = rgb(104, 122, 92);
inline constexpr glm::vec4 kSky = rgb(150, 182, 206);
inline constexpr glm::vec4 kStone = rgb(150, 150, 160);
inline constexpr glm::vec4 kBark = rgb(110, 78, 50);
inline constexpr glm::vec4 kLeaves = rgb(46, 110, 70);
inline constexpr glm::vec4 kSkin = rgb(238, 200, 170);

}  // namespace engine::palette
