#include <map>
#include <memory>

#include "engine/nrbf/nrbf_writer.h"
#include "game/core/save/record_access.h"
#include "game/core/save/save_codec.h"
#include "game/core/save/save_type_names.h"

namespace save {
namespace {

using engine::nrbf::BinaryType;
using engine::nrbf::ClassShape;
using engine::nrbf::Graph;
using engine::nrbf::Member;
using engine::nrbf::Object;
using engine::nrbf::ObjectIndex;
using engine::nrbf::PrimitiveType;
using engine::nrbf::TypeRef;
using engine::nrbf::Value;

TypeRef primitive(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
TypeRef systemClass(std::string name) { return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), {}}; }

class Encoder {
public:
    explicit Encoder(std::string_view library) : lib_(library) {}

    TypeRef ourClass(std::string name) const { return {BinaryType::Class, PrimitiveType::Int32, std::move(name), lib_}; }
    const std::string& lib() const { return lib_; }

    // Class metadata built once per layout within a file; `members` is only
    // called the first time `key` is asked for.
    template <class MakeMembers>
    std::shared_ptr<const ClassShape> shape(const std::string& key, const std::string& name, bool ours, MakeMembers members) {
        auto found = shapes_.find(key);
        if (found == shapes_.end())
            found = shapes_.emplace(key, std::make_shared<const ClassShape>(ClassShape{name, ours ? lib_ : std::string{}, members()})).first;
        return found->second;
    }
    std::shared_ptr<const ClassShape> shape(const std::string& name, bool ours, std::vector<Member> members) {
        return shape(name, name, ours, [&members] { return std::move(members); });
    }
    // The long generic type names of one dictionary type, spelled once per file.
    struct DictionaryNames {
        std::string dictionary, pair, pairArray, comparer;
    };
    template <class K, class V> const DictionaryNames& dictionaryNames() {
        const std::string key = names::TypeName<K>::name() + ',' + names::TypeName<V>::name();
        auto found = dictionaryNames_.find(key);
        if (found == dictionaryNames_.end()) {
            const std::string pair = names::keyValuePair<K, V>(lib_);
            found = dictionaryNames_.emplace(key, DictionaryNames{names::dictionary<K, V>(lib_), pair, pair + "[]",
                                                                  names::comparer<K>(lib_)}).first;
        }
        return found->second;
    }
    Value object(std::shared_ptr<const ClassShape> s, std::vector<Value> values, bool valueType) {
        Object o;
        o.kind = Object::Kind::Class;
        o.valueType = valueType;
        o.shape = std::move(s);
        o.values = std::move(values);
        return Value::ref(graph_.add(std::move(o)));
    }
    Value string(const NetString& text) {
        if (text.isNull()) return Value::null();
        Object o;
        o.kind = Object::Kind::String;
        o.text = text.str();
        return Value::ref(graph_.add(std::move(o)));
    }
    Value array(TypeRef element, std::vector<Value> elements) {
        Object o;
        o.kind = Object::Kind::Array;
        o.elementType = std::move(element);
        o.values = std::move(elements);
        return Value::ref(graph_.add(std::move(o)));
    }
    template <class E> Value enumeration(E value) {
        const std::string name(EnumInfo<E>::typeName);
        auto s = shape(name, name, true, [] { return std::vector<Member>{{"value__", primitive(PrimitiveType::Int32)}}; });
        return object(std::move(s), {Value::int32(toInt(value))}, true);
    }
    // The default comparer is one shared object per key class.
    Value comparer(const std::string& name) {
        auto found = comparers_.find(name);
        if (found == comparers_.end()) found = comparers_.emplace(name, object(shape(name, false, {}), {}, false)).first;
        return found->second;
    }

    template <class T> TypeRef typeOf() {
        if constexpr (std::is_same_v<T, std::int32_t>) return primitive(PrimitiveType::Int32);
        else return ourClass(names::TypeName<T>::name());
    }
    Value item(std::int32_t v) { return Value::int32(v); }
    template <class E> requires std::is_enum_v<E> Value item(E v) { return enumeration(v); }
    Value item(const WeaponSaveData& w) {
        auto s = shape("WeaponSaveData", "WeaponSaveData", true, [this] {
            return std::vector<Member>{{"rank", ourClass("WEAPON_RANK")}, {"weaponLevel", primitive(PrimitiveType::Int32)}};
        });
        return object(std::move(s), {enumeration(w.rank), Value::int32(w.weaponLevel)}, true);
    }
    Value item(const BuildingStateData& b) {
        auto s = shape("BuildingStateData", "BuildingStateData", true, [this] {
            const std::string paid = dictionaryNames<ITEM_TYPE, std::int32_t>().dictionary;
            return std::vector<Member>{{"currentLevel", primitive(PrimitiveType::Int32)},
                                       {"currentState", ourClass("BUILDING_UNLOCK_STATE")},
                                       {"paidUnlockAmount", systemClass(paid)},
                                       {"paidUpgradeAmount", systemClass(paid)},
                                       {"visualStyle", ourClass("VisualStyle")}};
        });
        return object(std::move(s),
                      {Value::int32(b.currentLevel), enumeration(b.currentState), dictionary(b.paidUnlockAmount),
                       dictionary(b.paidUpgradeAmount), enumeration(b.visualStyle)},
                      false);
    }

