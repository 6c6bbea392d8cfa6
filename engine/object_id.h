#pragma once
// The identity of a live scene object: a slot index plus the generation the
// slot had when the object was created. A destroyed object's slot gets a new
// generation, so every id (and every handle built on one) taken before reads
// as empty afterwards instead of pointing at whatever reuses the slot.
#include <compare>
#include <cstdint>
#include <functional>

namespace engine {

struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live object

    constexpr bool isNone() const { return generation == 0; }
    constexpr explicit operator bool() const { return generation != 0; }
    constexpr auto operator<=>(const ObjectId&) const = default;
    constexpr std::uint64_t packed() const { return (std::uint64_t{generation} << 32) | index; }
};

}  // namespace engine

template <> struct std::hash<engine::ObjectId> {
    std::size_t operator()(engine::ObjectId id) const noexcept { return std::hash<std::uint64_t>{}(id.packed()); }
};
