// The JSON form, walked from the field lists like the file format.
#include "game/core/save/save_json.h"

#include <limits>
#include <stdexcept>

#include "game/core/save/save_fields.h"
#include "game/core/save/save_layouts.h"

namespace save {
namespace {

using ojson = nlohmann::ordered_json;
using json = nlohmann::json;
namespace L = layouts;

// Converts records to JSON and back. toJson wraps the class name and the fields; out and fieldsOf
// call each other to go down through nested records, dictionaries and lists. fromJson finds the
// record type by that class name, and in and fieldsIn go down the same way, filling a fresh
// record. Reading is strict about what it looks up: a missing key or a value of the wrong type
// throws a std::runtime_error whose text starts with the path to the value, while keys it does not
// look up are ignored.
[[noreturn]] void bad(const std::string& path, const std::string& why) { throw std::runtime_error(path + ": " + why); }

// ---- to JSON ----
template <class T> ojson out(const T& v);

template <class R> ojson fieldsOf(const R& record) {
    ojson j = ojson::object();
    forEachField<R>([&](const auto& f, std::size_t) { j[std::string(f.name)] = out(record.*(f.member)); });
    return j;
}

template <class T> ojson out(const T& v) {
    if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, bool>) return v;
    else if constexpr (std::is_same_v<T, NetString>) return v.isNull() ? ojson(nullptr) : ojson(v.str());
    else if constexpr (std::is_enum_v<T>) {
        const auto name = enumName(v);
        if (name.empty()) return toInt(v);  // an undeclared number is shown as the number
        return std::string(name);
    } else if constexpr (std::is_same_v<T, engine::DateTime>) {
        // Indexed by the kind's number, so the order must match the enumeration and the bits 0, 1,
        // 2 used when reading.
        static constexpr const char* kKinds[] = {"Unspecified", "Utc", "Local"};
        ojson j = {{"ticks", v.ticks()}, {"kind", kKinds[static_cast<int>(v.kind())]}};
        // The three names cannot express this fourth bit pattern, so it is written beside the kind
        // and takes precedence when read back.
        if (v.isAmbiguousDst()) j["kindBits"] = 3;
        return j;
    } else if constexpr (Described<T>) {
        return fieldsOf(v);
    } else if constexpr (L::isDictionary<T>) {
        using K = typename L::IsDictionary<T>::Key;
        // An array of pairs rather than an object, since keys need not be strings and the order of
        // the entries is kept. The comparer label is output only; reading does not look at it.
        ojson entries = ojson::array();
        v.forEach([&](const auto& k, const auto& value) { entries.push_back({{"key", out(k)}, {"value", out(value)}}); });
        return {{"comparer", names::ComparerNames<K>::label()}, {"version", v.version()}, {"hashSize", v.bucketCount()},
                {"entries", entries}};
    } else {
        ojson items = ojson::array();
        for (const auto& item : v) items.push_back(out(item));
        return {{"capacity", v.capacity()}, {"version", v.version()}, {"items", items}};
    }
}

// ---- from JSON ----
const json& at(const json& j, std::string_view key, const std::string& path) {
    if (!j.is_object()) bad(path, "expected an object");
    const auto found = j.find(key);
    // Paths grow by one name at each level, so a PlayerData without xp gives "PlayerData.xp:
    // missing".
    if (found == j.end()) bad(path + "." + std::string(key), "missing");
    return *found;
}

std::int32_t int32In(const json& j, const std::string& path) {
    if (!j.is_number_integer()) bad(path, "expected an integer");
    // Read wide first so that 3000000000 is refused instead of wrapping to a negative number. 1.0
    // has already been refused, as it is a floating-point value.
    const auto n = j.get<std::int64_t>();
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
        bad(path, "outside the 32-bit range");
    return static_cast<std::int32_t>(n);
}

template <class T> void in(const json& j, const std::string& path, T& v);

// Every listed field must be present, so no default from the record's construction survives. The
// ranges in the field list are not applied here.
template <class R> void fieldsIn(const json& j, const std::string& path, R& record) {
    forEachField<R>([&](const auto& f, std::size_t) {
        const std::string p = path + "." + std::string(f.name);
        in(at(j, f.name, path), p, record.*(f.member));
    });
}

template <class T> void in(const json& j, const std::string& path, T& v) {
    if constexpr (std::is_same_v<T, std::int32_t>) v = int32In(j, path);
    else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) bad(path, "expected true or false");
        v = j.get<bool>();
    } else if constexpr (std::is_same_v<T, NetString>) {
        if (j.is_null()) v = NetString::null();
        else if (j.is_string()) v = j.get<std::string>();
        else bad(path, "expected a string or null");
    } else if constexpr (std::is_enum_v<T>) {
        // Accepts the form out uses for undeclared numbers, so such a value survives the round
        // trip.
        if (j.is_number_integer()) {
            v = static_cast<T>(int32In(j, path));
            return;
        }
        if (!j.is_string()) bad(path, "expected a " + std::string(EnumInfo<T>::typeName) + " name");
        const auto value = enumFromName<T>(j.get<std::string>());
        if (!value) bad(path, "\"" + j.get<std::string>() + "\" is not a " + std::string(EnumInfo<T>::typeName));
        v = *value;
    } else if constexpr (std::is_same_v<T, engine::DateTime>) {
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
            if (!kb->is_number_unsigned() || kb->template get<std::uint64_t>() > 3) bad(path + ".kindBits", "expected 0..3");
            bits = kb->template get<std::uint64_t>();
        }
        // The kind goes into the top two bits, above the ticks: Utc is 1, so it sets bit 62. The
        // dereference relies on the range check on ticks above.
        v = *engine::DateTime::fromRaw(static_cast<std::uint64_t>(t) | bits << 62);
    } else if constexpr (Described<T>) {
        fieldsIn(j, path, v);
    } else if constexpr (L::isDictionary<T>) {
        using K = typename L::IsDictionary<T>::Key;
        using V = typename L::IsDictionary<T>::Value;
        const std::int32_t version = int32In(at(j, "version", path), path + ".version");
        const std::int32_t hashSize = int32In(at(j, "hashSize", path), path + ".hashSize");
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
        auto restored = T::restore(version, hashSize, pairs);
        if (!restored) bad(path + ".entries", "duplicate key");
        // The bucket count has to be one that restore really produces. A differing number is
        // refused rather than quietly replaced, so what is loaded matches the text.
        if (restored->bucketCount() != hashSize) bad(path + ".hashSize", "not a bucket count these entries can have");
        v = std::move(*restored);
    } else {
        static_assert(std::is_same_v<T, NetList<Chest>>);
        const std::int32_t capacity = int32In(at(j, "capacity", path), path + ".capacity");
        const std::int32_t version = int32In(at(j, "version", path), path + ".version");
        const json& items = at(j, "items", path);
        if (!items.is_array()) bad(path + ".items", "expected an array");
        // A negative capacity fails too, as it is below any item count. With 3 items, 2 fails and
        // 4 passes; the upper limit of 65536 bounds the size a short text can ask for.
        if (capacity < static_cast<std::int64_t>(items.size()) || capacity > (1 << 16))
            bad(path + ".capacity", "smaller than the item count or too large");
        std::vector<Chest> chests(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) in(items[i], path + ".items[" + std::to_string(i) + "]", chests[i]);
        v = NetList<Chest>::restore(capacity, version, std::move(chests));
    }
}

template <class... R> AnyRecord recordFrom(RecordList<R...>, const std::string& cls, const json& f) {
    std::optional<AnyRecord> record;
    ((cls == Fields<R>::className ? (void)(record = [&] {
         R r;
         fieldsIn(f, cls, r);
         return AnyRecord(std::move(r));
     }())
                                  : void()),
     ...);
    // Empty only if no class name matched, since errors inside a matching record are thrown from
    // fieldsIn and never get here.
    if (!record) bad("class", "\"" + cls + "\" is not one of the seven saved records");
    return std::move(*record);
}

}  // namespace

ojson toJson(const AnyRecord& record) {
    return std::visit(
        [](const auto& r) {
            using R = std::decay_t<decltype(r)>;
            return ojson{{"class", std::string(Fields<R>::className)}, {"fields", fieldsOf(r)}};
        },
        record);
}

// "record" starts the path for the two top-level lookups; errors inside the fields start with the
// class name instead.
AnyRecord fromJson(const json& j) {
    const json& cls = at(j, "class", "record");
    if (!cls.is_string()) bad("class", "expected a string");
    return recordFrom(AllRecords{}, cls.get<std::string>(), at(j, "fields", "record"));
}

}  // namespace save
