/*
 * Turns marked-up UI text into coloured runs, and UTF-8 bytes into code points. parseRichText
 * walks the string once with a stack of colours, relying on parseHexColor to accept or refuse a
 * tag and on append to store the text before it. decodeUtf8 stands apart and keeps no state but
 * the caller's position, which must lie inside the text.
 */
#include "engine/render/rich_text.h"

namespace engine {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Joins neighbours of equal colour, so text split only by redundant tags comes back as one run; an
// empty piece adds none.
void append(std::vector<TextRun>& runs, std::string_view piece, glm::vec4 color) {
    if (piece.empty()) return;
    if (!runs.empty() && runs.back().color == color) {
        runs.back().text.append(piece);
        return;
    }
    runs.push_back({std::string(piece), color});
}

}  // namespace

std::optional<glm::vec4> parseHexColor(std::string_view hex) {
    if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return std::nullopt;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Seven characters give i = 0..2 and nine give 0..3, so alpha stays 1 unless given: "#FF8000"
    // becomes 1, 128/255 (about 0.502), 0, 1.
    for (std::size_t i = 0; i * 2 + 1 < hex.size(); ++i) {
        int hi = hexDigit(hex[1 + i * 2]), lo = hexDigit(hex[2 + i * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return glm::vec4(channels[0], channels[1], channels[2], channels[3]);
}

std::vector<TextRun> parseRichText(std::string_view text, glm::vec4 baseColor) {
    std::vector<TextRun> runs;
    std::vector<glm::vec4> stack{baseColor};
    std::size_t start = 0, pos = 0;
    constexpr std::string_view openTag = "<color=";
    constexpr std::string_view closeTag = "</color>";
    while (pos < text.size()) {
        if (text[pos] != '<') {
            ++pos;
            continue;
        }
        std::string_view rest = text.substr(pos);
        // The base colour is never popped: a closing tag with nothing open falls through and stays
        // as text.
        if (rest.substr(0, closeTag.size()) == closeTag && stack.size() > 1) {
            append(runs, text.substr(start, pos - start), stack.back());
            stack.pop_back();
            pos += closeTag.size();
            start = pos;
            continue;
        }
        if (rest.substr(0, openTag.size()) == openTag) {
            std::size_t end = rest.find('>');
            if (end != std::string_view::npos) {
                if (auto color = parseHexColor(rest.substr(openTag.size(), end - openTag.size()))) {
                    append(runs, text.substr(start, pos - start), stack.back());
                    stack.push_back(*color);
                    // `end` counts from the '<', not from the start of `text`.
                    pos += end + 1;
                    start = pos;
                    continue;
                }
            }
        }
        ++pos;
    }
    append(runs, text.substr(start), stack.back());
    return runs;
}

char32_t decodeUtf8(std::string_view text, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char c = byte(pos);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // A stray continuation byte or a sequence cut off by the end of the text consumes one byte.
    if (extra < 0 || pos + static_cast<std::size_t>(extra) >= text.size()) {
        ++pos;
        return extra == 0 ? c : U'\uFFFD';
    }
    // The shifted mask drops the lead byte's length bits: C3 A9 gives 0x03, then 0x03 << 6 | 0x29
    // = 0xE9.
    char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    for (int i = 1; i <= extra; ++i) {
        unsigned char next = byte(pos + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) {
            // Stops before the offending byte, which may begin a valid character.
            pos += static_cast<std::size_t>(i);
            return U'\uFFFD';
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    pos += static_cast<std::size_t>(extra) + 1;
    return cp;
}

}  // namespace engine
