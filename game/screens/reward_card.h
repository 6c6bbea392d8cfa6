#pragma once
// One card of the victory screen: a reward (coins, XP, fragments, a chest)
// with its amount, or an announcement of something the next zone unlocks
// (a weapon, turret or power-up with its name and a corner badge).
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/handle.h"
#include "engine/ui/graphic.h"
#include "game/services/ui_manager.h"

class RewardCard : public engine::ComponentOf<RewardCard> {
public:
    static constexpr float kPopSeconds = 0.2f;

    // Authored (built by Create when not given).
    engine::Handle<engine::Image> cardBg;
    engine::Handle<engine::Image> iconImg;
    engine::Handle<engine::Text> amountText;  // may be absent
    engine::Handle<engine::Text> nameText;    // may be absent
    engine::Handle<engine::Image> indicatorImg;
    engine::Handle<engine::Text> indicatorText;
    // 0 weapon, 1 turret, 2 power-up.
    std::vector<UiSprite> indicatorSprites;
    // Run time.
    std::int32_t currentAmount = 0;

    static void describeFields(engine::ComponentFields<RewardCard>& f);

    // A card built in code under `parent`: an ordinary one (amount) or an
    // announcement (name and badge).
    static RewardCard& Create(engine::Engine& engine, engine::GameObject& parent, bool announcement);

    // Pops the card in and fills it. The icon's look comes as a sprite (or,
    // for a reward, from the reward's own look when the sprite is unset).
    void SetView(const UiSprite& bgSprite, const UiSprite& iconSprite, std::int32_t amount,
                 const std::string& indicator, float scaling, const glm::vec3& pos, const std::string& name);
    // Adds to the card and the same number of coins to the player.
    void UpdateAmount(std::int32_t val);
    // Adds to the shown amount only (the coins were credited already).
    void AddToShownAmount(std::int32_t val);

private:
    void WriteAmount();
};
