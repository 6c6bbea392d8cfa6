#include <gtest/gtest.h>

#include "engine/hash.h"

namespace {

TEST(AnimatorHash, KnownValues) {
    // CRC-32 (IEEE) as zlib computes it, read as a signed 32-bit int.
    struct Case {
        const char* name;
        std::uint32_t crc;
        std::int32_t id;
    };
    const Case cases[] = {
        {"", 0x00000000u, 0},
        {"123456789", 0xCBF43926u, -873187034},  // the standard check value
        {"idle", 0xDC24B515u, -601574123},
        {"walk", 0x8D917A55u, -1919845803},
        {"shoot", 0x7044FCBEu, 1883569342},
        {"death", 0xE747D52Eu, -414722770},
        {"Idle", 0x7C161A2Bu, 2081823275},  // names are case-sensitive
        {"Recoil", 0x3B75D90Fu, 997579023},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::crc32(c.name), c.crc) << c.name;
        EXPECT_EQ(engine::animatorHash(c.name), c.id) << c.name;
    }
}

TEST(AnimatorHash, IsUsableAtCompileTimeAndContinuesAcrossPieces) {
    static_assert(engine::animatorHash("idle") == -601574123);
    EXPECT_EQ(engine::crc32("6789", engine::crc32("12345")), engine::crc32("123456789"));
    // UTF-8 bytes, not characters: a non-ASCII name hashes its bytes.
    EXPECT_EQ(engine::crc32("\xC3\xA9"), 0x0E048D3Eu);
}

}  // namespace
