/*
 * Turns a press on a free card into a grant and a restarted countdown. Both collect functions read
 * the clock once, refuse while time remains, and store that same reading as the new collection
 * time, so the check and the next countdown share one instant. The saved times sit in the game
 * metadata, one per kind, and currency cards reach theirs through timeOf. The reminder delay comes
 * from the same TimerSeconds that the countdown uses.
 */
#include "game/core/meta/free_rewards.h"

#include <algorithm>
#include <cmath>

#include "game/core/game_manager.h"
#include "game/core/meta/chest_opening.h"
#include "game/core/statics.h"

namespace {

// Hands back a reference into the metadata, so CollectCurrency can assign through it. Coin leaves
// the switch and shares the final return, which also covers a value outside the enum.
engine::DateTime& timeOf(GameMetaData& meta, FreeRewardKind kind) {
    switch (kind) {
        case FreeRewardKind::PlayerFragment: return meta.freePlayerFragmentCollectionTime;
        case FreeRewardKind::WeaponFragment: return meta.freeWeaponFragmentCollectionTime;
        case FreeRewardKind::Chest: return meta.freeChestCollectionTime;
        case FreeRewardKind::Coin: break;
    }
    return meta.freeCoinCollectionTime;
}

}  // namespace

FreeRewardKind FreeRewards::KindOf(REWARD_TYPE currencyType) {
    if (currencyType == REWARD_TYPE::WEAPON_FRAGMENT) return FreeRewardKind::WeaponFragment;
    if (currencyType == REWARD_TYPE::PLAYER_FRAGMENT) return FreeRewardKind::PlayerFragment;
    return FreeRewardKind::Coin;
}

std::int32_t FreeRewards::TimerSeconds(FreeRewardKind kind) {
    return kind == FreeRewardKind::Chest ? Statics::freeChestResetTimeInSec : Statics::freeRewardResetTimeInSec;
}

engine::DateTime FreeRewards::CollectionTime(const GameMetaData& meta, FreeRewardKind kind) {
    // The cast only lets the const caller reuse timeOf; the time is returned by value, so nothing
    // is written through it.
    return timeOf(const_cast<GameMetaData&>(meta), kind);
}

float FreeRewards::RemainingSeconds(const GameMetaData& meta, FreeRewardKind kind, const engine::DateTime& now) {
    const engine::DateTime collected = CollectionTime(meta, kind);
    // The reset time marks a card never collected, so it is tested before any subtraction.
    if (collected == Statics::resetDateTime) return 0;
    const float elapsed = now.secondsSince(collected);
    // A collection time in the future (the clock was set back) waits at
    // most one full timer, never longer.
    const float total = static_cast<float>(TimerSeconds(kind));
    // With a 21600 s timer, a card collected 3600 s ago has 18000 s left. One stamped 3600 s in
    // the future would give 25200 and is held at 21600.
    return std::clamp(total - elapsed, 0.0F, total);
}

std::int32_t FreeRewards::CoinsPaid(std::int32_t rewardAmount) {
    // Integer division drops the remainder: 120 gives 2 x 50 = 100, and 49 gives 0. A negative
    // amount also pays 0.
    return std::max(0, rewardAmount / kCoinIcons) * kCoinIcons;
}

PurchaseResult FreeRewards::CollectCurrency(GameManager& gm, REWARD_TYPE currencyType, std::int32_t rewardAmount) {
    const FreeRewardKind kind = KindOf(currencyType);
    const engine::DateTime now = engine::DateTime::now();
    if (!IsAvailable(gm.GetGameMetaData(), kind, now)) return PurchaseResult::Ignored;
    // KindOf never yields Chest, so that case only completes the switch.
    switch (kind) {
        case FreeRewardKind::Coin: gm.UpdateCoinAmount(CoinsPaid(rewardAmount)); break;
        case FreeRewardKind::PlayerFragment: gm.UpdatePlayerFragment(rewardAmount); break;
        case FreeRewardKind::WeaponFragment: gm.UpdateWeaponFragment(rewardAmount); break;
        case FreeRewardKind::Chest: break;
    }
    GameMetaData& meta = gm.GetGameMetaData();
    timeOf(meta, kind) = now;
    gm.UpdateGameMetadata(meta);
    if (kind == FreeRewardKind::PlayerFragment)
        gm.ScheduleNotification(NotificationType::SIX_HOUR_PLAYER_FRAGMENT, "FREE Fragment !",
                                "Free Fragments Are Ready To Collect !", 0, 0, TimerSeconds(kind));
    return PurchaseResult::Done;
}

std::optional<ChestReward> FreeRewards::CollectChest(GameManager& gm, CHEST_TYPE chestType, engine::Random& random) {
    const engine::DateTime now = engine::DateTime::now();
    if (!IsAvailable(gm.GetGameMetaData(), FreeRewardKind::Chest, now)) return std::nullopt;
    GameMetaData& meta = gm.GetGameMetaData();
    // Here the countdown restarts before the roll and the grant, the reverse of the order in
    // CollectCurrency.
    meta.freeChestCollectionTime = now;
    gm.UpdateGameMetadata(meta);
    const ChestReward reward = ChestOpening::GetChestReward(chestType, random);
    gm.GrantChestReward(reward);
    gm.ScheduleNotification(NotificationType::CHEST_TWENTY_FOUR_HOUR, "Free Chest", "Your Free Chest is Ready to Collect!",
                            0, 0, TimerSeconds(FreeRewardKind::Chest));
    return reward;
}
