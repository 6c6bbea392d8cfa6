#pragma once
// The single keeper of the player's persistent state. Lives for the whole
// run (first instance wins, marked persistent), loads the six game-level
// records at creation (writing defaults for missing files) and offers every
// read and change of coins, tokens, fragments, experience, chests, settings
// and meta-game timers; each change is written to its file at once.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/authored_fields.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/static_handle.h"
#include "game/core/chest_reward.h"
#include "game/core/data/data_records.h"
#include "game/core/enums.h"
#include "game/core/world_table.h"
#include "game/core/links/analytics_link.h"
#include "game/core/links/game_manager_link.h"
#include "game/core/save/save_records.h"

class MobileNotificationController;

class GameManager : public engine::ComponentOf<GameManager>, public IGameManager, public AnalyticsLink {
public:
    // The last world.
    static constexpr std::int32_t maxWorldId = worlds::kCount;

    // For Testing Only: new records start rich, at level 5 and in this world.
    bool isDebug = false;
    std::int32_t currentWorldIdForTest = 1;

    // The current world has been completed and the player record already
    // advanced; the area controller clears it when a world scene starts.
    bool isWorldComplete = false;
    bool GetIsWorldComplete() const override { return isWorldComplete; }
    void SetIsWorldComplete(bool complete) override { isWorldComplete = complete; }

    // The notification service; absent (headless, tests) means nothing is scheduled.
    engine::Handle<MobileNotificationController> mobileNotificationController;

    // The live game manager, or nullptr.
    static GameManager* GetInstance();
    // Authored fields (the testing switches and the notification service).
    static void describeFields(engine::ComponentFields<GameManager>& fields);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // --- records: get returns the record itself; update stores and saves ---
    PreferenceData& GetPreferenceData() { return preferenceData; }
    void UpdatePreferenceData(const PreferenceData& pData);
    PlayerData& GetPlayerData() override { return playerData; }
    // Stores, saves and refreshes the experience display.
    void UpdatePlayerData(const PlayerData& data);
    // Stores and saves without refreshing.
    void SavePlayerData(const PlayerData& data) override;
    SkillTreeSavedData& GetSkillTreeSavedData() { return skillTreeSavedData; }
    std::int32_t GetSkillAttributeLevel(SKILL_TREE_ATTRIBUTE_TYPE attribute) const override {
        return skillTreeSavedData.GetStillAttributeLevel(attribute);
    }
    void UpdateSkillTreeSavedData(const SkillTreeSavedData& data);
    ChestData& GetChestData() { return chestData; }
    GameMetaData& GetGameMetaData() { return gameMetaData; }
    void UpdateGameMetadata(const GameMetaData& metaData);

    // --- currencies. Nothing refuses: callers check the price first. Sums
    // saturate at the 32-bit range instead of wrapping. ---
    std::int32_t GetCoinAmount() const override { return economyData.coinCount; }
    // Adds the signed amount, saves the economy file (with the saved token
    // count, never the live one) and refreshes the coin display.
    void UpdateCoinAmount(std::int32_t coinAmount) override;
    // The live token count of the current level, unsaved tokens included.
    std::int32_t GetRadiationTokenAmount() const override { return tempRadiationTokenAmount; }
    void UpdateRadiationAmountTemp(std::int32_t amount) override;
    // Adds to the live count only; ShowRadiationAmountInUI refreshes later.
    void UpdateRadiationAmountWithoutUI(std::int32_t amount) override;
    void ShowRadiationAmountInUI() override;
    // Saved and live count both become `amount`; saves and refreshes.
    void SaveRadiationToken(std::int32_t amount) override;
    // Drops the unsaved tokens (no file write).
    void ResetRadiationTokens();
    std::int32_t GetPlayerFragment() const { return economyData.playerFragment; }
    void UpdatePlayerFragment(std::int32_t fragmentAmount);
    std::int32_t GetWeaponFragment() const { return economyData.weaponFragment; }
    void UpdateWeaponFragment(std::int32_t weaponFragment);

    // --- experience: converts the amount into as many levels as it pays for ---
    void GrantXp(std::int32_t xpAmount);

    // --- rewards ---
    // A level's rewards in list order. A chest entry adds one chest of
    // `chestType` in the free slot; with all three slots taken it is skipped
    // and the other entries are still granted.
    void GrantReward(const std::vector<RewardTypeAndAmount>& rewards, CHEST_TYPE chestType);
    // The three amounts added, one economy save, the coin display refreshed.
    void GrantChestReward(const ChestReward& reward);

    // --- chests: each saves the chest file, also when no chest matched ---
    void AddNewChest(const Chest& chest);
    void UpdateChest(const Chest& chest);
    void StartChestOpening(std::string_view chestId);
    void ReduceChestTime(std::string_view chestId, std::int64_t timeInSec);
    void DeleteOpenedChest(std::string_view chestId);
    // `baseId` if no saved chest has it, else baseId + "-2", "-3", ...: chests
    // granted within the same second must not share an id.
    std::string MakeUniqueChestId(const std::string& baseId) const;

    // --- world progress: next world (the last stays), area 1, saved ---
    void OnWorldComplete() override;

    // --- notifications ---
    // Schedules the 6-hour and the 24-hour return notification, each unless
    // an earlier one of its kind is still pending.
    void ScheduleInitNotifications();
    // Forgets the type's earlier id (without cancelling it), schedules
    // through the service, keeps the new id and saves the meta file. With no
    // service nothing is scheduled and no id is kept; the file is still saved.
    void ScheduleNotification(NotificationType notificationType, std::string_view title, std::string_view text,
                              std::int32_t hour, std::int32_t minute, std::int32_t seconds);
    // Bound to the service's permission event while enabled: schedules the
    // return notifications one second later.
    void OnApplicationNotificationAllowed();

    // --- the world's analytics calls (the manager outlives every world scene) ---
    void LevelStart(std::int32_t worldId, std::int32_t areaId) override;
    void Checkpoint(std::int32_t worldId, std::int32_t areaId) override;
    void LevelComplete(std::int32_t worldId) override;

private:
    static inline engine::StaticHandle<GameManager> instance;

    void LoadSavedData();
    void RefreshCoins();
    void RefreshRadiationTokens();
    void RefreshXp();
    Chest* FindChest(std::string_view chestId);
    void GrantChest(CHEST_TYPE chestType);

    std::int32_t InitialCoinAmount = 0;
    std::int32_t tempRadiationTokenAmount = 0;
    PlayerData playerData;
    PreferenceData preferenceData;
    EconomyData economyData;
    SkillTreeSavedData skillTreeSavedData;
    ChestData chestData;
    GameMetaData gameMetaData;
};