    template <class K, class V> Value dictionary(const NetDictionary<K, V>& d) {
        const DictionaryNames& n = dictionaryNames<K, V>();
        const bool withPairs = d.bucketCount() != 0;  // a never-filled dictionary has no pair array
        std::vector<Value> values = {Value::int32(d.version()), comparer(n.comparer), Value::int32(d.bucketCount())};
        if (withPairs) {
            auto pairShape = shape(n.pair, n.pair, false, [this] {
                return std::vector<Member>{{"key", typeOf<K>()}, {"value", typeOf<V>()}};
            });
            std::vector<Value> pairs;
            pairs.reserve(static_cast<std::size_t>(d.size()));
            d.forEach([&](const K& k, const V& v) {
                Value key = item(k);
                Value value = item(v);
                pairs.push_back(object(pairShape, {key, value}, true));
            });
            values.push_back(array(systemClass(n.pair), std::move(pairs)));
        }
        auto s = shape(n.dictionary + (withPairs ? "#4" : "#3"), n.dictionary, false, [&n, withPairs] {
            std::vector<Member> members = {{"Version", primitive(PrimitiveType::Int32)},
                                           {"Comparer", systemClass(n.comparer)},
                                           {"HashSize", primitive(PrimitiveType::Int32)}};
            if (withPairs) members.push_back({"KeyValuePairs", systemClass(n.pairArray)});
            return members;
        });
        return object(std::move(s), std::move(values), false);
    }

    Value chest(const Chest& c) {
        auto s = shape("Chest", "Chest", true, [this] {
            return std::vector<Member>{{"chestId", {BinaryType::String, PrimitiveType::Int32, {}, {}}},
                                       {"slotId", primitive(PrimitiveType::Int32)},
                                       {"chestType", ourClass("CHEST_TYPE")},
                                       {"isInstantOpenChest", primitive(PrimitiveType::Boolean)},
                                       {"hasChestStartedOpenning", primitive(PrimitiveType::Boolean)},
                                       {"openTime", primitive(PrimitiveType::DateTime)}};
        });
        return object(std::move(s),
                      {string(c.chestId), Value::int32(c.slotId), enumeration(c.chestType),
                       Value::boolean(c.isInstantOpenChest), Value::boolean(RecordAccess::started(c)),
                       Value::dateTime(RecordAccess::openTime(c).raw())},
                      false);
    }
    Value chestList(const NetList<Chest>& list) {
        std::vector<Value> items(static_cast<std::size_t>(list.capacity()));
        for (std::size_t i = 0; i < static_cast<std::size_t>(list.size()); ++i) items[i] = chest(list[i]);
        const Value itemsArray = array(ourClass("Chest"), std::move(items));
        return object(shape(names::chestList(lib_), false,
                            {{"_items", ourClass("Chest[]")},
                             {"_size", primitive(PrimitiveType::Int32)},
                             {"_version", primitive(PrimitiveType::Int32)}}),
                      {itemsArray, Value::int32(list.size()), Value::int32(list.version())}, false);
    }

    std::vector<std::uint8_t> finish(const std::string& rootClass, std::vector<Member> members, std::vector<Value> values) {
        const Value root = object(shape(rootClass, true, std::move(members)), std::move(values), false);
        graph_.root = root.object;
        return engine::nrbf::writeStream(graph_);
    }

private:
    std::string lib_;
    Graph graph_;
    std::map<std::string, std::shared_ptr<const ClassShape>> shapes_;
    std::map<std::string, Value> comparers_;
    std::map<std::string, DictionaryNames> dictionaryNames_;
};

Member intMember(const char* name) { return {name, primitive(PrimitiveType::Int32)}; }
Member boolMember(const char* name) { return {name, primitive(PrimitiveType::Boolean)}; }
Member dateMember(const char* name) { return {name, primitive(PrimitiveType::DateTime)}; }

}  // namespace

