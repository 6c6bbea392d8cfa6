#pragma once
// One description per saved class: its members in stored order, the name
// each is stored under, and the range a loaded value must lie in. Encoding,
// decoding, the JSON form and the checks after loading all walk these lists,
// so a member is named here and nowhere else.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "game/core/save/save_records.h"
#include "game/core/world_table.h"

namespace save {

// Loaded ints outside the range are clamped into it; for a dictionary with
// int keys, entries whose key lies outside are dropped.
struct Range {
    std::int32_t low = std::numeric_limits<std::int32_t>::min();
    std::int32_t high = std::numeric_limits<std::int32_t>::max();
};
inline constexpr Range kAnyValue{};
inline constexpr Range kNotNegative{0, std::numeric_limits<std::int32_t>::max()};
inline constexpr Range kFromOne{1, std::numeric_limits<std::int32_t>::max()};
inline constexpr std::int32_t kWorldCount = worlds::kCount;
inline constexpr std::int32_t kWeaponCount = 6;
inline constexpr std::int32_t kChestSlots = 3;

template <class R, class T>
struct Field {
    using Record = R;
    using Type = T;
    std::string_view name;
    T R::*member;
    Range range{};
};
template <class R, class T>
constexpr Field<R, T> field(std::string_view name, T R::*member, Range range = {}) {
    return {name, member, range};
}

// Corrections made by the checks after loading, one line each.
using CheckLog = std::vector<std::string>;

// Fields<R>: `className` as stored, `list` the members in stored order, and
// optionally `static void check(R&, CheckLog&)` for rules across members.
// An enumeration member holding an undeclared number falls back to its value
// in a default-constructed R; dictionary entries under undeclared enumeration
// keys are dropped.
template <class R> struct Fields;

template <> struct Fields<PreferenceData> {
    static constexpr std::string_view className = "PreferenceData";
    static constexpr auto list = std::make_tuple(field("isBgmOn", &PreferenceData::isBgmOn),
                                                 field("isSfxOn", &PreferenceData::isSfxOn),
                                                 field("isVibrationOn", &PreferenceData::isVibrationOn));
};

template <> struct Fields<EconomyData> {
    static constexpr std::string_view className = "EconomyData";
    static constexpr auto list = std::make_tuple(field("coinCount", &EconomyData::coinCount, kNotNegative),
                                                 field("radiationTokenCount", &EconomyData::radiationTokenCount, kNotNegative),
                                                 field("playerFragment", &EconomyData::playerFragment, kNotNegative),
                                                 field("weaponFragment", &EconomyData::weaponFragment, kNotNegative));
};

template <> struct Fields<WeaponSaveData> {
    static constexpr std::string_view className = "WeaponSaveData";
    static constexpr bool valueType = true;  // written inline where it is used
    static constexpr auto list = std::make_tuple(field("rank", &WeaponSaveData::rank),
                                                 field("weaponLevel", &WeaponSaveData::weaponLevel, kFromOne));
};

template <> struct Fields<PlayerData> {
    static constexpr std::string_view className = "PlayerData";
    static constexpr auto list = std::make_tuple(
        field("playerName", &PlayerData::playerName), field("currentXpLevel", &PlayerData::currentXpLevel, kFromOne),
        field("xp", &PlayerData::xp, kNotNegative), field("upgradeLevel", &PlayerData::upgradeLevel, kFromOne),
        field("currentWeaponId", &PlayerData::currentWeaponId),
        field("currentWorldId", &PlayerData::currentWorldId, Range{1, kWorldCount}),
        field("currentAreaId", &PlayerData::currentAreaId, kFromOne),
        field("unlockedWeaponData", &PlayerData::unlockedWeaponData, Range{1, kWeaponCount}));
    static void check(PlayerData& r, CheckLog& log);
};

template <> struct Fields<SkillTreeSavedData> {
    static constexpr std::string_view className = "SkillTreeSavedData";
    static constexpr auto list = std::make_tuple(field("skillTreeProgressData", &SkillTreeSavedData::skillTreeProgressData),
                                                 field("skillTreeAttributeData", &SkillTreeSavedData::skillTreeAttributeData));
};

template <> struct Fields<Chest> {
    static constexpr std::string_view className = "Chest";
    static constexpr auto list = std::make_tuple(
        field("chestId", &Chest::chestId), field("slotId", &Chest::slotId, Range{0, kChestSlots - 1}),
        field("chestType", &Chest::chestType), field("isInstantOpenChest", &Chest::isInstantOpenChest),
        field("hasChestStartedOpenning", &Chest::hasChestStartedOpenning), field("openTime", &Chest::openTime));
};

template <> struct Fields<ChestData> {
    static constexpr std::string_view className = "ChestData";
    static constexpr auto list = std::make_tuple(field("allChests", &ChestData::allChests));
};

template <> struct Fields<GameMetaData> {
    static constexpr std::string_view className = "GameMetaData";
    static constexpr auto list = std::make_tuple(
        field("freeCoinCollectionTime", &GameMetaData::freeCoinCollectionTime),
        field("freePlayerFragmentCollectionTime", &GameMetaData::freePlayerFragmentCollectionTime),
        field("freeWeaponFragmentCollectionTime", &GameMetaData::freeWeaponFragmentCollectionTime),
        field("freeChestCollectionTime", &GameMetaData::freeChestCollectionTime),
        field("SixHourNotificationTime", &GameMetaData::SixHourNotificationTime),
        field("TwentyFourHourNotificationTime", &GameMetaData::TwentyFourHourNotificationTime),
        field("NotificationIdDict", &GameMetaData::NotificationIdDict));
};

template <> struct Fields<BuildingStateData> {
    static constexpr std::string_view className = "BuildingStateData";
    static constexpr auto list = std::make_tuple(
        field("currentLevel", &BuildingStateData::currentLevel, kFromOne),
        field("currentState", &BuildingStateData::currentState),
        field("paidUnlockAmount", &BuildingStateData::paidUnlockAmount),
        field("paidUpgradeAmount", &BuildingStateData::paidUpgradeAmount),
        field("visualStyle", &BuildingStateData::visualStyle));
};

template <> struct Fields<BuildingSavedData> {
    static constexpr std::string_view className = "BuildingSavedData";
    static constexpr auto list = std::make_tuple(field("buildingStateDataDic", &BuildingSavedData::buildingStateDataDic));
};

// True for the classes that have a field list.
template <class T> concept Described = requires { Fields<T>::list; };

template <class R> constexpr std::size_t fieldCount() { return std::tuple_size_v<decltype(Fields<R>::list)>; }

// Calls visit(field, index) for each field of R in stored order.
template <class R, class Visit> constexpr void forEachField(Visit&& visit) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (visit(std::get<I>(Fields<R>::list), I), ...);
    }(std::make_index_sequence<fieldCount<R>()>{});
}

// The seven root records, in the order the game creates their files.
template <class... R> struct RecordList {};
using AllRecords = RecordList<PreferenceData, EconomyData, PlayerData, SkillTreeSavedData, ChestData, GameMetaData,
                              BuildingSavedData>;

}  // namespace save
