#pragma once
// What the game's colours and icons mean. Meaning is never carried by colour
// alone: friend and foe, pickups and warnings each also have their own icon
// shape and, where it matters, a text label.
//
//   friendly (hero, own buildings, allies) ... blue         + shield / circle icons
//   hostile (enemies, enemy bases)         ... vermillion   + cross / triangle-down icons
//   coins                                   ... yellow       + the coin icon (a ringed disc)
//   radiation tokens, toxic areas           ... bluish green + bolt icon
//   warnings, danger banner                 ... orange       + triangle-up icon, pulsing
//   health: full bars use bluish green, low bars vermillion, and a low bar
//           also pulses, so the change is visible without telling hues apart.
#include <glm/vec4.hpp>

#include "engine/render/canvas_commands.h"
#include "engine/render/palette.h"

namespace game_palette {

inline constexpr glm::vec4 kFriendly = engine::palette::kBlue;
inline constexpr glm::vec4 kHostile = engine::palette::kVermillion;
inline constexpr glm::vec4 kCoin = engine::palette::kYellow;
inline constexpr glm::vec4 kToken = engine::palette::kBluishGreen;
inline constexpr glm::vec4 kWarning = engine::palette::kOrange;
inline constexpr glm::vec4 kHealthHigh = engine::palette::kBluishGreen;
inline constexpr glm::vec4 kHealthLow = engine::palette::kVermillion;
inline constexpr glm::vec4 kForceField = engine::palette::kSkyBlue;

inline constexpr engine::Icon kCoinIcon = engine::Icon::RingedDisc;
inline constexpr engine::Icon kTokenIcon = engine::Icon::Bolt;

}  // namespace game_palette
