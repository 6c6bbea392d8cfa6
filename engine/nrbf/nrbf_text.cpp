/*
 * Checks UTF-8 and repairs it by putting U+FFFD in place of ill-formed parts. Both public
 * functions walk the bytes through sequenceAt, which either accepts a whole sequence or says how
 * many bytes to replace.
 */
#include "engine/nrbf/nrbf_text.h"

#include <cstdint>

namespace engine::nrbf {
namespace {

// Length of the well-formed sequence at `at`, or 0 and in `subpart` the
// length of the maximal ill-formed prefix to replace (at least 1).
std::size_t sequenceAt(std::string_view s, std::size_t at, std::size_t& subpart) {
    const auto b = static_cast<std::uint8_t>(s[at]);
    if (b < 0x80) return 1;
    std::size_t need = 0;
    // These bounds apply to the second byte only, where the lead byte may narrow them; the loop
    // widens them again for later bytes.
    std::uint8_t low = 0x80, high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) need = 1;
    else if (b >= 0xE0 && b <= 0xEF) {
        need = 2;
        if (b == 0xE0) low = 0xA0;       // overlong
        else if (b == 0xED) high = 0x9F;  // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 3;
        if (b == 0xF0) low = 0x90;        // overlong
        else if (b == 0xF4) high = 0x8F;  // past U+10FFFF
    } else {
        subpart = 1;  // a continuation byte, C0, C1 or F5..FF
        return 0;
    }
    std::size_t j = at + 1;
    for (std::size_t k = 0; k < need; ++k, ++j) {
        if (j >= s.size()) break;
        const auto c = static_cast<std::uint8_t>(s[j]);
        if (c < low || c > high) break;
        low = 0x80;
        high = 0xBF;
    }
    if (j - at == need + 1) return need + 1;
    // For E2 82 41, the loop stops at 41 with j two past the start, so E2 82 becomes one
    // replacement and 41 is read afresh.
    subpart = j - at;
    return 0;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t subpart = 0;
        const std::size_t n = sequenceAt(bytes, at, subpart);
        if (n == 0) return false;
        at += n;
    }
    return true;
}

std::string replaceInvalidUtf8(std::string_view bytes) {
    if (isValidUtf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + 8);
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t subpart = 0;
        const std::size_t n = sequenceAt(bytes, at, subpart);
        if (n != 0) {
            out.append(bytes.substr(at, n));
            at += n;
        } else {
            out.append("\xEF\xBF\xBD");
            // subpart is at least 1, so the loop always advances.
            at += subpart;
        }
    }
    return out;
}

}  // namespace engine::nrbf
