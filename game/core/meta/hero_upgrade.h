#pragma once
// The hero's single upgrade level, bought with coins and player fragments
// together, up to the data's maximum level.
#include <cstdint>

#include "engine/event.h"
#include "game/core/data/data_records.h"
#include "game/core/meta/purchase.h"

class GameManager;

// The four stat cards and the price, as the player-upgrade view shows them.
struct HeroUpgradeState {
    std::int32_t level = 1;
    bool maxed = false;
    float maxHealth = 0, healRate = 0, speed = 0, forceFieldDuration = 0;
    // The next level's values; at the maximum the present values again.
    float nextMaxHealth = 0, nextHealRate = 0, nextSpeed = 0, nextForceFieldDuration = 0;
    std::int32_t coinCost = 0;
    std::int32_t fragmentCost = 0;
    bool affordable = false;
};

class HeroUpgrade {
public:
    HeroUpgrade() = delete;

    // Raised on every press of the upgrade button, before any check.
    static inline engine::Event<> OnUpgradeButtonPressedAction;

    static HeroUpgradeState Describe(GameManager& gm, const PlayerDataSO& data);
    // Ignored at (or past) the maximum level; "Not Enough Coin or Upgrade
    // Fragment!" when either price is not covered (nothing is taken).
    static PurchaseResult Upgrade(GameManager& gm, const PlayerDataSO& data);
};
