#pragma once
// Splits a UI string into runs of one colour: "<color=#RRGGBB>" (or
// #RRGGBBAA) opens a run, "</color>" returns to the colour outside it; runs
// nest. Anything that is not a well-formed tag is kept as text, so a stray
// "<" in a player name stays visible.
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextRun {
    std::string text;
    glm::vec4 color;
};

std::vector<TextRun> parseRichText(std::string_view text, glm::vec4 baseColor);

// "#RRGGBB" or "#RRGGBBAA" to 0..1 channels.
std::optional<glm::vec4> parseHexColor(std::string_view hex);

// Decodes one UTF-8 code point at `pos` and advances it; malformed bytes give U+FFFD.
char32_t decodeUtf8(std::string_view text, std::size_t& pos);

}  // namespace engine
