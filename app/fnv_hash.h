#pragma once
// FNV-1a, 64 bits: fixed by its definition (unlike std::hash), so a value
// written into a recording or a report means the same on every machine and
// build.
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

struct Fnv64 {
    std::uint64_t value = 1469598103934665603ULL;

    void bytes(std::string_view s) {
        for (char c : s) {
            value ^= static_cast<unsigned char>(c);
            value *= 1099511628211ULL;
        }
    }
    void word(std::uint64_t w) {
        for (int i = 0; i < 8; ++i) {
            value ^= (w >> (8 * i)) & 0xFFu;
            value *= 1099511628211ULL;
        }
    }
    void real(float f) { word(std::bit_cast<std::uint32_t>(f)); }
    void real(double d) { word(std::bit_cast<std::uint64_t>(d)); }
    void vec(const glm::vec3& v) {
        real(v.x);
        real(v.y);
        real(v.z);
    }
};

// Sixteen lower-case hex digits: JSON numbers cannot carry 64 bits exactly.
inline std::string hexOf(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = kDigits[value & 0xFu];
    return text;
}
