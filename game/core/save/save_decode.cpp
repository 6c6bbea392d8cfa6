#include <stdexcept>
#include <string_view>

#include "engine/nrbf/nrbf_reader.h"
#include "game/core/save/record_access.h"
#include "game/core/save/save_codec.h"

namespace save {

template <> std::string_view recordClassName<PreferenceData>() { return "PreferenceData"; }
template <> std::string_view recordClassName<EconomyData>() { return "EconomyData"; }
template <> std::string_view recordClassName<PlayerData>() { return "PlayerData"; }
template <> std::string_view recordClassName<SkillTreeSavedData>() { return "SkillTreeSavedData"; }
template <> std::string_view recordClassName<ChestData>() { return "ChestData"; }
template <> std::string_view recordClassName<GameMetaData>() { return "GameMetaData"; }
template <> std::string_view recordClassName<BuildingSavedData>() { return "BuildingSavedData"; }

namespace {

using engine::nrbf::Graph;
using engine::nrbf::Object;
using engine::nrbf::Value;

struct DecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
[[noreturn]] void fail(const std::string& why) { throw DecodeError(why); }

// "Game.PlayerData" -> "PlayerData"; "System.Collections.Generic.List`1[[...]]" -> "List`1".
std::string_view shortName(std::string_view name) {
    name = name.substr(0, name.find('['));
    const auto cut = name.find_last_of(".+");
    return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

class Decoder {
public:
    explicit Decoder(const Graph& graph) : graph_(graph), active_(graph.objects.size(), false) {}

    const Object& root() const { return graph_.objects[graph_.root]; }

    // The class object a value refers to, or null for a null value.
    const Object* classObject(const Value& v, std::string_view expected) const {
        if (v.kind == Value::Kind::Null) return nullptr;
        const Object* o = graph_.get(v);
        if (o == nullptr || o->kind != Object::Kind::Class) fail(std::string("expected a ") + std::string(expected));
        if (shortName(o->shape->name) != expected) fail("found " + o->shape->name + " where " + std::string(expected) + " belongs");
        return o;
    }
    static const Value* find(const Object& o, std::string_view name) {
        for (std::size_t i = 0; i < o.shape->members.size(); ++i)
            if (o.shape->members[i].name == name) return &o.values[i];
        return nullptr;
    }
    // The runtime would leave a missing member at its zero value; our writer
    // never leaves one out, so a missing member is damage (a flipped bit in a
    // name) and the file must not pass as sound.
    static const Value* member(const Object& o, std::string_view name) {
        const Value* v = find(o, name);
        if (v == nullptr) fail(shortNameOf(o) + " has no member " + std::string(name));
        return v;
    }
    static std::string shortNameOf(const Object& o) { return std::string(shortName(o.shape->name)); }
    static std::int32_t int32(const Object& o, std::string_view name) {
        const Value* v = member(o, name);
        if (v->kind != Value::Kind::Int32) fail("member " + std::string(name) + " is not an Int32");
        return v->asInt32();
    }
    static bool boolean(const Object& o, std::string_view name) {
        const Value* v = member(o, name);
        if (v->kind == Value::Kind::Boolean || v->kind == Value::Kind::Int32) return v->bits != 0;
        fail("member " + std::string(name) + " is not a Boolean");
    }
    static engine::DateTime dateTime(const Object& o, std::string_view name) {
        const Value* v = member(o, name);
        if (v->kind != Value::Kind::DateTime) fail("member " + std::string(name) + " is not a DateTime");
        const auto t = engine::DateTime::fromRaw(v->bits);
        if (!t) fail("date-time out of range");
        return *t;
    }
    NetString string(const Object& o, std::string_view name) const {
        const Value* v = member(o, name);
        if (v->kind == Value::Kind::Null) return NetString::null();
        const Object* s = graph_.get(*v);
        if (s == nullptr || s->kind != Object::Kind::String) fail("member " + std::string(name) + " is not a string");
        return s->text;
    }

    void item(const Value& v, std::int32_t& out) const {
        if (v.kind != Value::Kind::Int32) fail("expected an Int32");
        out = v.asInt32();
    }
    template <class E> requires std::is_enum_v<E>
    void item(const Value& v, E& out) const {
        if (v.kind == Value::Kind::Int32) {  // the runtime also accepts the bare number
            out = static_cast<E>(v.asInt32());
            return;
        }
        const Object* o = classObject(v, EnumInfo<E>::typeName);
        if (o == nullptr) fail("null enumeration value");
        out = static_cast<E>(int32(*o, "value__"));
    }
    void item(const Value& v, WeaponSaveData& out) {
        Scope scope(*this, v);
        const Object* o = classObject(v, "WeaponSaveData");
        if (o == nullptr) fail("null weapon data");
        out = {};
        item(*member(*o, "rank"), out.rank);
        out.weaponLevel = int32(*o, "weaponLevel");
    }
    void item(const Value& v, BuildingStateData& out) {
        Scope scope(*this, v);
        const Object* o = classObject(v, "BuildingStateData");
        if (o == nullptr) fail("null building state");
        out = {};
        out.currentLevel = int32(*o, "currentLevel");
        item(*member(*o, "currentState"), out.currentState);
        out.paidUnlockAmount = dictionary<ITEM_TYPE, std::int32_t>(member(*o, "paidUnlockAmount"));
        out.paidUpgradeAmount = dictionary<ITEM_TYPE, std::int32_t>(member(*o, "paidUpgradeAmount"));
        item(*member(*o, "visualStyle"), out.visualStyle);
    }

    // Our writer never stores a null dictionary or list; one in a file is damage.
    template <class K, class V> NetDictionary<K, V> dictionary(const Value* field) {
        Scope scope(*this, *field);
        const Object* d = classObject(*field, "Dictionary`2");
        if (d == nullptr) fail("null dictionary");
        const std::int32_t version = int32(*d, "Version");
        const std::int32_t hashSize = int32(*d, "HashSize");
        if (hashSize < 0) fail("negative HashSize");
        std::vector<std::pair<K, V>> pairs;
        const Value* kvp = find(*d, "KeyValuePairs");
        // Only a dictionary that never held an entry (HashSize 0) goes without its pairs.
        if ((kvp == nullptr || kvp->kind == Value::Kind::Null) && hashSize != 0)
            fail("dictionary with HashSize " + std::to_string(hashSize) + " but no KeyValuePairs");
        if (kvp != nullptr && kvp->kind != Value::Kind::Null) {
            Scope arrayScope(*this, *kvp);
            const Object* array = graph_.get(*kvp);
            if (array == nullptr || array->kind != Object::Kind::Array) fail("KeyValuePairs is not an array");
            spend(array->values.size());
            pairs.reserve(array->values.size());
            for (const Value& element : array->values) {
                const Object* pair = classObject(element, "KeyValuePair`2");
                if (pair == nullptr) fail("null key/value pair");
                const Value* key = member(*pair, "key");
                const Value* value = member(*pair, "value");
                if (key == nullptr || value == nullptr) fail("key/value pair without key or value");
                std::pair<K, V> entry;
                item(*key, entry.first);
                item(*value, entry.second);
                pairs.push_back(std::move(entry));
            }
        }
        auto restored = NetDictionary<K, V>::restore(version, hashSize, pairs);
        if (!restored) fail("duplicate key in a dictionary");
        return std::move(*restored);
    }

    Chest chest(const Value& v) {
        Scope scope(*this, v);
        const Object* o = classObject(v, "Chest");
        if (o == nullptr) fail("null chest");
        Chest c;
        c.chestId = string(*o, "chestId");
        c.slotId = int32(*o, "slotId");
        item(*member(*o, "chestType"), c.chestType);
        c.isInstantOpenChest = boolean(*o, "isInstantOpenChest");
        RecordAccess::started(c) = boolean(*o, "hasChestStartedOpenning");
        RecordAccess::openTime(c) = dateTime(*o, "openTime");
        return c;
    }
    NetList<Chest> chestList(const Value* field) {
        Scope scope(*this, *field);
        const Object* l = classObject(*field, "List`1");
        if (l == nullptr) fail("null chest list");
        const std::int32_t size = int32(*l, "_size");
        const std::int32_t version = int32(*l, "_version");
        std::vector<Chest> chests;
        std::int32_t capacity = 0;
        if (const Value* items = member(*l, "_items"); items->kind != Value::Kind::Null) {
            Scope arrayScope(*this, *items);
            const Object* array = graph_.get(*items);
            if (array == nullptr || array->kind != Object::Kind::Array) fail("_items is not an array");
            capacity = static_cast<std::int32_t>(array->values.size());
            spend(array->values.size());
            if (size < 0 || size > capacity) fail("_size outside the array");
            for (std::int32_t i = 0; i < size; ++i) {
                const Value& element = array->values[static_cast<std::size_t>(i)];
                if (element.kind == Value::Kind::Null) fail("null chest inside the list's count");
                chests.push_back(chest(element));
            }
        } else if (size != 0) {
            fail("_size without _items");
        }
        return NetList<Chest>::restore(capacity, version, std::move(chests));
    }

private:
    // Objects may be shared, so a small file could name the same large table
    // from many places; the total number of elements decoded is capped.
    static constexpr std::size_t kMaxDecodedElements = 1u << 21;
    void spend(std::size_t elements) {
        decoded_ += elements;
        if (decoded_ > kMaxDecodedElements) fail("too many shared elements");
    }

    // Marks a reference object as being decoded; meeting it again inside
    // itself is a cycle, which these records cannot have.
    struct Scope {
        Scope(Decoder& d, const Value& v) : decoder(d) {
            if (v.kind != Value::Kind::Object || d.graph_.objects[v.object].valueType) return;
            index = v.object;
            if (d.active_[index]) fail("cyclic reference");
            d.active_[index] = true;
            held = true;
        }
        ~Scope() {
            if (held) decoder.active_[index] = false;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        Decoder& decoder;
        std::uint32_t index = 0;
        bool held = false;
    };

    const Graph& graph_;
    std::vector<bool> active_;
    std::size_t decoded_ = 0;
};

PreferenceData decodePreference(Decoder&, const Object& r) {
    return {Decoder::boolean(r, "isBgmOn"), Decoder::boolean(r, "isSfxOn"), Decoder::boolean(r, "isVibrationOn")};
}
EconomyData decodeEconomy(Decoder& d, const Object& r) {
    (void)d;
    return {Decoder::int32(r, "coinCount"), Decoder::int32(r, "radiationTokenCount"), Decoder::int32(r, "playerFragment"),
            Decoder::int32(r, "weaponFragment")};
}
PlayerData decodePlayer(Decoder& d, const Object& r) {
    PlayerData p;
    p.playerName = d.string(r, "playerName");
    p.currentXpLevel = Decoder::int32(r, "currentXpLevel");
    p.xp = Decoder::int32(r, "xp");
    p.upgradeLevel = Decoder::int32(r, "upgradeLevel");
    p.currentWeaponId = Decoder::int32(r, "currentWeaponId");
    p.currentWorldId = Decoder::int32(r, "currentWorldId");
    p.currentAreaId = Decoder::int32(r, "currentAreaId");
    RecordAccess::weapons(p) = d.dictionary<std::int32_t, WeaponSaveData>(Decoder::member(r, "unlockedWeaponData"));
    return p;
}
SkillTreeSavedData decodeSkillTree(Decoder& d, const Object& r) {
    SkillTreeSavedData s;
    RecordAccess::progress(s) = d.dictionary<SKILL_TREE_TYPE, std::int32_t>(Decoder::member(r, "skillTreeProgressData"));
    RecordAccess::attributes(s) =
        d.dictionary<SKILL_TREE_ATTRIBUTE_TYPE, std::int32_t>(Decoder::member(r, "skillTreeAttributeData"));
    return s;
}
ChestData decodeChests(Decoder& d, const Object& r) {
    ChestData c;
    RecordAccess::chests(c) = d.chestList(Decoder::member(r, "allChests"));
    return c;
}
GameMetaData decodeGameMeta(Decoder& d, const Object& r) {
    GameMetaData g;
    g.freeCoinCollectionTime = Decoder::dateTime(r, "freeCoinCollectionTime");
    g.freePlayerFragmentCollectionTime = Decoder::dateTime(r, "freePlayerFragmentCollectionTime");
    g.freeWeaponFragmentCollectionTime = Decoder::dateTime(r, "freeWeaponFragmentCollectionTime");
    g.freeChestCollectionTime = Decoder::dateTime(r, "freeChestCollectionTime");
    g.SixHourNotificationTime = Decoder::dateTime(r, "SixHourNotificationTime");
    g.TwentyFourHourNotificationTime = Decoder::dateTime(r, "TwentyFourHourNotificationTime");
    g.NotificationIdDict = d.dictionary<NotificationType, std::int32_t>(Decoder::member(r, "NotificationIdDict"));
    return g;
}
BuildingSavedData decodeBuildings(Decoder& d, const Object& r) {
    BuildingSavedData b;
    b.buildingStateDataDic = d.dictionary<std::int32_t, BuildingStateData>(Decoder::member(r, "buildingStateDataDic"));
    return b;
}

template <class R> R decodeRoot(Decoder& d, const Object& root) {
    if constexpr (std::is_same_v<R, PreferenceData>) return decodePreference(d, root);
    else if constexpr (std::is_same_v<R, EconomyData>) return decodeEconomy(d, root);
    else if constexpr (std::is_same_v<R, PlayerData>) return decodePlayer(d, root);
    else if constexpr (std::is_same_v<R, SkillTreeSavedData>) return decodeSkillTree(d, root);
    else if constexpr (std::is_same_v<R, ChestData>) return decodeChests(d, root);
    else if constexpr (std::is_same_v<R, GameMetaData>) return decodeGameMeta(d, root);
    else return decodeBuildings(d, root);
}

template <class R> std::optional<R> decodeGraph(const Graph& graph, std::string* error) {
    try {
        Decoder d(graph);
        if (shortName(d.root().shape->name) != recordClassName<R>())
            fail("the file holds a " + d.root().shape->name + ", not a " + std::string(recordClassName<R>()));
        return decodeRoot<R>(d, d.root());
    } catch (const std::exception& e) {
        if (error != nullptr) *error = e.what();
        return std::nullopt;
    }
}

template <class R> std::optional<AnyRecord> tryAs(const Graph& graph, std::string* error) {
    auto r = decodeGraph<R>(graph, error);
    return r ? std::optional<AnyRecord>(std::move(*r)) : std::nullopt;
}

}  // namespace


template <class R> std::optional<R> decode(std::span<const std::uint8_t> bytes, std::string* error) {
    auto read = engine::nrbf::readStream(bytes);
    if (!read.graph) {
        if (error != nullptr) *error = read.error;
        return std::nullopt;
    }
    return decodeGraph<R>(*read.graph, error);
}

template std::optional<PreferenceData> decode<PreferenceData>(std::span<const std::uint8_t>, std::string*);
template std::optional<EconomyData> decode<EconomyData>(std::span<const std::uint8_t>, std::string*);
template std::optional<PlayerData> decode<PlayerData>(std::span<const std::uint8_t>, std::string*);
template std::optional<SkillTreeSavedData> decode<SkillTreeSavedData>(std::span<const std::uint8_t>, std::string*);
template std::optional<ChestData> decode<ChestData>(std::span<const std::uint8_t>, std::string*);
template std::optional<GameMetaData> decode<GameMetaData>(std::span<const std::uint8_t>, std::string*);
template std::optional<BuildingSavedData> decode<BuildingSavedData>(std::span<const std::uint8_t>, std::string*);

std::optional<AnyRecord> decodeAny(std::span<const std::uint8_t> bytes, std::string* error) {
    auto read = engine::nrbf::readStream(bytes);
    if (!read.graph) {
        if (error != nullptr) *error = read.error;
        return std::nullopt;
    }
    const std::string_view name = shortName(read.graph->objects[read.graph->root].shape->name);
    const Graph& g = *read.graph;
    if (name == "PreferenceData") return tryAs<PreferenceData>(g, error);
    if (name == "EconomyData") return tryAs<EconomyData>(g, error);
    if (name == "PlayerData") return tryAs<PlayerData>(g, error);
    if (name == "SkillTreeSavedData") return tryAs<SkillTreeSavedData>(g, error);
    if (name == "ChestData") return tryAs<ChestData>(g, error);
    if (name == "GameMetaData") return tryAs<GameMetaData>(g, error);
    if (name == "BuildingSavedData") return tryAs<BuildingSavedData>(g, error);
    if (error != nullptr) *error = "the file holds an unknown record class " + std::string(name);
    return std::nullopt;
}

}  // namespace save
