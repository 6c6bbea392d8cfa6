/*
 * Assembles, at compile time, the type names written into the save stream. TypeName gives the
 * spelling of a single type and says whether it belongs to the base library, and libraryOf turns
 * that flag into a library piece. DictionaryNames and ComparerNames join such pieces into constant
 * arrays, so a name that depends on the stream's library needs no string built at run time.
 */
#pragma once
// How the reference serializer spells our records' types: plain class names
// for our own classes, generic base-library names with each argument's
// library for the dictionaries, pairs, comparers and the chest list. The
// tables are constant; a piece marked `library` is the stream's library name.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/nrbf/nrbf_emitter.h"
#include "game/core/enums.h"
#include "game/core/save/save_fields.h"

namespace save::names {

using engine::nrbf::NamePiece;

inline constexpr std::string_view kBaseLibrary = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// Left undefined on purpose of safety: a key or value type that matches no specialization below
// stops the build instead of getting a wrong name.
template <class T> struct TypeName;
template <> struct TypeName<std::int32_t> {
    static constexpr bool inBaseLibrary = true;
    static constexpr std::string_view name = "System.Int32";
};
template <class E> requires std::is_enum_v<E> struct TypeName<E> {
    static constexpr bool inBaseLibrary = false;
    static constexpr std::string_view name = EnumInfo<E>::typeName;
};
template <Described T> struct TypeName<T> {
    static constexpr bool inBaseLibrary = false;
    static constexpr std::string_view name = Fields<T>::className;
};

// Base types carry their library as literal text. For our own types the text stays empty and the
// flag is true, which marks the place of the stream's library name.
template <class T> constexpr NamePiece libraryOf() {
    return TypeName<T>::inBaseLibrary ? NamePiece{kBaseLibrary, false} : NamePiece{{}, true};
}

// With int32 for both K and V, the pieces of `pair` join to KeyValuePair`2[[System.Int32,
// mscorlib, ...],[System.Int32, mscorlib, ...]] after the namespace. `pairArray` must stay the
// same text plus the closing "[]".
template <class K, class V> struct DictionaryNames {
    static constexpr NamePiece dictionary[] = {{"System.Collections.Generic.Dictionary`2[["}, {TypeName<K>::name}, {", "},
                                               libraryOf<K>(), {"],["}, {TypeName<V>::name}, {", "}, libraryOf<V>(), {"]]"}};
    static constexpr NamePiece pair[] = {{"System.Collections.Generic.KeyValuePair`2[["}, {TypeName<K>::name}, {", "},
                                         libraryOf<K>(), {"],["}, {TypeName<V>::name}, {", "}, libraryOf<V>(), {"]]"}};
    static constexpr NamePiece pairArray[] = {{"System.Collections.Generic.KeyValuePair`2[["}, {TypeName<K>::name}, {", "},
                                              libraryOf<K>(), {"],["}, {TypeName<V>::name}, {", "}, libraryOf<V>(), {"]][]"}};
};

template <class K> struct ComparerNames {
    // The comparer's class depends on the key: an enum key selects EnumEqualityComparer`1, an
    // int32 key GenericEqualityComparer`1.
    static constexpr std::string_view kind = std::is_enum_v<K> ? "EnumEqualityComparer`1" : "GenericEqualityComparer`1";
    static constexpr NamePiece comparer[] = {{"System.Collections.Generic."}, {kind}, {"[["}, {TypeName<K>::name}, {", "},
                                             libraryOf<K>(), {"]]"}};
    // As the JSON form shows it (informational).
    static std::string label() { return "System.Collections.Generic." + std::string(kind) + "[" + std::string(TypeName<K>::name) + "]"; }
};

inline constexpr NamePiece kChestList[] = {{"System.Collections.Generic.List`1[[Chest, "}, {{}, true}, {"]]"}};
inline constexpr NamePiece kChestArray[] = {{"Chest[]"}};

// Wraps a plain name in an array of one piece, so it has the same form as the composed names
// above.
template <class T> struct OwnName {
    static constexpr NamePiece name[] = {{TypeName<T>::name}};
};

}  // namespace save::names
