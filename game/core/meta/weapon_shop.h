#pragma once
// The weapon rules of the meta-game: which weapons are unlocked, equipping,
// level upgrades for coins and rank-ups for weapon fragments, over the
// player record of the game manager (saved after every change). The weapon
// screen and its rank-up popup only show these numbers and forward presses.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/event.h"
#include "game/core/data/data_records.h"
#include "game/core/meta/purchase.h"

class GameManager;

// What a weapon card shows.
struct WeaponCardState {
    std::int32_t weaponId = 0;
    WEAPON_RANK rank = WEAPON_RANK::COMMON;
    std::int32_t level = 1;
    std::int32_t maxLevel = 1;
    bool unlocked = false;
    bool maxed = false;       // level has reached the rank's maximum
    bool equipped = false;
    bool maxRank = false;     // LEGENDARY: no rank-up
    std::int32_t upgradeCost = 0;
    std::int32_t rankUpCost = 0;  // 0 at the top rank
};

class WeaponShop {
public:
    WeaponShop() = delete;

    // Raised with the weapon id once a weapon is equipped (the hero's gun
    // controller changes its gun) and with the new level after an upgrade.
    static inline engine::Event<std::int32_t> OnWeaponEquip;
    static inline engine::Event<std::int32_t> OnWeaponUpgrade;
    // Raised with the weapon id on every upgrade press the tutorial filter
    // lets through, paid or refused (not enough coins, already at the
    // maximum): the menu tutorial's weapon step ends on the press, so a
    // player without coins is not held in it.
    static inline engine::Event<std::int32_t> OnWeaponUpgradePressed;
    // The weapon the main-menu tutorial lets the player equip and upgrade.
    static constexpr std::int32_t kTutorialWeaponId = 2;

    // Weapon 1 always; another once the current world has reached the
    // weapon's unlock world (+1). The same test decides the card's look and
    // whether it takes presses, so the two never disagree at the boundary.
    static bool IsUnlocked(const ShooterData& weapon, std::int32_t currentWorldId);
    static WeaponCardState Describe(GameManager& gm, const ShooterData& weapon);

    // Each refuses (Ignored) a locked weapon and one the running main-menu
    // tutorial does not name.
    static PurchaseResult Equip(GameManager& gm, const ShooterData& weapon, bool tutorialRunning);
    // Refuses a weapon not below its maximum level; then "Not Enough Coin!".
    static PurchaseResult Upgrade(GameManager& gm, const ShooterData& weapon, bool tutorialRunning);
    // "Not Enough Fragment!" before "Already Max Rank!"; the level is kept.
    static PurchaseResult RankUp(GameManager& gm, const ShooterData& weapon, bool tutorialRunning);
};
