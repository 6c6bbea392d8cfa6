#include <algorithm>
#include <limits>
#include <string>

#include "game/core/save/record_access.h"
#include "game/core/save/save_codec.h"

namespace save {
namespace {

constexpr std::int32_t kWorldCount = 4;
constexpr std::int32_t kWeaponCount = 6;
constexpr std::int32_t kChestSlots = 3;

void clampInto(std::int32_t& value, std::int32_t low, std::int32_t high, const char* what, std::vector<std::string>& log) {
    const std::int32_t fixed = std::clamp(value, low, high);
    if (fixed == value) return;
    log.push_back(std::string(what) + " " + std::to_string(value) + " -> " + std::to_string(fixed));
    value = fixed;
}

template <class E> void enumInto(E& value, E fallback, const char* what, std::vector<std::string>& log) {
    if (enumIsDeclared<E>(toInt(value))) return;
    log.push_back(std::string(what) + " " + std::to_string(toInt(value)) + " is not declared");
    value = fallback;
}

// Entries under keys the game cannot index are dropped.
template <class K, class V, class Keep>
void dropKeys(NetDictionary<K, V>& d, Keep keep, const char* what, std::vector<std::string>& log) {
    std::vector<K> bad;
    d.forEach([&](const K& k, const V&) {
        if (!keep(k)) bad.push_back(k);
    });
    for (const K& k : bad) {
        d.remove(k);
        log.push_back(std::string("dropped ") + what + " " + std::to_string(static_cast<std::int64_t>(k)));
    }
}

template <class E> void dropUndeclared(NetDictionary<E, std::int32_t>& d, const char* what, std::vector<std::string>& log) {
    dropKeys(d, [](E k) { return enumIsDeclared<E>(toInt(k)); }, what, log);
}

}  // namespace

std::vector<std::string> validateRecord(PreferenceData&) { return {}; }

std::vector<std::string> validateRecord(EconomyData& r) {
    std::vector<std::string> log;
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    clampInto(r.coinCount, 0, kMax, "coinCount", log);
    clampInto(r.radiationTokenCount, 0, kMax, "radiationTokenCount", log);
    clampInto(r.playerFragment, 0, kMax, "playerFragment", log);
    clampInto(r.weaponFragment, 0, kMax, "weaponFragment", log);
    return log;
}

std::vector<std::string> validateRecord(PlayerData& r) {
    std::vector<std::string> log;
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // A null name stays null (the original game stores one as it is); an empty one gets a name.
    if (!r.playerName.isNull() && r.playerName.empty()) {
        r.playerName = PlayerData().playerName;
        log.push_back("empty player name -> " + r.playerName.str());
    }
    clampInto(r.currentXpLevel, 1, kMax, "currentXpLevel", log);
    clampInto(r.xp, 0, kMax, "xp", log);
    clampInto(r.upgradeLevel, 1, kMax, "upgradeLevel", log);
    clampInto(r.currentWorldId, 1, kWorldCount, "currentWorldId", log);
    clampInto(r.currentAreaId, 1, kMax, "currentAreaId", log);
    auto& weapons = RecordAccess::weapons(r);
    dropKeys(weapons, [](std::int32_t id) { return id >= 1 && id <= kWeaponCount; }, "weapon", log);
    std::vector<std::pair<std::int32_t, WeaponSaveData>> fixes;
    weapons.forEach([&](std::int32_t id, const WeaponSaveData& w) {
        WeaponSaveData fixed = w;
        enumInto(fixed.rank, WEAPON_RANK::COMMON, "weapon rank", log);
        clampInto(fixed.weaponLevel, 1, kMax, "weaponLevel", log);
        if (!(fixed == w)) fixes.emplace_back(id, fixed);
    });
    for (const auto& [id, w] : fixes) *weapons.find(id) = w;  // in place: the change counter stays as stored
    if (!weapons.contains(r.currentWeaponId) && r.currentWeaponId != 1) {
        log.push_back("currentWeaponId " + std::to_string(r.currentWeaponId) + " -> 1");
        r.currentWeaponId = 1;
    }
    return log;
}

std::vector<std::string> validateRecord(SkillTreeSavedData& r) {
    std::vector<std::string> log;
    dropUndeclared(RecordAccess::progress(r), "skill tree branch", log);
    dropUndeclared(RecordAccess::attributes(r), "skill tree attribute", log);
    return log;
}

std::vector<std::string> validateRecord(ChestData& r) {
    std::vector<std::string> log;
    auto& chests = RecordAccess::chests(r);
    for (std::int32_t i = 0; i < chests.size(); ++i) {
        Chest& c = chests[static_cast<std::size_t>(i)];
        clampInto(c.slotId, 0, kChestSlots - 1, "chest slotId", log);
        enumInto(c.chestType, CHEST_TYPE::SMALL, "chestType", log);
    }
    return log;
}

std::vector<std::string> validateRecord(GameMetaData& r) {
    std::vector<std::string> log;
    dropUndeclared(r.NotificationIdDict, "notification type", log);
    return log;
}

std::vector<std::string> validateRecord(BuildingSavedData& r) {
    std::vector<std::string> log;
    std::vector<std::int32_t> ids;
    r.buildingStateDataDic.forEach([&ids](std::int32_t id, const BuildingStateData&) { ids.push_back(id); });
    for (const std::int32_t id : ids) {
        BuildingStateData& b = *r.buildingStateDataDic.find(id);
        constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
        clampInto(b.currentLevel, 1, kMax, "building currentLevel", log);
        enumInto(b.currentState, BUILDING_UNLOCK_STATE::DEPENDENT_LOCKED, "building currentState", log);
        enumInto(b.visualStyle, VisualStyle::Regular, "building visualStyle", log);
        dropUndeclared(b.paidUnlockAmount, "paid unlock item", log);
        dropUndeclared(b.paidUpgradeAmount, "paid upgrade item", log);
    }
    return log;
}

}  // namespace save
