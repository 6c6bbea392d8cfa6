#pragma once
// Counts (coins, items, prices, paid amounts) are 32-bit, as the save files
// hold them, and a save file may hold any value: sums and differences past
// the range stop at its end instead of overflowing.
#include <algorithm>
#include <cstdint>
#include <limits>

inline std::int32_t clampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}
inline std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) { return clampToInt32(std::int64_t{a} + b); }
inline std::int32_t saturatingSub(std::int32_t a, std::int32_t b) { return clampToInt32(std::int64_t{a} - b); }
