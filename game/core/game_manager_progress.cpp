// Experience, rewards, chests, world completion and the return
// notifications of the game manager.
#include <algorithm>
#include <limits>

#include "engine/date_time.h"
#include "game/core/chest_slots.h"
#include "game/core/game_manager.h"
#include "game/core/save/save_load_manager.h"
#include "game/core/analytics_event_call.h"
#include "game/core/mobile_notification_controller.h"

namespace {

// Turns rewards, chest actions and finished worlds into changes of the saved records, and
// schedules the return notifications. GrantReward is the hub: it sends each entry to a currency
// method, to GrantXp or to GrantChest, and these save their own record. The chest methods edit
// chestData and then write the whole chest file. The notification path starts at the permission
// event, passes the time checks in ScheduleInitNotifications and ends in ScheduleNotification,
// which saves the times together with the new id.
constexpr std::int64_t kSixHoursInSec = 6 * 3600;
constexpr std::int64_t kTwentyFourHoursInSec = 24 * 3600;

}  // namespace

// --- experience ---------------------------------------------------------------

void GameManager::GrantXp(std::int32_t xpAmount) {
    constexpr std::int64_t kMaxLevel = std::numeric_limits<std::int32_t>::max();
    // 64 bits: xp + amount may pass the 32-bit range, and the requirement
    // saturates from level 83 on, so the loop always ends.
    const std::int64_t startLevel = playerData.currentXpLevel;
    std::int64_t level = startLevel;
    // Experience is kept as progress within the current level. If 30 is held, 120 is granted and
    // the next two levels cost 100 and 150, the total of 150 pays for one level and the remaining
    // 50 stays as xp.
    std::int64_t total = std::int64_t{playerData.xp} + xpAmount;
    // At the highest level there is no next requirement. The 0 is never compared, because the loop
    // tests the level first.
    std::int64_t required = level < kMaxLevel ? PlayerData::GetXPforLevel(static_cast<std::int32_t>(level + 1)) : 0;
    while (level < kMaxLevel && total >= required) {
        total -= required;
        ++level;
        // The test keeps level + 1 inside the 32-bit range when the last step has just reached the
        // maximum.
        if (level < kMaxLevel) required = PlayerData::GetXPforLevel(static_cast<std::int32_t>(level + 1));
    }
    playerData.currentXpLevel = static_cast<std::int32_t>(level);
    // What is left is below one requirement, so it fits; a negative grant
    // never takes experience below zero.
    playerData.xp = static_cast<std::int32_t>(std::clamp<std::int64_t>(total, 0, kMaxLevel));
    // One save and one refresh cover the whole grant, however many levels it paid for.
    SaveLoadManager::SavePlayerData(playerData);
    RefreshXp();
}

// --- rewards --------------------------------------------------------------------

void GameManager::GrantReward(const std::vector<RewardTypeAndAmount>& rewards, CHEST_TYPE chestType) {
    // Entries are applied one after another, each with its own save, so a later entry sees the
    // result of the earlier ones.
    for (const RewardTypeAndAmount& reward : rewards) {
        switch (reward.rewardType) {
            case REWARD_TYPE::COIN:
                UpdateCoinAmount(reward.amount);
                // Sent after the coins are added, so the balance in the event already includes
                // this reward.
                AnalyticsEventCall::CurrencyEvent(engine::ResourceFlow::Source, REWARD_TYPE::COIN, reward.amount,
                                                  GetCoinAmount(), "WORLD COMPLETE REWARD", "1", std::nullopt);
                break;
            // The entry's amount is not added here; only the display is brought up to date.
            case REWARD_TYPE::RADIATION_TOKEN:
                // The tokens themselves are saved by the area progression.
                RefreshRadiationTokens();
                break;
            case REWARD_TYPE::XP: GrantXp(reward.amount); break;
            case REWARD_TYPE::PLAYER_FRAGMENT: UpdatePlayerFragment(reward.amount); break;
            case REWARD_TYPE::WEAPON_FRAGMENT: UpdateWeaponFragment(reward.amount); break;
            case REWARD_TYPE::CHEST: GrantChest(chestType); break;  // the amount is not used
        }
    }
}

void GameManager::GrantChest(CHEST_TYPE chestType) {
    // The slot is looked up for each chest entry. When a list holds two, the second lookup runs
    // after the first chest has been added and so finds a different slot.
    const std::optional<std::int32_t> slot = ChestSlots::GetAvailableSlotId(chestData);
    if (!slot) return;  // all slots taken: no further chest is granted
    const std::string id = MakeUniqueChestId("chest-" + engine::DateTime::now().format());
    AddNewChest(Chest(id, *slot, chestType, false));
}

