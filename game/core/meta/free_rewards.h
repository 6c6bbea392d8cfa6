#pragma once
// The shop's free rewards: currency cards on a 6-hour timer and a chest card
// on a 24-hour timer. What remains is worked out from the saved collection
// time and the clock, so it holds across restarts and background time, and a
// reward is credited at the press, before any icon flies.
#include <cstdint>
#include <optional>

#include "engine/date_time.h"
#include "engine/random.h"
#include "game/core/chest_reward.h"
#include "game/core/enums.h"
#include "game/core/meta/purchase.h"
#include "game/core/save/save_records.h"

class GameManager;

enum class FreeRewardKind : std::int32_t { Coin = 0, PlayerFragment = 1, WeaponFragment = 2, Chest = 3 };

class FreeRewards {
public:
    FreeRewards() = delete;

    // How many icons fly to the counter for a currency card (coins are
    // paid in this many equal whole parts; a remainder is not paid).
    static constexpr std::int32_t kCoinIcons = 50;
    static constexpr std::int32_t kFragmentIcons = 10;

    // A currency card's kind: WEAPON_FRAGMENT and PLAYER_FRAGMENT their
    // own, anything else the coin card.
    static FreeRewardKind KindOf(REWARD_TYPE currencyType);
    static std::int32_t TimerSeconds(FreeRewardKind kind);
    static engine::DateTime CollectionTime(const GameMetaData& meta, FreeRewardKind kind);
    // Seconds until the card is ready again; 0 when ready (never collected
    // included).
    static float RemainingSeconds(const GameMetaData& meta, FreeRewardKind kind, const engine::DateTime& now);
    static bool IsAvailable(const GameMetaData& meta, FreeRewardKind kind, const engine::DateTime& now) {
        return RemainingSeconds(meta, kind, now) <= 0;
    }
    // What the coin card pays for `rewardAmount`: 50 x (amount / 50).
    static std::int32_t CoinsPaid(std::int32_t rewardAmount);

    // Credits the card's reward at once, saves the collection time and (for
    // player fragments) schedules the "ready again" notification. Ignored
    // while the card is counting down, so a second tap pays nothing.
    static PurchaseResult CollectCurrency(GameManager& gm, REWARD_TYPE currencyType, std::int32_t rewardAmount);
    // The free chest: opened at once (never takes a slot), its reward
    // rolled and granted before the reward popup shows it.
    static std::optional<ChestReward> CollectChest(GameManager& gm, CHEST_TYPE chestType, engine::Random& random);
};
