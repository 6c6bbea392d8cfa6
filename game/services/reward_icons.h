#pragma once
// How a reward looks wherever it is shown (cards, flying icons, counters):
// an icon shape and its colour. Meaning never rests on colour alone: each
// kind has its own shape.
#include <glm/vec4.hpp>

#include "engine/render/canvas_commands.h"
#include "game/core/enums.h"

struct RewardIcon {
    engine::Icon icon = engine::Icon::None;
    glm::vec4 color{1.0f};
    // Drawn at all (a chest of no size has no picture).
    bool shown = true;
};

RewardIcon rewardIcon(REWARD_TYPE type, CHEST_TYPE chest = CHEST_TYPE::NONE);

namespace engine { class Image; }
// Shows the reward on `image`: the UI manager's authored sprite when it has
// one, else the default look above (hidden for a chest of no size).
void ApplyRewardLook(engine::Image& image, REWARD_TYPE type, CHEST_TYPE chest = CHEST_TYPE::NONE);