std::string GameManager::MakeUniqueChestId(const std::string& baseId) const {
    const auto& chests = chestData.GetAllChests();
    auto taken = [&chests](const std::string& id) {
        return std::any_of(chests.begin(), chests.end(), [&id](const Chest& c) { return c.chestId == id; });
    };
    // The plain id is tried first, then the suffixes from 2 upward. With "chest-T" and "chest-T-2"
    // taken, the result is "chest-T-3".
    if (!taken(baseId)) return baseId;
    // Needs no upper bound: the chest list is finite, so some suffix is soon free.
    for (std::int32_t suffix = 2;; ++suffix) {
        std::string candidate = baseId + "-" + std::to_string(suffix);
        if (!taken(candidate)) return candidate;
    }
}

// --- chests -----------------------------------------------------------------------

Chest* GameManager::FindChest(std::string_view chestId) {
    // Returns a pointer into the list itself, so that callers change the stored chest and not a
    // copy. Use it before chests are added or removed, and expect nullptr for an unknown id.
    auto& chests = chestData.GetAllChests();
    for (std::size_t i = 0; i < static_cast<std::size_t>(chests.size()); ++i) {
        if (chests[i].chestId == chestId) return &chests[i];
    }
    return nullptr;
}

void GameManager::AddNewChest(const Chest& chest) {
    chestData.AddNewChest(chest);
    SaveLoadManager::SaveChestData(chestData);
}

void GameManager::UpdateChest(const Chest& chest) {
    chestData.UpdateChest(chest);
    SaveLoadManager::SaveChestData(chestData);
}

void GameManager::StartChestOpening(std::string_view chestId) {
    if (Chest* chest = FindChest(chestId)) chest->StartChestUnlocking();
    SaveLoadManager::SaveChestData(chestData);
}

void GameManager::ReduceChestTime(std::string_view chestId, std::int64_t timeInSec) {
    if (Chest* chest = FindChest(chestId)) chest->ReduceChestTime(timeInSec);
    SaveLoadManager::SaveChestData(chestData);
}

void GameManager::DeleteOpenedChest(std::string_view chestId) {
    auto& chests = chestData.GetAllChests();
    for (std::size_t i = 0; i < static_cast<std::size_t>(chests.size()); ++i) {
        if (chests[i].chestId == chestId) {
            // Removal changes the list being walked, so the loop must stop right here. Only the
            // first chest with this id goes.
            chests.removeAt(i);
            break;
        }
    }
    SaveLoadManager::SaveChestData(chestData);
}

// --- world progress ---------------------------------------------------------------

void GameManager::OnWorldComplete() {
    // This flag is not part of the player record, so it is not saved. Finishing world 2 stores
    // world 3, area 1; finishing the last world stores the same world again at area 1, and the
    // flag alone tells that it was completed.
    isWorldComplete = true;
    if (playerData.currentWorldId < maxWorldId) ++playerData.currentWorldId;
    playerData.currentAreaId = 1;
    SaveLoadManager::SavePlayerData(playerData);
}

// --- notifications ------------------------------------------------------------------

void GameManager::OnApplicationNotificationAllowed() {
    invoke("ScheduleInitNotifications", 1.0f, [this] { ScheduleInitNotifications(); });
}

void GameManager::ScheduleInitNotifications() {
    // Read once, so both checks and both new times rest on the same moment.
    const engine::DateTime now = engine::DateTime::now();
    // The stored time marks when the pending notification is due. One scheduled at 10:00 stores
    // 16:00, so a call at 12:00 does nothing and a call after 16:00 schedules again.
    if (now > gameMetaData.SixHourNotificationTime) {
        // Set before the call below, because that call writes the meta file; set afterwards, the
        // new time would miss the save. The 6 passed as the hour has to stay in step with
        // kSixHoursInSec.
        gameMetaData.SixHourNotificationTime = now.addSeconds(kSixHoursInSec);
        ScheduleNotification(NotificationType::GAME_SIX_HOUR, "Master Dore!",
                             "Monsters Are Attacking Our Payload, Defeat Them!", 6, 0, 0);
    }
    if (now > gameMetaData.TwentyFourHourNotificationTime) {
        // Same order and same pairing as above, here between 24 and kTwentyFourHoursInSec. The two
        // kinds are checked independently, so one call may schedule both.
        gameMetaData.TwentyFourHourNotificationTime = now.addSeconds(kTwentyFourHoursInSec);
        ScheduleNotification(NotificationType::GAME_TWENTY_FOUR_HOUR, "Hey Chief!",
                             "We Need You To Defeat Those Monsters!", 24, 0, 0);
    }
}

void GameManager::ScheduleNotification(NotificationType notificationType, std::string_view title,
                                       std::string_view text, std::int32_t hour, std::int32_t minute,
                                       std::int32_t seconds) {
    // An earlier notification of this type is forgotten, not cancelled.
    gameMetaData.NotificationIdDict.remove(notificationType);
    if (MobileNotificationController* service = mobileNotificationController.get()) {
        const std::int32_t id = service->ScheduleNotification(title, text, hour, minute, seconds);
        // The old entry was removed above whether or not a service exists, so the type never keeps
        // an outdated id.
        gameMetaData.NotificationIdDict.add(notificationType, id);
    }
    SaveLoadManager::SaveGameMetaData(gameMetaData);
}
