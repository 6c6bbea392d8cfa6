#include "game/core/save/save_json.h"

#include <stdexcept>

#include "game/core/save/record_access.h"
#include "game/core/save/save_type_names.h"

namespace save {
namespace {

using ojson = nlohmann::ordered_json;
using json = nlohmann::json;

[[noreturn]] void bad(const std::string& path, const std::string& why) {
    throw std::runtime_error(path + ": " + why);
}

// ---- to JSON ----
ojson out(std::int32_t v) { return v; }
ojson out(const NetString& v) { return v.isNull() ? ojson(nullptr) : ojson(v.str()); }
template <class E> requires std::is_enum_v<E> ojson out(E v) {
    const auto name = enumName(v);
    if (name.empty()) return toInt(v);  // an undeclared number is shown as the number
    return std::string(name);
}
ojson out(const engine::DateTime& t) {
    static constexpr const char* kKinds[] = {"Unspecified", "Utc", "Local"};
    ojson j = {{"ticks", t.ticks()}, {"kind", kKinds[static_cast<int>(t.kind())]}};
    if (t.isAmbiguousDst()) j["kindBits"] = 3;
    return j;
}
ojson out(const WeaponSaveData& w) { return {{"rank", out(w.rank)}, {"weaponLevel", w.weaponLevel}}; }
template <class K, class V> ojson out(const NetDictionary<K, V>& d);
ojson out(const BuildingStateData& b) {
    return {{"currentLevel", b.currentLevel},
            {"currentState", out(b.currentState)},
            {"paidUnlockAmount", out(b.paidUnlockAmount)},
            {"paidUpgradeAmount", out(b.paidUpgradeAmount)},
            {"visualStyle", out(b.visualStyle)}};
}
template <class K, class V> ojson out(const NetDictionary<K, V>& d) {
    ojson entries = ojson::array();
    d.forEach([&](const K& k, const V& v) { entries.push_back({{"key", out(k)}, {"value", out(v)}}); });
    return {{"comparer", names::comparerLabel<K>()}, {"version", d.version()}, {"hashSize", d.bucketCount()},
            {"entries", entries}};
}
ojson out(const Chest& c) {
    return {{"chestId", out(c.chestId)},
            {"slotId", c.slotId},
            {"chestType", out(c.chestType)},
            {"isInstantOpenChest", c.isInstantOpenChest},
            {"hasChestStartedOpenning", RecordAccess::started(c)},
            {"openTime", out(RecordAccess::openTime(c))}};
}

ojson fields(const PreferenceData& r) {
    return {{"isBgmOn", r.isBgmOn}, {"isSfxOn", r.isSfxOn}, {"isVibrationOn", r.isVibrationOn}};
}
ojson fields(const EconomyData& r) {
    return {{"coinCount", r.coinCount}, {"radiationTokenCount", r.radiationTokenCount},
            {"playerFragment", r.playerFragment}, {"weaponFragment", r.weaponFragment}};
}
ojson fields(const PlayerData& r) {
    return {{"playerName", out(r.playerName)},         {"currentXpLevel", r.currentXpLevel},
            {"xp", r.xp},                         {"upgradeLevel", r.upgradeLevel},
            {"currentWeaponId", r.currentWeaponId}, {"currentWorldId", r.currentWorldId},
            {"currentAreaId", r.currentAreaId},   {"unlockedWeaponData", out(r.GetUnlockedWeaponData())}};
}
ojson fields(const SkillTreeSavedData& r) {
    return {{"skillTreeProgressData", out(RecordAccess::progress(r))},
            {"skillTreeAttributeData", out(RecordAccess::attributes(r))}};
}
ojson fields(const ChestData& r) {
    ojson items = ojson::array();
    for (const Chest& c : r.GetAllChests()) items.push_back(out(c));
    const auto& l = r.GetAllChests();
    return {{"allChests", {{"capacity", l.capacity()}, {"version", l.version()}, {"items", items}}}};
}
ojson fields(const GameMetaData& r) {
    return {{"freeCoinCollectionTime", out(r.freeCoinCollectionTime)},
            {"freePlayerFragmentCollectionTime", out(r.freePlayerFragmentCollectionTime)},
            {"freeWeaponFragmentCollectionTime", out(r.freeWeaponFragmentCollectionTime)},
            {"freeChestCollectionTime", out(r.freeChestCollectionTime)},
            {"SixHourNotificationTime", out(r.SixHourNotificationTime)},
            {"TwentyFourHourNotificationTime", out(r.TwentyFourHourNotificationTime)},
            {"NotificationIdDict", out(r.NotificationIdDict)}};
}
ojson fields(const BuildingSavedData& r) { return {{"buildingStateDataDic", out(r.buildingStateDataDic)}}; }

// ---- from JSON ----
const json& at(const json& j, const char* key, const std::string& path) {
    if (!j.is_object()) bad(path, "expected an object");
    const auto found = j.find(key);
    if (found == j.end()) bad(path + "." + key, "missing");
    return *found;
}
void in(const json& j, const std::string& path, std::int32_t& v) {
    if (!j.is_number_integer()) bad(path, "expected an integer");
    const auto n = j.get<std::int64_t>();
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
        bad(path, "outside the 32-bit range");
    v = static_cast<std::int32_t>(n);
}
void in(const json& j, const std::string& path, bool& v) {
    if (!j.is_boolean()) bad(path, "expected true or false");
    v = j.get<bool>();
}
void in(const json& j, const std::string& path, NetString& v) {
    if (j.is_null()) v = NetString::null();
    else if (j.is_string()) v = j.get<std::string>();
    else bad(path, "expected a string or null");
}
template <class E> requires std::is_enum_v<E> void in(const json& j, const std::string& path, E& v) {
    if (j.is_number_integer()) {
        std::int32_t n = 0;
        in(j, path, n);
        v = static_cast<E>(n);
        return;
    }
    if (!j.is_string()) bad(path, "expected a " + std::string(EnumInfo<E>::typeName) + " name");
    const auto value = enumFromName<E>(j.get<std::string>());
    if (!value) bad(path, "\"" + j.get<std::string>() + "\" is not a " + std::string(EnumInfo<E>::typeName));
    v = *value;
}
void in(const json& j, const std::string& path, engine::DateTime& v) {
    std::int32_t dummy = 0;
    (void)dummy;
    const json& ticks = at(j, "ticks", path);
    if (!ticks.is_number_integer()) bad(path + ".ticks", "expected an integer");
    const auto t = ticks.get<std::int64_t>();
    if (t < 0 || t > engine::DateTime::kMaxTicks) bad(path + ".ticks", "outside the calendar");
    const json& kind = at(j, "kind", path);
    std::uint64_t bits = 0;
    if (kind == "Unspecified") bits = 0;
    else if (kind == "Utc") bits = 1;
    else if (kind == "Local") bits = 2;
    else bad(path + ".kind", "expected Unspecified, Utc or Local");
    if (const auto kb = j.find("kindBits"); kb != j.end()) {
        if (!kb->is_number_unsigned() || kb->get<std::uint64_t>() > 3) bad(path + ".kindBits", "expected 0..3");
        bits = kb->get<std::uint64_t>();
    }
    v = *engine::DateTime::fromRaw(static_cast<std::uint64_t>(t) | bits << 62);
}
void in(const json& j, const std::string& path, WeaponSaveData& w) {
    in(at(j, "rank", path), path + ".rank", w.rank);
    in(at(j, "weaponLevel", path), path + ".weaponLevel", w.weaponLevel);
}
template <class K, class V> void in(const json& j, const std::string& path, NetDictionary<K, V>& d);
void in(const json& j, const std::string& path, BuildingStateData& b) {
    in(at(j, "currentLevel", path), path + ".currentLevel", b.currentLevel);
    in(at(j, "currentState", path), path + ".currentState", b.currentState);
    in(at(j, "paidUnlockAmount", path), path + ".paidUnlockAmount", b.paidUnlockAmount);
    in(at(j, "paidUpgradeAmount", path), path + ".paidUpgradeAmount", b.paidUpgradeAmount);
    in(at(j, "visualStyle", path), path + ".visualStyle", b.visualStyle);
}
template <class K, class V> void in(const json& j, const std::string& path, NetDictionary<K, V>& d) {
    std::int32_t version = 0, hashSize = 0;
    in(at(j, "version", path), path + ".version", version);
    in(at(j, "hashSize", path), path + ".hashSize", hashSize);
    if (hashSize < 0) bad(path + ".hashSize", "negative");
    const json& entries = at(j, "entries", path);
    if (!entries.is_array()) bad(path + ".entries", "expected an array");
    std::vector<std::pair<K, V>> pairs;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string p = path + ".entries[" + std::to_string(i) + "]";
        std::pair<K, V> e;
        in(at(entries[i], "key", p), p + ".key", e.first);
        in(at(entries[i], "value", p), p + ".value", e.second);
        pairs.push_back(std::move(e));
    }
    if (hashSize == 0 && !pairs.empty()) bad(path + ".hashSize", "0 with entries");
    auto restored = NetDictionary<K, V>::restore(version, hashSize, pairs);
    if (!restored) bad(path + ".entries", "duplicate key");
    if (restored->bucketCount() != hashSize) bad(path + ".hashSize", "not a bucket count these entries can have");
    d = std::move(*restored);
}
void in(const json& j, const std::string& path, Chest& c) {
    in(at(j, "chestId", path), path + ".chestId", c.chestId);
    in(at(j, "slotId", path), path + ".slotId", c.slotId);
    in(at(j, "chestType", path), path + ".chestType", c.chestType);
    in(at(j, "isInstantOpenChest", path), path + ".isInstantOpenChest", c.isInstantOpenChest);
    in(at(j, "hasChestStartedOpenning", path), path + ".hasChestStartedOpenning", RecordAccess::started(c));
    in(at(j, "openTime", path), path + ".openTime", RecordAccess::openTime(c));
}

AnyRecord recordFrom(const std::string& cls, const json& f) {
    const std::string p = cls;
    if (cls == "PreferenceData") {
        PreferenceData r;
        in(at(f, "isBgmOn", p), p + ".isBgmOn", r.isBgmOn);
        in(at(f, "isSfxOn", p), p + ".isSfxOn", r.isSfxOn);
        in(at(f, "isVibrationOn", p), p + ".isVibrationOn", r.isVibrationOn);
        return r;
    }
    if (cls == "EconomyData") {
        EconomyData r;
        in(at(f, "coinCount", p), p + ".coinCount", r.coinCount);
        in(at(f, "radiationTokenCount", p), p + ".radiationTokenCount", r.radiationTokenCount);
        in(at(f, "playerFragment", p), p + ".playerFragment", r.playerFragment);
        in(at(f, "weaponFragment", p), p + ".weaponFragment", r.weaponFragment);
        return r;
    }
    if (cls == "PlayerData") {
        PlayerData r;
        in(at(f, "playerName", p), p + ".playerName", r.playerName);
        in(at(f, "currentXpLevel", p), p + ".currentXpLevel", r.currentXpLevel);
        in(at(f, "xp", p), p + ".xp", r.xp);
        in(at(f, "upgradeLevel", p), p + ".upgradeLevel", r.upgradeLevel);
        in(at(f, "currentWeaponId", p), p + ".currentWeaponId", r.currentWeaponId);
        in(at(f, "currentWorldId", p), p + ".currentWorldId", r.currentWorldId);
        in(at(f, "currentAreaId", p), p + ".currentAreaId", r.currentAreaId);
        in(at(f, "unlockedWeaponData", p), p + ".unlockedWeaponData", RecordAccess::weapons(r));
        return r;
    }
    if (cls == "SkillTreeSavedData") {
        SkillTreeSavedData r;
        in(at(f, "skillTreeProgressData", p), p + ".skillTreeProgressData", RecordAccess::progress(r));
        in(at(f, "skillTreeAttributeData", p), p + ".skillTreeAttributeData", RecordAccess::attributes(r));
        return r;
    }
    if (cls == "ChestData") {
        const json& list = at(f, "allChests", p);
        std::int32_t capacity = 0, version = 0;
        in(at(list, "capacity", p + ".allChests"), p + ".allChests.capacity", capacity);
        in(at(list, "version", p + ".allChests"), p + ".allChests.version", version);
        const json& items = at(list, "items", p + ".allChests");
        if (!items.is_array()) bad(p + ".allChests.items", "expected an array");
        if (capacity < static_cast<std::int64_t>(items.size()) || capacity > (1 << 16))
            bad(p + ".allChests.capacity", "smaller than the item count or too large");
        std::vector<Chest> chests(items.size());
        for (std::size_t i = 0; i < items.size(); ++i)
            in(items[i], p + ".allChests.items[" + std::to_string(i) + "]", chests[i]);
        ChestData r;
        RecordAccess::chests(r) = NetList<Chest>::restore(capacity, version, std::move(chests));
        return r;
    }
    if (cls == "GameMetaData") {
        GameMetaData r;
        in(at(f, "freeCoinCollectionTime", p), p + ".freeCoinCollectionTime", r.freeCoinCollectionTime);
        in(at(f, "freePlayerFragmentCollectionTime", p), p + ".freePlayerFragmentCollectionTime", r.freePlayerFragmentCollectionTime);
        in(at(f, "freeWeaponFragmentCollectionTime", p), p + ".freeWeaponFragmentCollectionTime", r.freeWeaponFragmentCollectionTime);
        in(at(f, "freeChestCollectionTime", p), p + ".freeChestCollectionTime", r.freeChestCollectionTime);
        in(at(f, "SixHourNotificationTime", p), p + ".SixHourNotificationTime", r.SixHourNotificationTime);
        in(at(f, "TwentyFourHourNotificationTime", p), p + ".TwentyFourHourNotificationTime", r.TwentyFourHourNotificationTime);
        in(at(f, "NotificationIdDict", p), p + ".NotificationIdDict", r.NotificationIdDict);
        return r;
    }
    if (cls == "BuildingSavedData") {
        BuildingSavedData r;
        in(at(f, "buildingStateDataDic", p), p + ".buildingStateDataDic", r.buildingStateDataDic);
        return r;
    }
    bad("class", "\"" + cls + "\" is not one of the seven saved records");
}

}  // namespace

ojson toJson(const AnyRecord& record) {
    return std::visit(
        [](const auto& r) {
            using R = std::decay_t<decltype(r)>;
            return ojson{{"class", std::string(recordClassName<R>())}, {"fields", fields(r)}};
        },
        record);
}

AnyRecord fromJson(const json& j) {
    const json& cls = at(j, "class", "record");
    if (!cls.is_string()) bad("class", "expected a string");
    return recordFrom(cls.get<std::string>(), at(j, "fields", "record"));
}

}  // namespace save
