#pragma once
// The seven saved records. Field names and order are those stored in the
// files; do not rename or reorder them.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/date_time.h"
#include "game/core/enums.h"
#include "game/core/save/net_collections.h"
#include "game/core/save/net_string.h"

namespace save {
struct RecordAccess;
template <class R> struct Fields;
// Tag for constructing a record the loader fills in full.
struct Unfilled {};
// "Never collected" marker of the free-reward times: 2000-01-01 12:00, unspecified kind.
engine::DateTime resetDateTime();
}  // namespace save

class PreferenceData {
public:
    bool isBgmOn = true;
    bool isSfxOn = true;
    bool isVibrationOn = true;

    PreferenceData() = default;
    PreferenceData(bool bgm, bool sfx, bool vibration) : isBgmOn(bgm), isSfxOn(sfx), isVibrationOn(vibration) {}
    friend bool operator==(const PreferenceData&, const PreferenceData&) = default;
};

class EconomyData {
public:
    std::int32_t coinCount = 0;
    std::int32_t radiationTokenCount = 0;
    std::int32_t playerFragment = 0;
    std::int32_t weaponFragment = 0;

    EconomyData() = default;
    EconomyData(std::int32_t coins, std::int32_t radiationTokens, std::int32_t playerFragments,
                std::int32_t weaponFragments)
        : coinCount(coins), radiationTokenCount(radiationTokens), playerFragment(playerFragments),
          weaponFragment(weaponFragments) {}
    friend bool operator==(const EconomyData&, const EconomyData&) = default;
};

struct WeaponSaveData {
    WEAPON_RANK rank = WEAPON_RANK::COMMON;
    std::int32_t weaponLevel = 0;

    WeaponSaveData() = default;
    WeaponSaveData(WEAPON_RANK r, std::int32_t level) : rank(r), weaponLevel(level) {}
    friend bool operator==(const WeaponSaveData&, const WeaponSaveData&) = default;
};

using WeaponDictionary = save::NetDictionary<std::int32_t, WeaponSaveData>;

class PlayerData {
public:
    save::NetString playerName;  // may be null in a file; kept null
    std::int32_t currentXpLevel = 1;
    std::int32_t xp = 0;
    std::int32_t upgradeLevel = 1;
    std::int32_t currentWeaponId = 1;
    std::int32_t currentWorldId = 1;
    std::int32_t currentAreaId = 1;

    // The default record: "Player-<millisecond of the local clock>", weapons
    // 1-5 COMMON level 1 and weapon 6 RARE level 1.
    PlayerData();
    // An empty record for the loader to fill: no name, no weapons.
    explicit PlayerData(save::Unfilled) {}

    // The dictionary itself; change it in place and hand the record back to be saved.
    WeaponDictionary& GetUnlockedWeaponData() { return unlockedWeaponData; }
    const WeaponDictionary& GetUnlockedWeaponData() const { return unlockedWeaponData; }

    // Experience needed to reach `level` from the level below. Saturates at the
    // largest multiple of 5 that fits in 32 bits (from level 83 on) so callers
    // that add it up never overflow or loop.
    static std::int32_t GetXPforLevel(std::int32_t level);

    friend bool operator==(const PlayerData&, const PlayerData&) = default;

private:
    friend struct save::RecordAccess;
    template <class> friend struct save::Fields;
    WeaponDictionary unlockedWeaponData;
};

class SkillTreeSavedData {
public:
    std::int32_t GetStillAttributeLevel(SKILL_TREE_ATTRIBUTE_TYPE type) const;
    void UpdateSkillTreeAttributeLevel(SKILL_TREE_ATTRIBUTE_TYPE skill);
    std::int32_t GetSkillTreeProgress(SKILL_TREE_TYPE skillTreeType) const;
    void UpdateSkillTreeLevel(SKILL_TREE_TYPE skill);

    friend bool operator==(const SkillTreeSavedData&, const SkillTreeSavedData&) = default;

private:
    friend struct save::RecordAccess;
    template <class> friend struct save::Fields;
    save::NetDictionary<SKILL_TREE_TYPE, std::int32_t> skillTreeProgressData;
    save::NetDictionary<SKILL_TREE_ATTRIBUTE_TYPE, std::int32_t> skillTreeAttributeData;
};

