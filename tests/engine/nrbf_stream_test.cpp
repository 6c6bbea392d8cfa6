// The generic stream reader and writer, apart from the game's records:
// the writer's id counter and the reader's refusal of hostile input.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/nrbf/nrbf_reader.h"
#include "engine/nrbf/nrbf_text.h"
#include "engine/nrbf/nrbf_writer.h"

namespace {

using namespace engine::nrbf;

const std::string kLib = "L, Version=0.0.0.0";

std::vector<std::uint8_t> fixture(const char* name) {
    std::ifstream in(std::string(PS_FIXTURE_DIR) + "/save-files/" + name + ".dat", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A root "T" with four reference members p, q, r, s set to the given objects.
std::vector<std::int32_t> memberIds(const std::array<int, 4>& which) {
    Graph g;
    auto empty = std::make_shared<const ClassShape>(ClassShape{"O", kLib, {}});
    // The entries of which are indices into these three, so a repeated index makes several members
    // refer to the same object.
    ObjectIndex objects[3];
    for (auto& o : objects) o = g.add(Object{Object::Kind::Class, false, empty, {}, {}, {}});
    std::vector<Member> members;
    std::vector<Value> values;
    for (int i = 0; i < 4; ++i) {
        members.push_back({std::string(1, "pqrs"[i]), {BinaryType::Class, PrimitiveType::Int32, "O", kLib}});
        values.push_back(Value::ref(objects[which[static_cast<std::size_t>(i)]]));
    }
    g.root = g.add(Object{Object::Kind::Class, false, std::make_shared<const ClassShape>(ClassShape{"T", kLib, members}),
                          values, {}, {}});
    const auto bytes = writeStream(g);
    // The root record ends with its library id (2); the four references follow.
    std::vector<std::int32_t> ids;
    std::size_t at = 0;
    // Looks for the low byte of the library id, then two reference records (kind 9) five bytes
    // apart. Four id bytes and four 5-byte references make 24, so the bound of 25 keeps the reads
    // below inside the stream.
    for (std::size_t i = 0; i + 25 <= bytes.size(); ++i)
        if (bytes[i] == 2 && bytes[i + 4] == 9 && bytes[i + 9] == 9) { at = i + 4; break; }
    for (int i = 0; i < 4; ++i) {
        std::int32_t id = 0;
        // Each reference is a kind byte and a 4-byte id, so the ids start 1, 6, 11 and 16 bytes
        // after at. The plain copy relies on a little-endian host.
        std::memcpy(&id, &bytes[at + 5 * static_cast<std::size_t>(i) + 1], 4);
        ids.push_back(id);
    }
    EXPECT_TRUE(readStream(bytes).graph.has_value());
    return ids;
}

// The library has id 2, so the members start at 3. With 0, 1, 0, 2 the return to object 0 writes
// its old id 3 but still uses up 5, so object 2 gets 6. With 0, 0, 1, 2 the direct repeat uses up
// nothing and the new ids run 3, 4, 5.
TEST(NrbfWriter, RepeatedLookUpsConsumeIdsUnlessImmediatelyRepeated) {
    EXPECT_EQ(memberIds({0, 1, 0, 2}), (std::vector<std::int32_t>{3, 4, 3, 6}));
    EXPECT_EQ(memberIds({0, 0, 1, 2}), (std::vector<std::int32_t>{3, 3, 4, 5}));
}

TEST(NrbfReader, EveryTruncationIsRefused) {
    for (const char* name : {"player-default", "chest-5", "building-3", "gamemeta-filled"}) {
        const auto bytes = fixture(name);
        // The whole file must be accepted first, or the refusals below would say nothing about the
        // cut.
        ASSERT_TRUE(readStream(bytes).graph) << name;
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            const auto result = readStream(std::span(bytes.data(), n));
            ASSERT_FALSE(result.graph) << name << " cut at " << n;
            ASSERT_FALSE(result.error.empty());
        }
    }
}

// Writes the low byte first, as the format stores integers: 77 becomes 4D 00 00 00. The bytes from
// at to at + 3 must already exist.
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST(NrbfReader, HostileEditsAreRefusedWithAReason) {
    const auto chest1 = fixture("chest-1");  // offsets from its listing
    const auto player = fixture("player-default");
    struct Case { const char* what; std::vector<std::uint8_t> bytes; const char* reason; };
    std::vector<Case> cases;
    auto edit = [](std::vector<std::uint8_t> b, auto change) { change(b); return b; };
    cases.push_back({"bytes after the end", edit(chest1, [](auto& b) { b.push_back(0); }), "after the end"});
    cases.push_back({"unknown record kind", edit(chest1, [](auto& b) { b[0x1a6] = 0x2A; }), "unsupported record"});
    // The 10 skips the array record's kind (1 byte), object id (4), array type (1) and rank (4) to
    // reach its length.
    cases.push_back({"huge array length", edit(chest1, [](auto& b) { put32(b, 0x186 + 10, 0x7FFFFFFF); }), "too long"});
    cases.push_back({"negative array length", edit(chest1, [](auto& b) { put32(b, 0x186 + 10, 0xFFFFFFFF); }), "negative"});
    // The reference at 0x19f fills five bytes, so 0x1a4 holds the null run's kind and 0x1a5 its
    // one-byte count.
    cases.push_back({"null run past the end", edit(chest1, [](auto& b) { b[0x1a5] = 200; }), "past the array"});
    cases.push_back({"dangling reference", edit(chest1, [](auto& b) { put32(b, 0x19f + 1, 77); }), "missing object"});
    cases.push_back({"duplicate object id", edit(chest1, [](auto& b) { put32(b, 0x21f + 1, 5); }), "duplicate"});
    // After the kind and id (5 bytes) comes the string length, seven bits per byte with the low
    // bits first: FF FF FF FF 07 is 28 set bits plus 7 << 28, which makes 0x7FFFFFFF.
    cases.push_back({"huge string length", edit(player, [](auto& b) {
                         b[0x1b6 + 5] = 0xFF; b[0x1b6 + 6] = 0xFF; b[0x1b6 + 7] = 0xFF; b[0x1b6 + 8] = 0xFF; b[0x1b6 + 9] = 0x07;
                     }), "ends early"});
    cases.push_back({"huge member count", edit(player, [](auto& b) { put32(b, 0x52 + 16, 0x10000000); }), "ends early"});
    cases.push_back({"no message end", edit(chest1, [](auto& b) { b.pop_back(); }), "ends early"});
    cases.push_back({"wrong header", edit(chest1, [](auto& b) { b[0] = 1; }), "header"});
    for (const Case& c : cases) {
        const auto result = readStream(c.bytes);
        EXPECT_FALSE(result.graph) << c.what;
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.what << ": " << result.error;
    }
}

TEST(NrbfReader, DeepNestingStopsAtTheDepthCap) {
    // A chain of inline value types, each holding the next: header, library,
    // then class records with negative ids nested 100 deep.
    std::vector<std::uint8_t> b = {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 12, 2, 0, 0, 0, 1, 'L'};
    auto i32 = [&b](std::int32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i))); };
    for (int depth = 0; depth < 100; ++depth) {
        b.push_back(5);
        // The root has id 1 and depths 1 to 99 take -3 to -101, so no id repeats and a duplicate
        // cannot be the cause of the refusal.
        i32(depth == 0 ? 1 : -depth - 2);
        // A class N with one member v, whose type is again a library class (4) named N. The two
        // ids after it are the library of the member's type and that of the class itself; the
        // member's value is the record the next round appends.
        b.insert(b.end(), {1, 'N', 1, 0, 0, 0, 1, 'v', 4, 1, 'N'});
        i32(2);
        i32(2);
    }
    const auto result = readStream(b);
    EXPECT_FALSE(result.graph);
    // The chain also breaks off with no innermost value or end record, so the reason is what tells
    // the depth cap from an early end.
    EXPECT_NE(result.error.find("too deep"), std::string::npos) << result.error;
}

