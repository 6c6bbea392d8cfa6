#pragma once
// The SHOP view's free rewards: coins, player fragments and weapon fragments
// every 6 hours and a free chest every 24 hours. A ready card shows "FREE"
// and lights the shop section's badge; a collected one counts down, worked
// out every frame from the saved collection time. The reward is credited at
// the press (FreeRewards); the flying icons only show it.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui/graphic.h"
#include "game/core/enums.h"
#include "game/core/in_game_notification.h"

struct FreeRewardCardView {
    REWARD_TYPE currencyType = REWARD_TYPE::COIN;  // CHEST for the chest card
    std::int32_t rewardAmount = 0;
    bool available = false;
    engine::Handle<engine::Image> bg;
    engine::Handle<engine::Text> amountText, timerText;
    engine::ObjectHandle freeText;
    InGameNotificationTriggerer triggerer;
};

class FreeRewardsPanel : public engine::ComponentOf<FreeRewardsPanel> {
public:
    // Authored: what the cards give.
    std::int32_t coinAmount = 1000, playerFragmentAmount = 10, weaponFragmentAmount = 10;
    CHEST_TYPE chestType = CHEST_TYPE::SMALL;
    // The badge the ready cards light (the shop section of the bottom bar).
    engine::Handle<InGameNotificationReceiver> receiver;
    static void describeFields(engine::ComponentFields<FreeRewardsPanel>& f) {
        f.field("coinAmount", &FreeRewardsPanel::coinAmount)
            .field("playerFragmentAmount", &FreeRewardsPanel::playerFragmentAmount)
            .field("weaponFragmentAmount", &FreeRewardsPanel::weaponFragmentAmount)
            .field("chestType", &FreeRewardsPanel::chestType)
            .field("receiver", &FreeRewardsPanel::receiver);
    }

    void awake() override;
    void start() override;
    void update() override;
    void CollectButtonPressed(std::size_t card);

    std::array<FreeRewardCardView, 4> cards;

private:
    std::int64_t frameCount_ = 0;
};
