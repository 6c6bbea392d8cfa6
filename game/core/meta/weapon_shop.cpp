/*
 * Applies the unlock, equip, upgrade and rank-up rules to one weapon at a time. Each action first
 * refuses by lock and tutorial, and the two paid ones then take a Describe snapshot, which
 * supplies the price, level and rank for the rest of the call. The change is written straight into
 * the player's own record through a reference, and UpdatePlayerData is called afterwards to store
 * it. Events and analytics come after that store, except for the upgrade press event, which is
 * raised before the price is checked.
 */
#include "game/core/meta/weapon_shop.h"

#include "game/core/analytics_event_call.h"
#include "game/core/game_manager.h"
#include "game/core/live_progress.h"

namespace {

// The weapon's record; a save that lacks it (written before the weapon
// existed) gets one at the weapon's base rank, level 1.
WeaponSaveData& recordOf(GameManager& gm, const ShooterData& weapon) {
    WeaponDictionary& weapons = gm.GetPlayerData().GetUnlockedWeaponData();
    if (WeaponSaveData* saved = weapons.find(weapon.weaponId)) return *saved;
    weapons.set(weapon.weaponId, WeaponSaveData(weapon._baseWeaponRank, 1));
    // Looked up again so that the caller gets the stored record, not the temporary passed to set;
    // writes through the reference then reach the player data.
    return *weapons.find(weapon.weaponId);
}

}  // namespace

bool WeaponShop::IsUnlocked(const ShooterData& weapon, std::int32_t currentWorldId) {
    // A weapon with unlock world 2 opens when the current world is 3. Weapon 1 skips the
    // comparison.
    return weapon.weaponId == 1 || currentWorldId >= weapon._unlockWorldId + 1;
}

WeaponCardState WeaponShop::Describe(GameManager& gm, const ShooterData& weapon) {
    const GameProgress& progress = LiveProgress::Get();
    WeaponCardState s;
    s.weaponId = weapon.weaponId;
    s.rank = weapon.Rank(progress);
    s.level = weapon.Level(progress);
    s.maxLevel = weapon.GetCurrentMaxLevel(progress);
    s.unlocked = IsUnlocked(weapon, gm.GetPlayerData().currentWorldId);
    // A level past the maximum also counts as maxed.
    s.maxed = s.level >= s.maxLevel;
    s.equipped = gm.GetPlayerData().currentWeaponId == weapon.weaponId;
    s.maxRank = s.rank == WEAPON_RANK::LEGENDARY;
    s.upgradeCost = weapon.GetUpgradeCost(progress);
    // Without a next rank the cost keeps its default of 0.
    if (const std::optional<RankUpData> next = weapon.GetNextRankData(s.rank)) s.rankUpCost = next->rankUpCost;
    return s;
}

PurchaseResult WeaponShop::Equip(GameManager& gm, const ShooterData& weapon, bool tutorialRunning) {
    if (!IsUnlocked(weapon, gm.GetPlayerData().currentWorldId)) return PurchaseResult::Ignored;
    if (tutorialRunning && weapon.weaponId != kTutorialWeaponId) return PurchaseResult::Ignored;
    PlayerData& player = gm.GetPlayerData();
    player.currentWeaponId = weapon.weaponId;
    gm.UpdatePlayerData(player);
    // Raised after the player record is updated, so a listener that reads it finds the new weapon
    // id.
    OnWeaponEquip.raise(weapon.weaponId);
    return PurchaseResult::Done;
}

PurchaseResult WeaponShop::Upgrade(GameManager& gm, const ShooterData& weapon, bool tutorialRunning) {
    if (!IsUnlocked(weapon, gm.GetPlayerData().currentWorldId)) return PurchaseResult::Ignored;
    if (tutorialRunning && weapon.weaponId != kTutorialWeaponId) return PurchaseResult::Ignored;
    OnWeaponUpgradePressed.raise(weapon.weaponId);
    const WeaponCardState before = Describe(gm, weapon);
    // "Below the maximum", not "not at the maximum": a level past the
    // maximum (a damaged save, a lowered table) must not climb further.
    if (before.level >= before.maxLevel) return PurchaseResult::Ignored;
    const std::int32_t price = before.upgradeCost;
    if (gm.GetCoinAmount() < price) return PurchaseResult::NotEnoughCoin;

    gm.UpdateCoinAmount(-price);
    WeaponSaveData& record = recordOf(gm, weapon);
    // Counts from the snapshot rather than from the record, which recordOf may only just have
    // created.
    record.weaponLevel = before.level + 1;
    gm.UpdatePlayerData(gm.GetPlayerData());
    OnWeaponUpgrade.raise(record.weaponLevel);

    const AnalyticsId upgrade = AnalyticsEventCall::ItemUpgradeEvent(weapon.weaponName + " Upgrade", record.weaponLevel);
    AnalyticsEventCall::CurrencyEvent(engine::ResourceFlow::Sink, REWARD_TYPE::COIN, price, gm.GetCoinAmount(),
                                      "WeaponUpgrade", weapon.weaponName, upgrade);
    return PurchaseResult::Done;
}

PurchaseResult WeaponShop::RankUp(GameManager& gm, const ShooterData& weapon, bool tutorialRunning) {
    if (!IsUnlocked(weapon, gm.GetPlayerData().currentWorldId)) return PurchaseResult::Ignored;
    // Stricter than Equip and Upgrade: while the tutorial runs, even kTutorialWeaponId cannot rank
    // up.
    if (tutorialRunning) return PurchaseResult::Ignored;
    const WeaponCardState before = Describe(gm, weapon);
    const std::int32_t price = before.rankUpCost;
    // When there is no next rank the price is 0, so a balance of 0 still passes and the press is
    // answered by the maximum-rank refusal below.
    if (gm.GetWeaponFragment() < price) return PurchaseResult::NotEnoughFragment;
    if (before.maxRank) return PurchaseResult::AlreadyMaxRank;

    gm.UpdateWeaponFragment(-price);
    WeaponSaveData& record = recordOf(gm, weapon);
    // Adding 1 relies on the ranks being numbered consecutively from lowest to highest. The check
    // above has already turned LEGENDARY away, so the step cannot go past it.
    record.rank = static_cast<WEAPON_RANK>(toInt(before.rank) + 1);
    // Written explicitly because a record just created by recordOf starts at level 1; the weapon
    // keeps the level it was described with.
    record.weaponLevel = before.level;
    gm.UpdatePlayerData(gm.GetPlayerData());

    const AnalyticsId rankUp = AnalyticsEventCall::ItemUpgradeEvent(weapon.weaponName + " RankUp", toInt(record.rank));
    AnalyticsEventCall::CurrencyEvent(engine::ResourceFlow::Sink, REWARD_TYPE::WEAPON_FRAGMENT, price,
                                      gm.GetWeaponFragment(), "WeaponRankUp", weapon.weaponName, rankUp);
    return PurchaseResult::Done;
}
