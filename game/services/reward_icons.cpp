/*
 * Chooses the picture for a reward. rewardIcon is a fixed mapping from type and chest size to
 * shape and colour; ApplyRewardLook tries the UI manager's sprite first and falls back on that
 * mapping. Both paths set the image's enabled flag, so an image hidden by an earlier call can show
 * again.
 */
#include "game/services/reward_icons.h"

#include "engine/render/palette.h"
#include "engine/ui/graphic.h"
#include "game/services/ui_manager.h"
#include "game/core/game_palette.h"

RewardIcon rewardIcon(REWARD_TYPE type, CHEST_TYPE chest) {
    namespace p = engine::palette;
    switch (type) {
    case REWARD_TYPE::COIN: return {game_palette::kCoinIcon, game_palette::kCoin};
    case REWARD_TYPE::RADIATION_TOKEN: return {game_palette::kTokenIcon, game_palette::kToken};
    case REWARD_TYPE::XP: return {engine::Icon::Star, p::kSkyBlue};
    case REWARD_TYPE::PLAYER_FRAGMENT: return {engine::Icon::Heart, p::kReddishPurple};
    case REWARD_TYPE::WEAPON_FRAGMENT: return {engine::Icon::Diamond, p::kOrange};
    case REWARD_TYPE::CHEST:
        switch (chest) {
        case CHEST_TYPE::SMALL: return {engine::Icon::Shield, p::kStone};
        case CHEST_TYPE::MEDIUM: return {engine::Icon::Shield, p::kSkyBlue};
        case CHEST_TYPE::LARGE: return {engine::Icon::Shield, p::kYellow};
        case CHEST_TYPE::NONE: break;
        }
        // Reached for NONE and for a size outside the cases, so such a chest stays hidden.
        return {engine::Icon::None, glm::vec4(0.0f), false};
    }
    // A type with no case above ends here and is hidden too.
    return {engine::Icon::None, glm::vec4(1.0f), false};
}

void ApplyRewardLook(engine::Image& image, REWARD_TYPE type, CHEST_TYPE chest) {
    if (const UiManager* ui = UiManager::GetInstance()) {
        const UiSprite sprite = ui->GetRewardSprite(type, chest);
        if (sprite.set) {
            sprite.ApplyTo(image);
            image.setEnabled(true);
            return;
        }
    }
    const RewardIcon look = rewardIcon(type, chest);
    image.icon = look.icon;
    image.color = look.color;
    image.setEnabled(look.shown);
}
