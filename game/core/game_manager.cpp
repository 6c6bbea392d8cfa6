// Life cycle, loading, the records and the currencies of the game manager.
#include "game/core/game_manager.h"

#include <algorithm>
#include <limits>

#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "game/core/analytics_event_call.h"
#include "game/core/analytics_log.h"
#include "game/core/saturating_math.h"
#include "game/core/save/save_load_manager.h"
#include "game/core/ui_refresh.h"
#include "game/core/mobile_notification_controller.h"

namespace {

// Holds the player's six saved records in memory and writes a changed record back through
// SaveLoadManager. awake has to run first: it claims the static handle, registers the manager
// under its two link interfaces and lets LoadSavedData fill the records that the other methods
// read and change. Tokens are counted twice, live in tempRadiationTokenAmount and saved in
// economyData, and the two meet only on loading, in SaveRadiationToken and in
// ResetRadiationTokens. Display updates go out through UiRefreshTarget after the data has changed,
// so the display never sees the old value.
constexpr std::int32_t kTargetFrameRate = 60;
// The testing amounts apply only when isDebug is set and no saved record could be loaded; an
// existing save keeps its own values.
constexpr std::int32_t kTestingCoins = 1000000;
constexpr std::int32_t kTestingTokensAndFragments = 1000;
constexpr std::int32_t kTestingXpLevel = 5;

// The save service follows the data folder in use (the app's --data-dir or
// a test's override). A store already bound to that folder is kept, so a
// test may install its own file-system layer there.
void bindSaveFolder() {
    // The folders are compared as text, so a different spelling of the same path counts as a new
    // folder and binds again.
    const std::string folder = engine::dataFolder().string();
    const save::SaveStore* store = SaveLoadManager::Store();
    if (store == nullptr || store->folder() != folder) SaveLoadManager::SetDataFolder(folder);
}

}  // namespace

// Gives nullptr before the first awake and again after that manager's onDestroy, so callers have
// to test the result.
GameManager* GameManager::GetInstance() { return instance.get(); }

void GameManager::awake() {
    // The test against `this` tells a second manager from the registered one. The copy leaves
    // before it adds links or loads records, so it never touches the save files.
    if (instance.get() != nullptr && instance.get() != this) {
        // A copy placed in a later scene: the first one keeps the records.
        engine().destroyImmediate(gameObject());
        return;
    }
    instance = this;
    engine().links().add<IGameManager>(*this);
    engine().links().add<AnalyticsLink>(*this);
    engine().markPersistent(gameObject());
    // Until this call the records hold only their built-in defaults, although the links are
    // already registered.
    LoadSavedData();
    AnalyticsLog::Install(engine::dataFolder());
    engine().time().setTargetFrameRate(kTargetFrameRate);
}

void GameManager::describeFields(engine::ComponentFields<GameManager>& fields) {
    // The quoted names are separate from the C++ members: renaming a member does not rename its
    // authored field, and changing a quoted name does.
    fields.field("isDebug", &GameManager::isDebug)
        .field("currentWorldIdForTest", &GameManager::currentWorldIdForTest)
        .field("mobileNotificationController", &GameManager::mobileNotificationController);
}

void GameManager::onEnable() {
    // Paired with the removal in onDisable, which must name the same object and method to find
    // this binding.
    MobileNotificationController::BroadcastNotificationPermission.add(this, &GameManager::OnApplicationNotificationAllowed);
}

void GameManager::onDisable() {
    MobileNotificationController::BroadcastNotificationPermission.remove(this,
                                                                         &GameManager::OnApplicationNotificationAllowed);
}

void GameManager::onDestroy() {
    engine().links().remove<IGameManager>(*this);
    engine().links().remove<AnalyticsLink>(*this);
    // Only the registered manager clears the handle. Without the test, destroying a duplicate
    // would make GetInstance return nullptr while the first manager still lives.
    if (instance.get() == this) instance = nullptr;
}

