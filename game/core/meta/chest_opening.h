#pragma once
// The chest rules: the three slots' looks and countdowns, starting one chest
// at a time, and opening a ready chest. Every countdown is worked out from
// the saved start time and the clock, never counted down frame by frame, so
// it is right after a restart and after any time in the background.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/date_time.h"
#include "engine/random.h"
#include "game/core/chest_reward.h"
#include "game/core/meta/purchase.h"
#include "game/core/save/save_records.h"

class GameManager;

enum class ChestSlotLook : std::int32_t { Empty = 0, Locked = 1, CountingDown = 2, Ready = 3 };

struct ChestSlotState {
    std::int32_t slotId = 0;
    ChestSlotLook look = ChestSlotLook::Empty;
    const Chest* chest = nullptr;  // valid until the chest list changes
    float remainingSeconds = 0;    // full opening time while locked, 0 when ready
};

struct OpenedChest {
    CHEST_TYPE chestType = CHEST_TYPE::SMALL;
    ChestReward reward;
};

class ChestOpening {
public:
    ChestOpening() = delete;

    // Seconds left: the whole opening time for a chest not started, never below 0.
    static float RemainingSeconds(const Chest& chest, const engine::DateTime& now);
    static ChestSlotState Slot(const ChestData& chests, std::int32_t slotId, const engine::DateTime& now);
    static const Chest* Find(const ChestData& chests, std::string_view chestId);
    static bool IsAnyOtherChestOpenning(const ChestData& chests);

    // "Another Chest Opening" while a saved chest has started; else starts
    // it (saved) and schedules the slot's "Chest Opened" notification for
    // the moment it is ready.
    static PurchaseResult StartOpening(GameManager& gm, std::string_view chestId);

    // A started, ready chest: its reward is rolled and granted at once (one
    // economy save) and the chest deleted, before any reveal is shown, so an
    // interrupted reveal loses nothing and the same chest never pays twice.
    // Nothing for an unknown, unstarted or still counting chest.
    static std::optional<OpenedChest> Open(GameManager& gm, std::string_view chestId, engine::Random& random);

    // Three rolls in this order: coins = r1 x 100, player fragments, weapon fragments.
    static ChestReward GetChestReward(CHEST_TYPE type, engine::Random& random);
};