class Chest {
public:
    save::NetString chestId;
    std::int32_t slotId = 0;
    CHEST_TYPE chestType = CHEST_TYPE::SMALL;
    bool isInstantOpenChest = false;

    Chest() = default;
    Chest(save::NetString id, std::int32_t sId, CHEST_TYPE cType, bool instantOpen)
        : chestId(std::move(id)), slotId(sId), chestType(cType), isInstantOpenChest(instantOpen) {}

    void StartChestUnlocking();
    // Moves the start of the countdown `time` seconds earlier.
    void ReduceChestTime(std::int64_t time);
    bool HasChestStartedOpenning() const { return hasChestStartedOpenning; }
    engine::DateTime GetChestStartOpenTime() const { return openTime; }

    friend bool operator==(const Chest& a, const Chest& b) {
        return a.chestId == b.chestId && a.slotId == b.slotId && a.chestType == b.chestType &&
               a.isInstantOpenChest == b.isInstantOpenChest && a.hasChestStartedOpenning == b.hasChestStartedOpenning &&
               a.openTime.identical(b.openTime);
    }

private:
    friend struct save::RecordAccess;
    template <class> friend struct save::Fields;
    bool hasChestStartedOpenning = false;
    engine::DateTime openTime;
};

class ChestData {
public:
    ChestData() = default;  // a copy of an empty list: capacity 0
    explicit ChestData(const std::vector<Chest>& chests) : allChests(save::NetList<Chest>::copyOf(chests)) {}

    void AddNewChest(const Chest& chest) { allChests.add(chest); }
    // Replaces the first chest with the same id (exact match); no match, no change.
    void UpdateChest(const Chest& chest);
    save::NetList<Chest>& GetAllChests() { return allChests; }
    const save::NetList<Chest>& GetAllChests() const { return allChests; }

    friend bool operator==(const ChestData&, const ChestData&) = default;

private:
    friend struct save::RecordAccess;
    template <class> friend struct save::Fields;
    save::NetList<Chest> allChests;
};

class GameMetaData {
public:
    engine::DateTime freeCoinCollectionTime = save::resetDateTime();
    engine::DateTime freePlayerFragmentCollectionTime = save::resetDateTime();
    engine::DateTime freeWeaponFragmentCollectionTime = save::resetDateTime();
    engine::DateTime freeChestCollectionTime = save::resetDateTime();
    engine::DateTime SixHourNotificationTime;
    engine::DateTime TwentyFourHourNotificationTime;
    save::NetDictionary<NotificationType, std::int32_t> NotificationIdDict;

    // The stored platform id, or -1 when the type was never scheduled.
    std::int32_t GetNotificationId(NotificationType type) const;

    friend bool operator==(const GameMetaData& a, const GameMetaData& b);
};

class BuildingStateData {
public:
    using PaidAmounts = save::NetDictionary<ITEM_TYPE, std::int32_t>;
    std::int32_t currentLevel = 1;
    BUILDING_UNLOCK_STATE currentState = BUILDING_UNLOCK_STATE::DEPENDENT_LOCKED;
    PaidAmounts paidUnlockAmount;
    PaidAmounts paidUpgradeAmount;
    VisualStyle visualStyle = VisualStyle::Regular;

    BuildingStateData() = default;
    BuildingStateData(std::int32_t level, BUILDING_UNLOCK_STATE state, PaidAmounts unlockPaid, PaidAmounts upgradePaid,
                      VisualStyle style)
        : currentLevel(level), currentState(state), paidUnlockAmount(std::move(unlockPaid)),
          paidUpgradeAmount(std::move(upgradePaid)), visualStyle(style) {}
    friend bool operator==(const BuildingStateData&, const BuildingStateData&) = default;
};

using BuildingDictionary = save::NetDictionary<std::int32_t, BuildingStateData>;

class BuildingSavedData {
public:
    BuildingDictionary buildingStateDataDic;

    BuildingSavedData() = default;
    explicit BuildingSavedData(const BuildingDictionary& data) : buildingStateDataDic(BuildingDictionary::copyOf(data)) {}
    friend bool operator==(const BuildingSavedData&, const BuildingSavedData&) = default;
};