void GameManager::LoadSavedData() {
    // Must come before the first load, because the loads and saves below work on the store bound
    // here.
    bindSaveFolder();

    // The six blocks share one pattern: take the loaded record, or build defaults and save them at
    // once so that the next run finds a file.
    if (auto loaded = SaveLoadManager::LoadPreferenceData()) {
        preferenceData = *loaded;
    } else {
        preferenceData = PreferenceData(true, true, true);
        SaveLoadManager::SavePreference(preferenceData);
    }

    if (auto loaded = SaveLoadManager::LoadEconomyData()) {
        economyData = *loaded;
        // The live count starts level with the saved one, so no tokens count as unsaved after
        // loading.
        tempRadiationTokenAmount = economyData.radiationTokenCount;
    } else if (isDebug) {
        // This is the only place that changes InitialCoinAmount; without isDebug it stays 0 and a
        // new player starts with no coins.
        InitialCoinAmount = kTestingCoins;
        tempRadiationTokenAmount = kTestingTokensAndFragments;
        economyData = EconomyData(InitialCoinAmount, kTestingTokensAndFragments, kTestingTokensAndFragments,
                                  kTestingTokensAndFragments);
        SaveLoadManager::SaveEconomyData(economyData);
    } else {
        tempRadiationTokenAmount = 0;
        economyData = EconomyData(InitialCoinAmount, 0, 0, 0);
        SaveLoadManager::SaveEconomyData(economyData);
    }

    if (auto loaded = SaveLoadManager::LoadPlayerData()) {
        playerData = std::move(*loaded);
    } else {
        playerData = PlayerData();
        // The testing level and world go into a new player record only. A loaded record is not
        // altered, even with isDebug set.
        if (isDebug) {
            playerData.currentXpLevel = kTestingXpLevel;
            // The world picks a scene: an authored value outside 1..4 must not reach the file.
            playerData.currentWorldId = std::clamp(currentWorldIdForTest, 1, maxWorldId);
        }
        SaveLoadManager::SavePlayerData(playerData);
    }

    if (auto loaded = SaveLoadManager::LoadSkillTreeData()) {
        skillTreeSavedData = std::move(*loaded);
    } else {
        skillTreeSavedData = SkillTreeSavedData();
        SaveLoadManager::SaveSkillTreeData(skillTreeSavedData);
    }

    if (auto loaded = SaveLoadManager::LoadChestData()) {
        chestData = std::move(*loaded);
    } else {
        chestData = ChestData(std::vector<Chest>{});
        SaveLoadManager::SaveChestData(chestData);
    }

    if (auto loaded = SaveLoadManager::LoadGameMetaData()) {
        gameMetaData = std::move(*loaded);
    } else {
        gameMetaData = GameMetaData();
        SaveLoadManager::SaveGameMetaData(gameMetaData);
    }
}

// --- records ---------------------------------------------------------------

void GameManager::UpdatePreferenceData(const PreferenceData& pData) {
    preferenceData = pData;
    SaveLoadManager::SavePreference(preferenceData);
}

void GameManager::UpdatePlayerData(const PlayerData& data) {
    // Stores before refreshing, because RefreshXp passes no values along and the display has to
    // look up the new ones.
    SavePlayerData(data);
    RefreshXp();
}

void GameManager::SavePlayerData(const PlayerData& data) {
    // GetPlayerData hands out the record itself, so a caller may edit it in place and pass the
    // same object back. The address test then skips a pointless self-copy, and the save still
    // happens. The skill tree and meta updates below work the same way.
    if (&data != &playerData) playerData = data;
    SaveLoadManager::SavePlayerData(playerData);
}

void GameManager::UpdateSkillTreeSavedData(const SkillTreeSavedData& data) {
    if (&data != &skillTreeSavedData) skillTreeSavedData = data;
    SaveLoadManager::SaveSkillTreeData(skillTreeSavedData);
}

void GameManager::UpdateGameMetadata(const GameMetaData& metaData) {
    if (&metaData != &gameMetaData) gameMetaData = metaData;
    SaveLoadManager::SaveGameMetaData(gameMetaData);
}

