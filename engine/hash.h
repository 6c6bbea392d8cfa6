#pragma once
// Stable string hashes. animatorHash is the one function that turns an
// animator state or parameter name into its id: the game's constant state
// ids and the animator's own state table must both use it, or cross-fades
// by id silently miss their state.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace engine {

namespace detail {
constexpr std::array<std::uint32_t, 256> makeCrc32Table() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
        table[i] = c;
    }
    return table;
}
inline constexpr std::array<std::uint32_t, 256> kCrc32Table = makeCrc32Table();
}  // namespace detail

// CRC-32 (IEEE 802.3, reflected, init and final xor 0xFFFFFFFF), as zlib's
// crc32(). Pass the previous result to continue over several pieces.
constexpr std::uint32_t crc32(std::string_view bytes, std::uint32_t previous = 0) {
    std::uint32_t c = previous ^ 0xFFFFFFFFu;
    for (char ch : bytes) c = detail::kCrc32Table[(c ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// The animator's id of a name: CRC-32 of its UTF-8 bytes, read as a signed
// 32-bit integer (two's complement), so ids may be negative.
constexpr std::int32_t animatorHash(std::string_view utf8Name) {
    return static_cast<std::int32_t>(crc32(utf8Name));
}

}  // namespace engine
