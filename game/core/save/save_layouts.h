/*
 * Turns field descriptions into constexpr tables, so a layout is fixed when the program is built.
 * memberLayout maps one C++ type to one member row, and OfClass applies it across the field list
 * of a record. The other Of types cover what has no field list: enums, comparers, dictionaries and
 * the chest list. The flag in a layout is false for the game's own types and true for system ones,
 * in step with the Class and SystemClass rows that refer to them.
 */
#pragma once
// The class layouts the writer puts into a stream, derived once from the
// field lists and the type-name tables.
#include <array>
#include <type_traits>

#include "game/core/save/save_type_names.h"

namespace save::layouts {

using engine::nrbf::BinaryType;
using engine::nrbf::ClassLayout;
using engine::nrbf::MemberLayout;
using engine::nrbf::PrimitiveType;

template <class T> struct IsDictionary : std::false_type {};
template <class K, class V> struct IsDictionary<NetDictionary<K, V>> : std::true_type {
    using Key = K;
    using Value = V;
};
template <class T> constexpr bool isDictionary = IsDictionary<T>::value;

// Fields<T> may leave valueType out; the requires test then yields false instead of a build error.
template <class T> constexpr bool isValueType() {
    if constexpr (requires { Fields<T>::valueType; }) return Fields<T>::valueType;
    else return false;
}

// The branches are tried in order, and each pairs a type with its NRBF member kind. Int32 in the
// third slot has a meaning only beside Primitive; for strings, classes and dictionaries NRBF
// stores no primitive type, so it is filler there. A WeaponDictionary field, for example, becomes
// a SystemClass row with the dictionary name for int32 keys and WeaponSaveData values.
template <class T> constexpr MemberLayout memberLayout(std::string_view name) {
    if constexpr (std::is_same_v<T, std::int32_t>) return {name, BinaryType::Primitive, PrimitiveType::Int32, {}};
    else if constexpr (std::is_same_v<T, bool>) return {name, BinaryType::Primitive, PrimitiveType::Boolean, {}};
    else if constexpr (std::is_same_v<T, engine::DateTime>) return {name, BinaryType::Primitive, PrimitiveType::DateTime, {}};
    else if constexpr (std::is_same_v<T, NetString>) return {name, BinaryType::String, PrimitiveType::Int32, {}};
    else if constexpr (std::is_enum_v<T> || Described<T>) return {name, BinaryType::Class, PrimitiveType::Int32, names::OwnName<T>::name};
    else if constexpr (isDictionary<T>)
        return {name, BinaryType::SystemClass, PrimitiveType::Int32,
                names::DictionaryNames<typename IsDictionary<T>::Key, typename IsDictionary<T>::Value>::dictionary};
    else {
        // A field type that no branch matches stops the build here instead of being described as a
        // chest list.
        static_assert(std::is_same_v<T, NetList<Chest>>);
        return {name, BinaryType::SystemClass, PrimitiveType::Int32, names::kChestList};
    }
}

template <class R> struct OfClass {
    static constexpr auto members = [] {
        std::array<MemberLayout, fieldCount<R>()> m{};
        // Row i describes field i, so the rows keep the order of the field list.
        forEachField<R>([&m](const auto& f, std::size_t i) {
            m[i] = memberLayout<typename std::decay_t<decltype(f)>::Type>(f.name);
        });
        return m;
    }();
    static constexpr char key = 0;
    static constexpr ClassLayout layout{names::OwnName<R>::name, false, members, &key};
};

template <class E> struct OfEnum {
    static constexpr MemberLayout members[] = {{"value__", BinaryType::Primitive, PrimitiveType::Int32, {}}};
    static constexpr char key = 0;
    static constexpr ClassLayout layout{names::OwnName<E>::name, false, members, &key};
};

template <class K> struct OfComparer {
    static constexpr char key = 0;
    static constexpr ClassLayout layout{names::ComparerNames<K>::comparer, true, {}, &key};
};

template <class K, class V> struct OfDictionary {
    using Names = names::DictionaryNames<K, V>;
    // KeyValuePairs has to stay last, because withoutPairs takes the first three rows of this same
    // array.
    static constexpr MemberLayout members[] = {
        {"Version", BinaryType::Primitive, PrimitiveType::Int32, {}},
        {"Comparer", BinaryType::SystemClass, PrimitiveType::Int32, names::ComparerNames<K>::comparer},
        {"HashSize", BinaryType::Primitive, PrimitiveType::Int32, {}},
        {"KeyValuePairs", BinaryType::SystemClass, PrimitiveType::Int32, Names::pairArray}};
    // Shared by both dictionary layouts, while the pair layout has a key of its own.
    static constexpr char key = 0;
    static constexpr ClassLayout withPairs{Names::dictionary, true, members, &key};
    // A dictionary that never held an entry has no pair array.
    static constexpr ClassLayout withoutPairs{Names::dictionary, true, std::span(members).first(3), &key};
    static constexpr MemberLayout pairMembers[] = {memberLayout<K>("key"), memberLayout<V>("value")};
    static constexpr char pairKey = 0;
    static constexpr ClassLayout pair{Names::pair, true, pairMembers, &pairKey};
};

struct OfChestList {
    static constexpr MemberLayout members[] = {{"_items", BinaryType::Class, PrimitiveType::Int32, names::kChestArray},
                                               {"_size", BinaryType::Primitive, PrimitiveType::Int32, {}},
                                               {"_version", BinaryType::Primitive, PrimitiveType::Int32, {}}};
    static constexpr char key = 0;
    static constexpr ClassLayout layout{names::kChestList, true, members, &key};
};

}  // namespace save::layouts
