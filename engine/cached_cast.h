#pragma once
// dynamic_cast for the look-ups that run thousands of times a frame
// (getComponent and its kin, system look-ups): the answer for a pointer's
// concrete class is remembered, keyed by that class's type_info, so each
// later cast is a typeid read and a short table probe. A plain dynamic_cast
// walks the class tree and, with the type names not merged, compares names
// on every miss.
//
// Sound because the place of a T part inside an object of a given most
// derived class, measured from its B part, is the same for every object of
// that class (with one B part, as components and systems have).
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

template <class T, class B> T* cachedCast(B* from) {
    static_assert(std::is_polymorphic_v<B>);
    if constexpr (std::is_base_of_v<T, B>) {
        return from;
    } else {
        if (!from) return nullptr;
        struct Entry {
            const std::type_info* type = nullptr;
            std::ptrdiff_t offset = 0;
            bool castable = false;
        };
        constexpr std::size_t kSize = 64;  // a power of two
        constexpr std::size_t kProbes = 8;
        // Per thread: look-ups run on the main thread, but nothing here may
        // race if a worker ever casts.
        static thread_local std::array<Entry, kSize> table{};
        const std::type_info* type = &typeid(*from);
        std::size_t at = (reinterpret_cast<std::uintptr_t>(type) >> 4) & (kSize - 1);
        Entry* free = nullptr;
        for (std::size_t probe = 0; probe < kProbes; ++probe, at = (at + 1) & (kSize - 1)) {
            Entry& e = table[at];
            if (e.type == type) {
                if (!e.castable) return nullptr;
                return reinterpret_cast<T*>(reinterpret_cast<char*>(const_cast<std::remove_const_t<B>*>(from)) +
                                            e.offset);
            }
            if (!e.type) {
                free = &e;
                break;
            }
        }
        T* cast = dynamic_cast<T*>(from);
        if (free) {
            free->type = type;
            free->castable = cast != nullptr;
            free->offset = cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(from) : 0;
        }
        return cast;
    }
}

}  // namespace engine
