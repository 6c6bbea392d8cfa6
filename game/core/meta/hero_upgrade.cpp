/*
 * Works out the hero's present and next stats with their price, and sells one level at a time.
 * Upgrade decides and charges from the same Describe result that a view can show, so the shown
 * price and the charged price follow one rule. After the checks it takes both currencies, stores
 * the new level and then reports the spending.
 */
#include "game/core/meta/hero_upgrade.h"

#include "game/core/analytics_event_call.h"
#include "game/core/game_manager.h"
#include "game/core/live_progress.h"

HeroUpgradeState HeroUpgrade::Describe(GameManager& gm, const PlayerDataSO& data) {
    const GameProgress& p = LiveProgress::Get();
    HeroUpgradeState s;
    s.level = data.UpgradeLevel(p);
    s.maxed = !data.IsUpgradable(p);
    s.maxHealth = data.GetMaxHealth(p);
    s.healRate = data.GetHealRate(p);
    s.speed = data.GetSpeed(p);
    s.forceFieldDuration = data.GetForceFieldDuration(p);
    // At the maximum the next-level getters are not called; the present values are repeated
    // instead.
    s.nextMaxHealth = s.maxed ? s.maxHealth : data.GetMaxHealthForNextLevel(p);
    s.nextHealRate = s.maxed ? s.healRate : data.GetHealRateForNextLevel(p);
    s.nextSpeed = s.maxed ? s.speed : data.GetSpeedForNextLevel(p);
    s.nextForceFieldDuration = s.maxed ? s.forceFieldDuration : data.GetForceFieldDurationForNextLevel(p);
    s.coinCost = data.GetUpgradeCoinCost(p);
    s.fragmentCost = data.GetUpgradeFragmentCost(p);
    // Both balances must cover their price, and an exact match is enough.
    s.affordable = gm.GetCoinAmount() >= s.coinCost && gm.GetPlayerFragment() >= s.fragmentCost;
    return s;
}

PurchaseResult HeroUpgrade::Upgrade(GameManager& gm, const PlayerDataSO& data) {
    OnUpgradeButtonPressedAction.raise();
    // This is a copy, so the charges and the analytics below keep the prices of the level being
    // left even after the level has risen.
    const HeroUpgradeState before = Describe(gm, data);
    // Level below the maximum, never "not equal": a level past it stays put.
    if (before.maxed) return PurchaseResult::Ignored;
    // Tested after the maximum, so a fully upgraded hero is ignored rather than told that coins
    // are short.
    if (!before.affordable) return PurchaseResult::NotEnoughCoinOrFragment;

    gm.UpdateCoinAmount(-before.coinCost);
    gm.UpdatePlayerFragment(-before.fragmentCost);
    PlayerData& player = gm.GetPlayerData();
    player.upgradeLevel = before.level + 1;
    gm.UpdatePlayerData(player);

    // One purchase is reported as two item events, one for each currency, and each id goes with
    // its own currency event. The balances are read after the charge.
    const AnalyticsId coinUpgrade = AnalyticsEventCall::ItemUpgradeEvent("PlayerUpgradeCoin", player.upgradeLevel);
    AnalyticsEventCall::CurrencyEvent(engine::ResourceFlow::Sink, REWARD_TYPE::COIN, before.coinCost, gm.GetCoinAmount(),
                                      "PlayerUpgrade", "Player", coinUpgrade);
    const AnalyticsId fragmentUpgrade =
        AnalyticsEventCall::ItemUpgradeEvent("PlayerUpgradeFragment", player.upgradeLevel);
    AnalyticsEventCall::CurrencyEvent(engine::ResourceFlow::Sink, REWARD_TYPE::PLAYER_FRAGMENT, before.fragmentCost,
                                      gm.GetPlayerFragment(), "PlayerUpgrade", "Player", fragmentUpgrade);
    return PurchaseResult::Done;
}
