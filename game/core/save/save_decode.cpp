// Bytes to records: the stream is read in place, then each record is filled
// straight from it by walking its field list. Classes are matched by class
// name (namespace and library ignored), members by name.
#include <stdexcept>
#include <string_view>

#include "engine/nrbf/nrbf_view.h"
#include "game/core/save/save_codec.h"
#include "game/core/save/save_layouts.h"

namespace save {

// Turns the bytes of one save file back into a typed record. decode and decodeAny first have the
// engine index the stream into a per-thread view, then a Decoder walks the record's field list and
// fills each member from the value stored under its name, recursing through read for nested
// records, dictionaries and the chest list. Failures inside the walk are thrown, and decodeRoot
// turns them into an empty result plus a message. The view must be filled before the Decoder is
// built, because the Decoder sizes its tables from it.
template <class R> std::string_view recordClassName() { return Fields<R>::className; }
template std::string_view recordClassName<PreferenceData>();
template std::string_view recordClassName<EconomyData>();
template std::string_view recordClassName<PlayerData>();
template std::string_view recordClassName<SkillTreeSavedData>();
template std::string_view recordClassName<ChestData>();
template std::string_view recordClassName<GameMetaData>();
template std::string_view recordClassName<BuildingSavedData>();

namespace {

using engine::nrbf::Object;
using engine::nrbf::StreamView;
using engine::nrbf::Value;
using engine::nrbf::ViewObject;
namespace L = layouts;

struct DecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
[[noreturn]] void fail(const std::string& why) { throw DecodeError(why); }

// "Game.PlayerData" -> "PlayerData"; "System.Collections.Generic.List`1[[...]]" -> "List`1".
std::string_view shortName(std::string_view name) {
    // The type arguments go first: they contain dots of their own, so the search for the last
    // separator would otherwise end inside the brackets. With no bracket, find gives npos and the
    // whole name stays.
    name = name.substr(0, name.find('['));
    const auto cut = name.find_last_of(".+");
    return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

class Decoder {
public:
    Decoder(const StreamView& view, std::vector<std::uint8_t>& active, std::vector<std::string_view>& shortNames)
        : v_(view), active_(active), shortNames_(shortNames) {
        // Both tables are reset for each file: object and class indexes mean something else in the
        // next one, and a leftover short name would belong to a class of the previous file.
        active_.assign(view.objects().size(), 0);
        shortNames_.assign(view.classCount(), {});
    }

    const ViewObject& root() const { return v_.object(v_.root); }
    std::string_view classNameOf(const ViewObject& o) const { return v_.classOf(o).name; }

    // Walks the fields in our stored order and passes each one's position as a hint for the
    // lookup. Values are taken as stored; the ranges in the field list are not applied here.
    template <class R> void body(const ViewObject& o, R& out) {
        forEachField<R>([&](const auto& f, std::size_t index) { read(member(o, index, f.name), f.name, out.*(f.member)); });
    }

private:
    // The member stored under `name`; usually at the field's own position.
    // The runtime would leave a missing member at its zero value; our writer
    // never leaves one out, so a missing member is damage (a flipped bit in a
    // name) and the file must not pass as sound.
    const Value& member(const ViewObject& o, std::size_t index, std::string_view name) const {
        const Value* found = find(o, index, name);
        if (found == nullptr) fail(std::string(shortName(classNameOf(o))) + " has no member " + std::string(name));
        return *found;
    }
    // Members and values run in parallel, so one index serves both. Files written in our order hit
    // at the first comparison, while reordered members fall back to the search. A missing name
    // gives null, which dictionary accepts for the optional pairs.
    const Value* find(const ViewObject& o, std::size_t index, std::string_view name) const {
        const auto members = v_.members(v_.classOf(o));
        const auto values = v_.values(o);
        if (index < members.size() && members[index].name == name) return &values[index];
        for (std::size_t i = 0; i < members.size(); ++i)
            if (members[i].name == name) return &values[i];
        return nullptr;
    }

    // The class object a value refers to; null only where `nullable`.
    const ViewObject* classObject(const Value& value, std::string_view expected, std::string_view what) {
        if (value.kind == Value::Kind::Null) fail("null " + std::string(what));
        const ViewObject* o = v_.get(value);
        if (o == nullptr || o->kind != Object::Kind::Class) fail("expected a " + std::string(expected));
        if (shortNameOf(*o) != expected)
            fail("found " + std::string(classNameOf(*o)) + " where " + std::string(expected) + " belongs");
        return o;
    }

    // Chooses the decoding at compile time by the C++ type of the destination. The final branch
    // takes whatever is left, which for the field lists is the chest list, so a new member type
    // needs a branch before it.
    template <class T> void read(const Value& value, std::string_view name, T& out) {
        if constexpr (std::is_same_v<T, std::int32_t>) {
            if (value.kind != Value::Kind::Int32) fail("member " + std::string(name) + " is not an Int32");
            out = value.asInt32();
        } else if constexpr (std::is_same_v<T, bool>) {
            // The runtime also reads an Int32 into a bool field.
            if (value.kind != Value::Kind::Boolean && value.kind != Value::Kind::Int32)
                fail("member " + std::string(name) + " is not a Boolean");
            // Any non-zero number counts as true, so an Int32 of 2 loads as true.
            out = value.bits != 0;
        } else if constexpr (std::is_same_v<T, engine::DateTime>) {
            if (value.kind != Value::Kind::DateTime) fail("member " + std::string(name) + " is not a DateTime");
            const auto t = engine::DateTime::fromRaw(value.bits);
            if (!t) fail("date-time out of range");
            out = *t;
        } else if constexpr (std::is_same_v<T, NetString>) {
            if (value.kind == Value::Kind::Null) {
                out = NetString::null();
                return;
            }
            const ViewObject* s = v_.get(value);
            if (s == nullptr || s->kind != Object::Kind::String) fail("member " + std::string(name) + " is not a string");
            out = std::string(s->text);
        } else if constexpr (std::is_enum_v<T>) {
            if (value.kind == Value::Kind::Int32) {  // the runtime also accepts the bare number
                out = static_cast<T>(value.asInt32());
                return;
            }
            const ViewObject* o = classObject(value, EnumInfo<T>::typeName, "enumeration value");
            std::int32_t raw = 0;
            read(member(*o, 0, "value__"), "value__", raw);
            out = static_cast<T>(raw);
        } else if constexpr (Described<T>) {
            // Held until the body is done, so a record that reaches itself through its members is
            // caught instead of recursing without end.
            Scope scope(*this, value);
            out = T{};
            body(*classObject(value, Fields<T>::className, Fields<T>::className), out);
        } else if constexpr (L::isDictionary<T>) {
            dictionary(value, out);
        } else {
            chestList(value, out);
        }
    }

    template <class K, class V> void dictionary(const Value& value, NetDictionary<K, V>& out) {
        Scope scope(*this, value);
        // Our writer never stores a null dictionary; one in a file is damage.
        const ViewObject& d = *classObject(value, "Dictionary`2", "dictionary");
        std::int32_t version = 0, hashSize = 0;
        // Position 1 holds the comparer in files the encoder writes. It is not read, which is why
        // the position hints here go 0, 2, 3.
        read(member(d, 0, "Version"), "Version", version);
        read(member(d, 2, "HashSize"), "HashSize", hashSize);
        if (hashSize < 0) fail("negative HashSize");
        const Value* pairs = find(d, 3, "KeyValuePairs");
        // Only a dictionary that never held an entry (HashSize 0) goes without its pairs.
        if (pairs == nullptr || pairs->kind == Value::Kind::Null) {
            if (hashSize != 0) fail("dictionary with HashSize " + std::to_string(hashSize) + " but no KeyValuePairs");
            out = NetDictionary<K, V>::restore(version, 0, {}).value();
            return;
        }
        Scope arrayScope(*this, *pairs);
        const ViewObject* array = v_.get(*pairs);
        if (array == nullptr || array->kind != Object::Kind::Array) fail("KeyValuePairs is not an array");
        const auto elements = v_.values(*array);
        spend(elements.size());
        auto restored = NetDictionary<K, V>::startRestore(hashSize, static_cast<std::int32_t>(elements.size()));
        for (const Value& element : elements) {
            const ViewObject& pair = *classObject(element, "KeyValuePair`2", "key/value pair");
            K key{};
            V item{};
            read(member(pair, 0, "key"), "key", key);
            read(member(pair, 1, "value"), "value", item);
            if (!restored.add(key, item)) fail("duplicate key in a dictionary");
        }
        // The result reaches out only when it is complete, so a throw anywhere above leaves out as
        // it was.
        restored.finishRestore(version);
        out = std::move(restored);
    }

    // The array length becomes the capacity and _size says how many slots count. An array of 4
    // with _size 3 gives three chests and capacity 4; the fourth slot is never looked at.
    void chestList(const Value& value, NetList<Chest>& out) {
        Scope scope(*this, value);
        const ViewObject& l = *classObject(value, "List`1", "chest list");
        std::int32_t size = 0, version = 0;
        read(member(l, 1, "_size"), "_size", size);
        read(member(l, 2, "_version"), "_version", version);
        const Value& items = member(l, 0, "_items");
        std::vector<Chest> chests;
        std::int32_t capacity = 0;
        if (items.kind != Value::Kind::Null) {
            Scope arrayScope(*this, items);
            const ViewObject* array = v_.get(items);
            if (array == nullptr || array->kind != Object::Kind::Array) fail("_items is not an array");
            const auto elements = v_.values(*array);
            capacity = static_cast<std::int32_t>(elements.size());
            spend(elements.size());
            if (size < 0 || size > capacity) fail("_size outside the array");
            chests.resize(static_cast<std::size_t>(size));
            for (std::int32_t i = 0; i < size; ++i) {
                const Value& element = elements[static_cast<std::size_t>(i)];
                if (element.kind == Value::Kind::Null) fail("null chest inside the list's count");
                // Each slot gets its own copy, so two slots naming the same object are accepted:
                // that object's mark is cleared between the two reads.
                read(element, "_items", chests[static_cast<std::size_t>(i)]);
            }
        } else if (size != 0) {
            fail("_size without _items");
        }
        out = NetList<Chest>::restore(capacity, version, std::move(chests));
    }

    // Generic names run to hundreds of characters; each class's short name is found once.
    std::string_view shortNameOf(const ViewObject& o) {
        std::string_view& known = shortNames_[o.classIndex];
        if (known.empty()) known = shortName(classNameOf(o));
        return known;
    }

    // Objects may be shared, so a small file could name the same large table
    // from many places; the total number of elements decoded is capped.
    static constexpr std::size_t kMaxDecodedElements = 1u << 21;
    // Counts over the whole file, 2097152 elements at most. A shared array of 100000 elements can
    // be decoded 20 times (2000000); the 21st time brings 2100000 and fails.
    void spend(std::size_t elements) {
        decoded_ += elements;
        if (decoded_ > kMaxDecodedElements) fail("too many shared elements");
    }

    // Marks a reference object as being decoded; meeting it again inside
    // itself is a cycle, which these records cannot have.
    struct Scope {
        Scope(Decoder& d, const Value& v) : decoder(d) {
            const ViewObject* o = d.v_.get(v);
            // Nulls and inline value types have no shared identity to come back to, so they are
            // not marked.
            if (o == nullptr || o->valueType) return;
            index = v.object;
            // If this throws, this object's destructor does not run, so the mark stays with the
            // outer Scope that set it and is cleared there.
            if (d.active_[index] != 0) fail("cyclic reference");
            d.active_[index] = 1;
            held = true;
        }
        ~Scope() {
            // Runs on exceptions too. Clearing the mark on the way out is what allows the same
            // object to be met again beside itself, as opposed to inside itself.
            if (held) decoder.active_[index] = 0;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        Decoder& decoder;
        std::uint32_t index = 0;
        bool held = false;
    };

    // These refer to the thread's Scratch, so a Decoder is only valid until the next load on that
    // thread refills it.
    const StreamView& v_;
    std::vector<std::uint8_t>& active_;
    std::vector<std::string_view>& shortNames_;
    std::size_t decoded_ = 0;
};

// The reader's tables are kept between loads for their capacity.
struct Scratch {
    StreamView view;
    std::vector<std::uint8_t> active;
    std::vector<std::string_view> shortNames;
};
Scratch& scratch() {
    thread_local Scratch s;
    return s;
}

// The boundary between exceptions and results: anything derived from std::exception, library
// errors included, becomes nullopt, with the text copied to error if the caller gave one.
template <class R> std::optional<R> decodeRoot(Decoder& d, std::string* error) {
    try {
        const std::string_view stored = d.classNameOf(d.root());
        if (shortName(stored) != Fields<R>::className)
            fail("the file holds a " + std::string(stored) + ", not a " + std::string(Fields<R>::className));
        std::optional<R> record;
        // Works because body assigns every listed field or throws, and a throw discards the
        // half-filled record.
        if constexpr (std::is_constructible_v<R, Unfilled>) record.emplace(Unfilled{});  // no defaults built only to be replaced
        else record.emplace();
        d.body(d.root(), *record);
        return record;
    } catch (const std::exception& e) {
        if (error != nullptr) *error = e.what();
        return std::nullopt;
    }
}

template <class... R>
std::optional<AnyRecord> decodeAnyRoot(RecordList<R...>, Decoder& d, std::string* error) {
    const std::string_view name = shortName(d.classNameOf(d.root()));
    std::optional<AnyRecord> record;
    // Kept apart from record, since a known class that fails to decode also leaves record empty,
    // and its message from decodeRoot must not be replaced by the unknown-class one.
    bool known = false;
    ((name == Fields<R>::className ? (void)(known = true, record = [&]() -> std::optional<AnyRecord> {
         auto r = decodeRoot<R>(d, error);
         if (!r) return std::nullopt;
         return AnyRecord(std::move(*r));
     }())
                                   : void()),
     ...);
    if (!known && error != nullptr) *error = "the file holds an unknown record class " + std::string(name);
    return record;
}

}  // namespace

template <class R> std::optional<R> decode(std::span<const std::uint8_t> bytes, std::string* error) {
    Scratch& s = scratch();
    if (!engine::nrbf::readStreamView(bytes, s.view, error)) return std::nullopt;
    Decoder d(s.view, s.active, s.shortNames);
    return decodeRoot<R>(d, error);
}

// Other source files can link only against the types listed here and above for recordClassName, so
// a new root record needs a line in both places.
template std::optional<PreferenceData> decode<PreferenceData>(std::span<const std::uint8_t>, std::string*);
template std::optional<EconomyData> decode<EconomyData>(std::span<const std::uint8_t>, std::string*);
template std::optional<PlayerData> decode<PlayerData>(std::span<const std::uint8_t>, std::string*);
template std::optional<SkillTreeSavedData> decode<SkillTreeSavedData>(std::span<const std::uint8_t>, std::string*);
template std::optional<ChestData> decode<ChestData>(std::span<const std::uint8_t>, std::string*);
template std::optional<GameMetaData> decode<GameMetaData>(std::span<const std::uint8_t>, std::string*);
template std::optional<BuildingSavedData> decode<BuildingSavedData>(std::span<const std::uint8_t>, std::string*);

std::optional<AnyRecord> decodeAny(std::span<const std::uint8_t> bytes, std::string* error) {
    Scratch& s = scratch();
    if (!engine::nrbf::readStreamView(bytes, s.view, error)) return std::nullopt;
    Decoder d(s.view, s.active, s.shortNames);
    return decodeAnyRoot(AllRecords{}, d, error);
}

}  // namespace save
