/*
 * Checks two steps of text handling: splitting a string with colour tags into coloured runs, and
 * decoding UTF-8 into code points. The splitting cases sit in one table and are compared by run
 * count, text and colour, with white as the base colour. The decoder returns one code point per
 * call and moves pos forward, so the caller loops until pos reaches the end.
 */
#include <gtest/gtest.h>

#include "engine/render/rich_text.h"

namespace {

using engine::parseRichText;

const glm::vec4 kWhite{1.0f};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};

struct RichCase {
    const char* input;
    std::vector<engine::TextRun> expected;
};

TEST(RichText, SplitsColourRuns) {
    // Tags nest: when y's green closes, z is red again, not white. Hex digits may be in either
    // case.
    const std::vector<RichCase> cases = {
        {"plain", {{"plain", kWhite}}},
        {"", {}},
        {"a <color=#FF0000>red</color> b", {{"a ", kWhite}, {"red", kRed}, {" b", kWhite}}},
        {"<color=#ff0000>x<color=#00FF00>y</color>z</color>w", {{"x", kRed}, {"y", kGreen}, {"z", kRed}, {"w", kWhite}}},
        {"<color=#FF000080>half</color>", {{"half", {1.0f, 0.0f, 0.0f, 128.0f / 255.0f}}}},
        // Malformed tags stay visible as text; a stray close tag is text too.
        {"<color=red>x</color>", {{"<color=red>x</color>", kWhite}}},
        {"1 < 2 </color>", {{"1 < 2 </color>", kWhite}}},
        {"<color=#FF0000", {{"<color=#FF0000", kWhite}}},
        // An unclosed run lasts to the end.
        {"<color=#FF0000>open", {{"open", kRed}}},
    };
    for (const RichCase& c : cases) {
        auto runs = parseRichText(c.input, kWhite);
        // A wrong count must end the test here, because the loop indexes expected with the same i.
        ASSERT_EQ(runs.size(), c.expected.size()) << c.input;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.expected[i].text) << c.input;
            EXPECT_EQ(runs[i].color, c.expected[i].color) << c.input;
        }
    }
}

TEST(RichText, DecodesUtf8AndReplacesBrokenBytes) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xC3";  // a é € 😀 then a cut-off sequence
    std::size_t pos = 0;
    std::vector<char32_t> out;
    while (pos < text.size()) out.push_back(engine::decodeUtf8(text, pos));
    EXPECT_EQ(out, (std::vector<char32_t>{U'a', U'\u00E9', U'\u20AC', U'\U0001F600', U'\uFFFD'}));

    // A lone continuation byte gives one replacement character. 0xE2 needs continuation bytes but
    // meets '(', which must be kept and decoded by itself.
    const std::string bad = "\x80z\xE2\x28z";
    pos = 0;
    out.clear();
    while (pos < bad.size()) out.push_back(engine::decodeUtf8(bad, pos));
    EXPECT_EQ(out, (std::vector<char32_t>{U'\uFFFD', U'z', U'\uFFFD', U'(', U'z'}));
}

}  // namespace