// --- currencies --------------------------------------------------------------

void GameManager::UpdateCoinAmount(std::int32_t coinAmount) {
    // A negative amount spends coins. Near the limit the sum stops at the edge: 2147483000 plus
    // 1000 gives 2147483647, not a negative number.
    economyData.coinCount = saturatingAdd(economyData.coinCount, coinAmount);
    // economyData holds the saved token count; the live one is written only
    // by SaveRadiationToken, so unsaved tokens never slip into the file here.
    SaveLoadManager::SaveEconomyData(economyData);
    RefreshCoins();
}

void GameManager::UpdateRadiationAmountTemp(std::int32_t amount) {
    // Only the live count changes and nothing is written, so ResetRadiationTokens can still take
    // these tokens back.
    UpdateRadiationAmountWithoutUI(amount);
    RefreshRadiationTokens();
}

void GameManager::UpdateRadiationAmountWithoutUI(std::int32_t amount) {
    tempRadiationTokenAmount = saturatingAdd(tempRadiationTokenAmount, amount);
}

void GameManager::ShowRadiationAmountInUI() { RefreshRadiationTokens(); }

void GameManager::SaveRadiationToken(std::int32_t amount) {
    // Replaces the count instead of adding to it. With 50 saved and 80 live, a caller keeping the
    // level's tokens passes 80, not 30.
    economyData.radiationTokenCount = amount;
    tempRadiationTokenAmount = amount;
    SaveLoadManager::SaveEconomyData(economyData);
    RefreshRadiationTokens();
}

// With 50 saved and 75 live, the live count returns to 50. The display is not refreshed here;
// ShowRadiationAmountInUI does that.
void GameManager::ResetRadiationTokens() { tempRadiationTokenAmount = economyData.radiationTokenCount; }

void GameManager::UpdatePlayerFragment(std::int32_t fragmentAmount) {
    // Unlike coins and tokens, fragments trigger no display refresh from here.
    economyData.playerFragment = saturatingAdd(economyData.playerFragment, fragmentAmount);
    SaveLoadManager::SaveEconomyData(economyData);
}

void GameManager::UpdateWeaponFragment(std::int32_t weaponFragment) {
    economyData.weaponFragment = saturatingAdd(economyData.weaponFragment, weaponFragment);
    SaveLoadManager::SaveEconomyData(economyData);
}

void GameManager::GrantChestReward(const ChestReward& reward) {
    // The sums are made directly instead of through the three update methods, which would write
    // the economy file three times for one reward.
    economyData.coinCount = saturatingAdd(economyData.coinCount, reward.rewardCoin);
    economyData.playerFragment = saturatingAdd(economyData.playerFragment, reward.playerFragment);
    economyData.weaponFragment = saturatingAdd(economyData.weaponFragment, reward.weaponFragment);
    SaveLoadManager::SaveEconomyData(economyData);
    RefreshCoins();
}

// --- display refresh: skipped while no UI manager lives ----------------------

void GameManager::RefreshCoins() {
    // The target is looked up on each call and not kept, so a UI manager that comes or goes
    // between calls needs no registration here.
    if (UiRefreshTarget* ui = UiRefreshTarget::current.get()) ui->UpdateCoinInUI();
}

void GameManager::RefreshRadiationTokens() {
    if (UiRefreshTarget* ui = UiRefreshTarget::current.get()) ui->UpdateRadiationTokenInUI();
}

void GameManager::RefreshXp() {
    if (UiRefreshTarget* ui = UiRefreshTarget::current.get()) ui->UpdateXpLevelInUI();
}

// --- analytics -----------------------------------------------------------------

void GameManager::LevelStart(std::int32_t worldId, std::int32_t areaId) { AnalyticsEventCall::LevelStart(worldId, areaId); }
void GameManager::Checkpoint(std::int32_t worldId, std::int32_t areaId) { AnalyticsEventCall::Checkpoint(worldId, areaId); }
void GameManager::LevelComplete(std::int32_t worldId) { AnalyticsEventCall::LevelComplete(worldId); }
