// The checks after loading, walked from the field lists: ints into their
// ranges, undeclared enumeration numbers to the member's default, entries
// under keys the game cannot index dropped, then each record's own rules.
#include <algorithm>
#include <string>

#include "game/core/save/save_codec.h"
#include "game/core/save/save_layouts.h"

namespace save {
namespace {

namespace L = layouts;

std::string pathOf(std::string_view owner, std::string_view name) { return std::string(owner) + "." + std::string(name); }

template <class K> bool keyKept(const K& key, const Range& range) {
    if constexpr (std::is_enum_v<K>) return enumIsDeclared<K>(toInt(key));
    else return key >= range.low && key <= range.high;
}

template <class R> void checkRecord(R& record, CheckLog& log);

template <class T> void checkValue(T& value, const T& fallback, const Range& range, const std::string& path, CheckLog& log) {
    if constexpr (std::is_same_v<T, std::int32_t>) {
        const std::int32_t fixed = std::clamp(value, range.low, range.high);
        if (fixed == value) return;
        log.push_back(path + " " + std::to_string(value) + " -> " + std::to_string(fixed));
        value = fixed;
    } else if constexpr (std::is_enum_v<T>) {
        if (enumIsDeclared<T>(toInt(value))) return;
        log.push_back(path + " " + std::to_string(toInt(value)) + " is not declared -> " + std::string(enumName(fallback)));
        value = fallback;
    } else if constexpr (Described<T>) {
        checkRecord(value, log);
    } else if constexpr (L::isDictionary<T>) {
        using K = typename L::IsDictionary<T>::Key;
        using V = typename L::IsDictionary<T>::Value;
        std::vector<K> dropped;
        value.forEach([&](const K& key, const V&) {
            if (!keyKept(key, range)) dropped.push_back(key);
        });
        for (const K& key : dropped) {
            value.remove(key);
            log.push_back("dropped " + path + " entry " + std::to_string(static_cast<std::int64_t>(key)));
        }
        // Rebuilt as loading its file again would (freed slots closed, a
        // bucket count too large for what is left replaced), so the record
        // in memory is the one its next save brings back.
        if (!dropped.empty()) value = T::restore(value.version(), value.bucketCount(), value.entries()).value();
        // Values are fixed in place: the change counter stays as stored.
        std::vector<K> keys;
        value.forEach([&keys](const K& key, const V&) { keys.push_back(key); });
        for (const K& key : keys) checkValue(*value.find(key), V{}, kAnyValue, path + "[" + std::to_string(static_cast<std::int64_t>(key)) + "]", log);
    } else if constexpr (std::is_same_v<T, NetList<Chest>>) {
        for (std::int32_t i = 0; i < value.size(); ++i)
            checkRecord(value[static_cast<std::size_t>(i)], log);
    }
    // bool, strings and dates hold no value the game cannot use.
}

template <class R> void checkRecord(R& record, CheckLog& log) {
    static const R defaults{};
    forEachField<R>([&](const auto& f, std::size_t) {
        checkValue(record.*(f.member), defaults.*(f.member), f.range, pathOf(Fields<R>::className, f.name), log);
    });
    if constexpr (requires { Fields<R>::check(record, log); }) Fields<R>::check(record, log);
}

}  // namespace

void Fields<PlayerData>::check(PlayerData& r, CheckLog& log) {
    // A null name stays null (the original game stores one as it is); an empty one gets a name.
    if (!r.playerName.isNull() && r.playerName.empty()) {
        r.playerName = PlayerData().playerName;
        log.push_back("empty PlayerData.playerName -> " + r.playerName.str());
    }
    if (!r.unlockedWeaponData.contains(r.currentWeaponId) && r.currentWeaponId != 1) {
        log.push_back("PlayerData.currentWeaponId " + std::to_string(r.currentWeaponId) + " is not unlocked -> 1");
        r.currentWeaponId = 1;
    }
}

std::vector<std::string> validateRecord(PreferenceData& r) { CheckLog log; checkRecord(r, log); return log; }
std::vector<std::string> validateRecord(EconomyData& r) { CheckLog log; checkRecord(r, log); return log; }
std::vector<std::string> validateRecord(PlayerData& r) { CheckLog log; checkRecord(r, log); return log; }
std::vector<std::string> validateRecord(SkillTreeSavedData& r) { CheckLog log; checkRecord(r, log); return log; }
std::vector<std::string> validateRecord(ChestData& r) { CheckLog log; checkRecord(r, log); return log; }
std::vector<std::string> validateRecord(GameMetaData& r) { CheckLog log; checkRecord(r, log); return log; }
std::vector<std::string> validateRecord(BuildingSavedData& r) { CheckLog log; checkRecord(r, log); return log; }

}  // namespace save
