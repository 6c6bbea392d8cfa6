#pragma once
// The worlds the game is made of: how many there are, how many zones each
// holds and which scene shows each. This is the one statement of these
// facts; Statics::maxWorldId and worldWiseMaxArea, the game manager, the
// data and save checks and the command line read them here.
#include <array>
#include <cstdint>

#include "game/core/enums.h"

namespace worlds {

// Zones (areas after the start) of world w at index w - 1.
inline constexpr std::array<std::int32_t, 4> kZonesPerWorld = {5, 6, 6, 6};
inline constexpr std::int32_t kCount = static_cast<std::int32_t>(kZonesPerWorld.size());

// The zones of a world; 0 for an id outside 1 ... kCount.
constexpr std::int32_t zonesIn(std::int32_t worldId) {
    return worldId >= 1 && worldId <= kCount ? kZonesPerWorld[static_cast<std::size_t>(worldId - 1)] : 0;
}

// Scene build indices: the bootstrap scene, then the SCENES values.
inline constexpr std::int32_t kBootstrapScene = 0;
inline constexpr std::int32_t kLoadingScene = static_cast<std::int32_t>(SCENES::LOADING);
inline constexpr std::int32_t kMainMenuScene = static_cast<std::int32_t>(SCENES::MAIN_MENU);
constexpr std::int32_t sceneOf(std::int32_t worldId) { return static_cast<std::int32_t>(SCENES::WORLD_1) + worldId - 1; }
inline constexpr std::int32_t kLastScene = sceneOf(kCount);
static_assert(kLastScene == static_cast<std::int32_t>(SCENES::WORLD_4), "one world scene per world");

}  // namespace worlds