TEST(NrbfReader, GarbageNeverCrashes) {
    // A cheap deterministic byte mangler over the fixtures; the fuzz target goes further.
    std::uint32_t state = 12345;
    // The low bits of such a generator repeat after short periods, so the lowest eight are
    // dropped.
    auto next = [&state] { state = state * 1664525u + 1013904223u; return state >> 8; };
    for (const char* name : {"player-progress", "skilltree-entries", "building-3", "chest-5"}) {
        const auto original = fixture(name);
        for (int round = 0; round < 300; ++round) {
            auto b = original;
            for (int k = 0; k < 1 + round % 4; ++k) b[next() % b.size()] = static_cast<std::uint8_t>(next());
            (void)readStream(b);
        }
    }
}

// A prefix that could still have become a valid sequence is replaced as one unit, so F0 9F 98
// gives one U+FFFD. In E0 80 AF the 80 may not follow E0, so each byte is replaced on its own and
// the result has three.
TEST(NrbfText, IllFormedUtf8IsReplacedPerMaximalSubpart) {
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    const struct { const char* what; std::string in, out; } cases[] = {
        {"well-formed, all lengths", "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"lead byte without continuation", "x\xC3(", "x" + r + "("},
        {"stray continuation bytes", "\x80\xBF", r + r},
        {"overlong two-byte form", "\xC0\xAF", r + r},
        {"overlong three-byte form", "\xE0\x80\xAF", r + r + r},
        {"surrogate", "\xED\xA0\x80", r + r + r},
        {"past U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"truncated four-byte form at the end", "ok\xF0\x9F\x98", "ok" + r},
        {"truncated then ASCII", "\xE2\x82" "A", r + "A"},
        {"bytes that never start a sequence", "\xF5\xFF", r + r},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(replaceInvalidUtf8(c.in), c.out) << c.what;
        EXPECT_EQ(isValidUtf8(c.in), c.in == c.out) << c.what;
        EXPECT_TRUE(isValidUtf8(replaceInvalidUtf8(c.in))) << c.what;
    }
}

}  // namespace