std::vector<std::uint8_t> encode(const PreferenceData& r, std::string_view library) {
    Encoder e(library);
    return e.finish("PreferenceData", {boolMember("isBgmOn"), boolMember("isSfxOn"), boolMember("isVibrationOn")},
                    {Value::boolean(r.isBgmOn), Value::boolean(r.isSfxOn), Value::boolean(r.isVibrationOn)});
}

std::vector<std::uint8_t> encode(const EconomyData& r, std::string_view library) {
    Encoder e(library);
    return e.finish("EconomyData",
                    {intMember("coinCount"), intMember("radiationTokenCount"), intMember("playerFragment"),
                     intMember("weaponFragment")},
                    {Value::int32(r.coinCount), Value::int32(r.radiationTokenCount), Value::int32(r.playerFragment),
                     Value::int32(r.weaponFragment)});
}

std::vector<std::uint8_t> encode(const PlayerData& r, std::string_view library) {
    Encoder e(library);
    const Value name = e.string(r.playerName);
    const Value weapons = e.dictionary(r.GetUnlockedWeaponData());
    return e.finish("PlayerData",
                    {{"playerName", {BinaryType::String, PrimitiveType::Int32, {}, {}}}, intMember("currentXpLevel"),
                     intMember("xp"), intMember("upgradeLevel"), intMember("currentWeaponId"),
                     intMember("currentWorldId"), intMember("currentAreaId"),
                     {"unlockedWeaponData", systemClass(e.dictionaryNames<std::int32_t, WeaponSaveData>().dictionary)}},
                    {name, Value::int32(r.currentXpLevel), Value::int32(r.xp), Value::int32(r.upgradeLevel),
                     Value::int32(r.currentWeaponId), Value::int32(r.currentWorldId), Value::int32(r.currentAreaId),
                     weapons});
}

std::vector<std::uint8_t> encode(const SkillTreeSavedData& r, std::string_view library) {
    Encoder e(library);
    const Value progress = e.dictionary(RecordAccess::progress(r));
    const Value attributes = e.dictionary(RecordAccess::attributes(r));
    return e.finish(
        "SkillTreeSavedData",
        {{"skillTreeProgressData", systemClass(e.dictionaryNames<SKILL_TREE_TYPE, std::int32_t>().dictionary)},
         {"skillTreeAttributeData", systemClass(e.dictionaryNames<SKILL_TREE_ATTRIBUTE_TYPE, std::int32_t>().dictionary)}},
        {progress, attributes});
}

std::vector<std::uint8_t> encode(const ChestData& r, std::string_view library) {
    Encoder e(library);
    const Value list = e.chestList(r.GetAllChests());
    return e.finish("ChestData", {{"allChests", systemClass(names::chestList(e.lib()))}}, {list});
}

std::vector<std::uint8_t> encode(const GameMetaData& r, std::string_view library) {
    Encoder e(library);
    const Value ids = e.dictionary(r.NotificationIdDict);
    return e.finish("GameMetaData",
                    {dateMember("freeCoinCollectionTime"), dateMember("freePlayerFragmentCollectionTime"),
                     dateMember("freeWeaponFragmentCollectionTime"), dateMember("freeChestCollectionTime"),
                     dateMember("SixHourNotificationTime"), dateMember("TwentyFourHourNotificationTime"),
                     {"NotificationIdDict", systemClass(e.dictionaryNames<NotificationType, std::int32_t>().dictionary)}},
                    {Value::dateTime(r.freeCoinCollectionTime.raw()), Value::dateTime(r.freePlayerFragmentCollectionTime.raw()),
                     Value::dateTime(r.freeWeaponFragmentCollectionTime.raw()), Value::dateTime(r.freeChestCollectionTime.raw()),
                     Value::dateTime(r.SixHourNotificationTime.raw()), Value::dateTime(r.TwentyFourHourNotificationTime.raw()),
                     ids});
}

std::vector<std::uint8_t> encode(const BuildingSavedData& r, std::string_view library) {
    Encoder e(library);
    const Value buildings = e.dictionary(r.buildingStateDataDic);
    return e.finish("BuildingSavedData",
                    {{"buildingStateDataDic", systemClass(e.dictionaryNames<std::int32_t, BuildingStateData>().dictionary)}},
                    {buildings});
}

std::vector<std::uint8_t> encodeAny(const AnyRecord& record, std::string_view library) {
    return std::visit([library](const auto& r) { return encode(r, library); }, record);
}

}  // namespace save
