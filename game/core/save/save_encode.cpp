// Records to bytes, straight from the field lists: no object graph, no
// per-member allocation; type names and layouts come from constant tables.
#include "engine/nrbf/nrbf_emitter.h"
#include "game/core/save/save_codec.h"
#include "game/core/save/save_layouts.h"

namespace save {
namespace {

using engine::nrbf::BinaryType;
using engine::nrbf::Emitter;
namespace L = layouts;

// Writes a record to bytes without building an intermediate tree. encodeRecord writes the root's
// header and members first; numbers, strings, enumerations and value types go in place, while a
// nested record, dictionary or chest list leaves only an id there and is queued with a function
// that writes it later. finish works through the queue, handing the encoder back as context so
// those functions can write members and queue more objects. The queue holds plain pointers, so the
// record must stay unchanged and in place until finish returns.
class Encoder {
public:
    explicit Encoder(Emitter& e) : e_(e) {}

    template <class R> void body(const R& record) {
        forEachField<R>([&](const auto& f, std::size_t) { this->member(record.*(f.member)); });
    }

    // The order of the branches matters: WeaponSaveData has a field list and is also a value type,
    // so the inline branch has to come before the Described one.
    template <class T> void member(const T& v) {
        if constexpr (std::is_same_v<T, std::int32_t>) e_.int32(v);
        else if constexpr (std::is_same_v<T, bool>) e_.boolean(v);
        else if constexpr (std::is_same_v<T, engine::DateTime>) e_.dateTime(v.raw());
        else if constexpr (std::is_same_v<T, NetString>) {
            if (v.isNull()) e_.nullObject();
            else e_.stringObject(v.view());
        } else if constexpr (std::is_enum_v<T>) {
            e_.classHeader(L::OfEnum<T>::layout, e_.valueTypeId());
            e_.int32(toInt(v));
        } else if constexpr (L::isValueType<T>()) {
            e_.classHeader(L::OfClass<T>::layout, e_.valueTypeId());
            body(v);
        } else if constexpr (Described<T>) {
            // The queue drops the type, so function and pointer must be given for the same T.
            reference(&writeObject<T>, &v);
        } else if constexpr (L::isDictionary<T>) {
            reference(&writeDictionary<typename L::IsDictionary<T>::Key, typename L::IsDictionary<T>::Value>, &v);
        } else {
            reference(&writeChestList, &v);
        }
    }

private:
    // A reference member: a new id now, the object itself later from the queue.
    void reference(Emitter::WriteFn write, const void* object) {
        const std::int32_t id = e_.newObjectId();
        e_.enqueue(id, write, object);
        e_.memberReference(id);
    }

    static Encoder& of(void* context) { return *static_cast<Encoder*>(context); }

    template <class T> static void writeObject(Emitter& e, const void* object, std::int32_t id, void* context) {
        e.classHeader(L::OfClass<T>::layout, id);
        of(context).body(*static_cast<const T*>(object));
    }
    template <class K> static void writeComparer(Emitter& e, const void*, std::int32_t id, void*) {
        e.classHeader(L::OfComparer<K>::layout, id);
    }
    template <class K, class V> static void writeDictionary(Emitter& e, const void* object, std::int32_t id, void* context) {
        const auto& d = *static_cast<const NetDictionary<K, V>*>(object);
        // The chosen layout names the pairs member or leaves it out, so the last line must make
        // the same choice. A dictionary that was emptied but still has 3 buckets gets an array of
        // 0 pairs; only one with no buckets goes without.
        const bool withPairs = d.bucketCount() != 0;
        e.classHeader(withPairs ? L::OfDictionary<K, V>::withPairs : L::OfDictionary<K, V>::withoutPairs, id);
        e.int32(d.version());
        // The default comparer is one shared object per key class.
        bool isNew = false;
        const std::int32_t comparer = e.sharedObjectId(&L::OfComparer<K>::layout, isNew);
        // Queued only on first use; a second dictionary with the same key type just refers to the
        // id.
        if (isNew) e.enqueue(comparer, &writeComparer<K>, nullptr);
        e.memberReference(comparer);
        e.int32(d.bucketCount());
        if (withPairs) of(context).reference(&writePairs<K, V>, &d);
    }
    template <class K, class V> static void writePairs(Emitter& e, const void* object, std::int32_t id, void* context) {
        const auto& d = *static_cast<const NetDictionary<K, V>*>(object);
        e.arrayHeader(id, BinaryType::SystemClass, names::DictionaryNames<K, V>::pair, d.size());
        Encoder& encoder = of(context);
        d.forEach([&](const K& key, const V& value) {
            e.classHeader(L::OfDictionary<K, V>::pair, e.valueTypeId());
            encoder.member(key);
            encoder.member(value);
        });
    }
    static void writeChestList(Emitter& e, const void* object, std::int32_t id, void* context) {
        const auto& list = *static_cast<const NetList<Chest>*>(object);
        e.classHeader(L::OfChestList::layout, id);
        // Items, size, version is also the order of the positions the decoder tries first.
        of(context).reference(&writeChestArray, &list);
        e.int32(list.size());
        e.int32(list.version());
    }
    static void writeChestArray(Emitter& e, const void* object, std::int32_t id, void* context) {
        const auto& list = *static_cast<const NetList<Chest>*>(object);
        // The array is as long as the capacity, which is how the decoder gets it back: 3 chests
        // with capacity 4 become three references and a run of one null.
        e.arrayHeader(id, BinaryType::Class, names::OwnName<Chest>::name, list.capacity());
        // By reference, since the queue keeps the address; a loop copy would be gone when
        // writeObject runs.
        for (const Chest& chest : list) of(context).reference(&writeObject<Chest>, &chest);
        if (list.capacity() > list.size()) e.nullRun(list.capacity() - list.size());  // the unused capacity
    }

    Emitter& e_;
};

template <class R> std::vector<std::uint8_t> encodeRecord(const R& record, std::string_view library) {
    std::vector<std::uint8_t> out;
    out.reserve(1024);
    Emitter e(library, out);
    Encoder encoder(e);
    e.begin();
    // The root is object 1. Its header and body have to be written before finish starts on the
    // objects its members queued.
    e.classHeader(L::OfClass<R>::layout, 1);
    encoder.body(record);
    e.finish(&encoder);
    return out;
}

}  // namespace

std::vector<std::uint8_t> encode(const PreferenceData& r, std::string_view library) { return encodeRecord(r, library); }
std::vector<std::uint8_t> encode(const EconomyData& r, std::string_view library) { return encodeRecord(r, library); }
std::vector<std::uint8_t> encode(const PlayerData& r, std::string_view library) { return encodeRecord(r, library); }
std::vector<std::uint8_t> encode(const SkillTreeSavedData& r, std::string_view library) { return encodeRecord(r, library); }
std::vector<std::uint8_t> encode(const ChestData& r, std::string_view library) { return encodeRecord(r, library); }
std::vector<std::uint8_t> encode(const GameMetaData& r, std::string_view library) { return encodeRecord(r, library); }
std::vector<std::uint8_t> encode(const BuildingSavedData& r, std::string_view library) { return encodeRecord(r, library); }

// The variant's current type picks the layout, so no class name has to be passed.
std::vector<std::uint8_t> encodeAny(const AnyRecord& record, std::string_view library) {
    return std::visit([library](const auto& r) { return encodeRecord(r, library); }, record);
}

}  // namespace save
