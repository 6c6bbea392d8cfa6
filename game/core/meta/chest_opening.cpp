/*
 * Takes a chest from locked, through its countdown, to its reward. The state is not ticked:
 * RemainingSeconds derives it from the start time and the current time, and Slot turns that into
 * what a slot shows. StartOpening lets one chest run at a time and schedules the notice for its
 * end; Open pays out once the time has run out, then deletes the chest.
 */
#include "game/core/meta/chest_opening.h"

#include <algorithm>
#include <cmath>

#include "game/core/game_manager.h"
#include "game/core/statics.h"

// An unstarted chest reports its full time; a started one never goes below zero, so 130 seconds
// into a 100-second chest gives 0.
float ChestOpening::RemainingSeconds(const Chest& chest, const engine::DateTime& now) {
    const float total = static_cast<float>(Statics::GetChestOpenningTime(chest.chestType));
    if (!chest.HasChestStartedOpenning()) return total;
    return std::max(0.0F, total - now.secondsSince(chest.GetChestStartOpenTime()));
}

const Chest* ChestOpening::Find(const ChestData& chests, std::string_view chestId) {
    for (const Chest& chest : chests.GetAllChests())
        if (chest.chestId == chestId) return &chest;
    return nullptr;
}

// The first chest found in the slot decides the result; with none, the state keeps its defaults
// apart from slotId.
ChestSlotState ChestOpening::Slot(const ChestData& chests, std::int32_t slotId, const engine::DateTime& now) {
    ChestSlotState s;
    s.slotId = slotId;
    for (const Chest& chest : chests.GetAllChests()) {
        if (chest.slotId != slotId) continue;
        s.chest = &chest;
        s.remainingSeconds = RemainingSeconds(chest, now);
        s.look = !chest.HasChestStartedOpenning() ? ChestSlotLook::Locked
                 : s.remainingSeconds > 0         ? ChestSlotLook::CountingDown
                                                  : ChestSlotLook::Ready;
        break;
    }
    return s;
}

// Excludes no chest, so the caller must first rule out its own. A chest whose countdown is over
// still counts until it is deleted.
bool ChestOpening::IsAnyOtherChestOpenning(const ChestData& chests) {
    const auto& all = chests.GetAllChests();
    return std::any_of(all.begin(), all.end(), [](const Chest& c) { return c.HasChestStartedOpenning(); });
}

PurchaseResult ChestOpening::StartOpening(GameManager& gm, std::string_view chestId) {
    const Chest* chest = Find(gm.GetChestData(), chestId);
    if (chest == nullptr || chest->HasChestStartedOpenning()) return PurchaseResult::Ignored;
    if (IsAnyOtherChestOpenning(gm.GetChestData())) return PurchaseResult::AnotherChestOpening;
    const std::int32_t slot = chest->slotId;
    gm.StartChestOpening(chestId);
    // Looked up again to read the start time from the record as it stands after the call above.
    chest = Find(gm.GetChestData(), chestId);
    // Rounded down to whole seconds: 59.9 left schedules the notice in 59.
    const auto seconds = static_cast<std::int32_t>(std::floor(RemainingSeconds(*chest, engine::DateTime::now())));
    const NotificationType type = slot == 0   ? NotificationType::CHEST_OPEN_SCHEDULE_SLOT_ONE
                                  : slot == 1 ? NotificationType::CHEST_OPEN_SCHEDULE_SLOT_TWO
                                              : NotificationType::CHEST_OPEN_SCHEDULE_SLOT_THREE;
    gm.ScheduleNotification(type, "Chest Opened", "Your chest is ready to open", 0, 0, seconds);
    return PurchaseResult::Done;
}

std::optional<OpenedChest> ChestOpening::Open(GameManager& gm, std::string_view chestId, engine::Random& random) {
    const Chest* chest = Find(gm.GetChestData(), chestId);
    if (chest == nullptr || !chest->HasChestStartedOpenning()) return std::nullopt;
    if (RemainingSeconds(*chest, engine::DateTime::now()) > 0) return std::nullopt;
    // The type is copied and the reward drawn while the chest still exists, because
    // DeleteOpenedChest removes it below.
    OpenedChest opened{chest->chestType, GetChestReward(chest->chestType, random)};
    gm.GrantChestReward(opened.reward);
    gm.DeleteOpenedChest(chestId);
    return opened;
}

ChestReward ChestOpening::GetChestReward(CHEST_TYPE type, engine::Random& random) {
    struct Ranges {
        std::int32_t coinLo, coinHi, fragmentLo, fragmentHi;
    };
    // Any type other than SMALL or MEDIUM gets the last, highest ranges.
    const Ranges r = type == CHEST_TYPE::SMALL    ? Ranges{1, 6, 5, 11}
                     : type == CHEST_TYPE::MEDIUM ? Ranges{8, 16, 20, 31}
                                                  : Ranges{20, 31, 30, 51};
    ChestReward reward;
    // Coins come in hundreds, so a draw of 5 pays 500; the two fragment counts are separate draws
    // from the same range and can differ.
    reward.rewardCoin = random.range(r.coinLo, r.coinHi) * 100;
    reward.playerFragment = random.range(r.fragmentLo, r.fragmentHi);
    reward.weaponFragment = random.range(r.fragmentLo, r.fragmentHi);
    return reward;
}
