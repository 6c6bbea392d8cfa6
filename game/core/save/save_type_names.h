#pragma once
// Class-name strings the reference serializer writes for our records'
// base-library types, and how each key/value type is spelled in them.
#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>

#include "game/core/enums.h"
#include "game/core/save/save_records.h"

namespace save::names {

inline const std::string kBaseLibrary = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline const std::string kGeneric = "System.Collections.Generic.";

template <class T> struct TypeName;
template <> struct TypeName<std::int32_t> {
    static constexpr bool inBaseLibrary = true;
    static std::string name() { return "System.Int32"; }
};
template <class E>
    requires std::is_enum_v<E>
struct TypeName<E> {
    static constexpr bool inBaseLibrary = false;
    static std::string name() { return std::string(EnumInfo<E>::typeName); }
};
template <> struct TypeName<WeaponSaveData> {
    static constexpr bool inBaseLibrary = false;
    static std::string name() { return "WeaponSaveData"; }
};
template <> struct TypeName<BuildingStateData> {
    static constexpr bool inBaseLibrary = false;
    static std::string name() { return "BuildingStateData"; }
};

template <class T> std::string qualified(const std::string& library) {
    return "[" + TypeName<T>::name() + ", " + (TypeName<T>::inBaseLibrary ? kBaseLibrary : library) + "]";
}
template <class K, class V> std::string dictionary(const std::string& lib) {
    return kGeneric + "Dictionary`2[" + qualified<K>(lib) + "," + qualified<V>(lib) + "]";
}
template <class K, class V> std::string keyValuePair(const std::string& lib) {
    return kGeneric + "KeyValuePair`2[" + qualified<K>(lib) + "," + qualified<V>(lib) + "]";
}
template <class K> std::string comparer(const std::string& lib) {
    const char* kind = std::is_enum_v<K> ? "EnumEqualityComparer`1[" : "GenericEqualityComparer`1[";
    return kGeneric + kind + qualified<K>(lib) + "]";
}
// The comparer as the JSON dumps show it (informational).
template <class K> std::string comparerLabel() {
    const char* kind = std::is_enum_v<K> ? "EnumEqualityComparer`1[" : "GenericEqualityComparer`1[";
    return kGeneric + kind + TypeName<K>::name() + "]";
}
inline std::string chestList(const std::string& lib) { return kGeneric + "List`1[[Chest, " + lib + "]]"; }

}  // namespace save::names
