/*
 * Checks a date and time value that stores a tick count together with a kind. Calendar fields,
 * ticks, text and a packed 64-bit form are converted into each other against fixed values, and
 * impossible input must give an empty result. Arithmetic has to stay within the valid range, and
 * the current time comes from a replaceable clock.
 */
#include "engine/date_time.h"

#include <gtest/gtest.h>

#include "engine/static_reset.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;

TEST(DateTime, CivilDatesMatchTheStoredTicks) {
    struct Case { int y, mo, d, h, mi, s; std::int64_t ticks; const char* text; };
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, "1/1/0001 12:00:00 AM"},
        {2000, 1, 1, 12, 0, 0, 630823248000000000, "1/1/2000 12:00:00 PM"},
        {2024, 5, 17, 14, 30, 0, 638515530000000000, "5/17/2024 2:30:00 PM"},
        {2024, 2, 29, 23, 59, 59, 638448479990000000, "2/29/2024 11:59:59 PM"},
        {9999, 12, 31, 23, 59, 59, DateTime::kMaxTicks - 9999999, "12/31/9999 11:59:59 PM"},
    };
    for (const Case& c : cases) {
        // A second is 10,000,000 ticks, so the last row, a whole second, lies 9,999,999 ticks
        // below the maximum.
        const auto t = DateTime::fromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s, DateTimeKind::Local);
        ASSERT_TRUE(t) << c.text;
        EXPECT_EQ(t->ticks(), c.ticks) << c.text;
        EXPECT_EQ(t->format(), c.text);
        const auto back = t->civil();
        // Packs the date into one number, such as 20240517, so a single comparison covers year,
        // month and day.
        EXPECT_EQ(back.year * 10000 + back.month * 100 + back.day, c.y * 10000 + c.mo * 100 + c.d);
    }
    EXPECT_FALSE(DateTime::fromCivil(2023, 2, 29, 0, 0, 0));
    EXPECT_FALSE(DateTime::fromCivil(2024, 13, 1, 0, 0, 0));
    EXPECT_FALSE(DateTime::fromCivil(0, 1, 1, 0, 0, 0));
    EXPECT_FALSE(DateTime::fromCivil(2024, 1, 1, 24, 0, 0));
}

TEST(DateTime, RawFormKeepsKindAndTheAmbiguousDstFlag) {
    const std::uint64_t ticks = 638515530000000000;
    // The top two bits carry the kind: 0 unspecified, 1 UTC, 2 local, 3 local with the ambiguous
    // flag. The shift binds tighter than the |, so only those bits are added to the ticks.
    const struct { std::uint64_t raw; DateTimeKind kind; bool ambiguous; } cases[] = {
        {ticks, DateTimeKind::Unspecified, false},
        {ticks | 1ull << 62, DateTimeKind::Utc, false},
        {0x88DC767DD5386400, DateTimeKind::Local, false},
        {ticks | 3ull << 62, DateTimeKind::Local, true},
    };
    for (const auto& c : cases) {
        const auto t = DateTime::fromRaw(c.raw);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->ticks(), static_cast<std::int64_t>(ticks));
        EXPECT_EQ(t->kind(), c.kind);
        EXPECT_EQ(t->isAmbiguousDst(), c.ambiguous);
        EXPECT_EQ(t->raw(), c.raw);
    }
    // One past the maximum still fits below the kind bits, so it is refused for its range and not
    // read as another kind.
    EXPECT_FALSE(DateTime::fromRaw(static_cast<std::uint64_t>(DateTime::kMaxTicks) + 1));
}

TEST(DateTime, ArithmeticComparesByTicksAndClamps) {
    const DateTime start = *DateTime::fromCivil(2024, 5, 17, 14, 30, 0, DateTimeKind::Local);
    const DateTime later = start.addSeconds(90);
    EXPECT_EQ(later.format(), "5/17/2024 2:31:30 PM");
    EXPECT_EQ(later.kind(), DateTimeKind::Local);
    EXPECT_FLOAT_EQ(later.secondsSince(start), 90.0f);
    EXPECT_FLOAT_EQ(start.secondsSince(later), -90.0f);
    EXPECT_LT(start, later);
    EXPECT_EQ(DateTime::fromTicks(start.ticks(), DateTimeKind::Utc), start);  // kinds are not compared
    EXPECT_FALSE(DateTime::fromTicks(start.ticks(), DateTimeKind::Utc).identical(start));
    EXPECT_EQ(DateTime{}.addSeconds(-5).ticks(), 0);
    // That many seconds would overflow 64 bits once turned into ticks, yet the result must stop at
    // the maximum.
    EXPECT_EQ(start.addSeconds(std::numeric_limits<std::int64_t>::max()).ticks(), DateTime::kMaxTicks);
}

TEST(DateTime, NowComesFromTheInstalledClock) {
    const DateTime fixed = *DateTime::fromCivil(2024, 5, 17, 14, 30, 0, DateTimeKind::Local);
    DateTime::setClock([fixed] { return fixed; });
    EXPECT_TRUE(DateTime::now().identical(fixed));
    DateTime::resetClock();
    EXPECT_EQ(DateTime::now().kind(), DateTimeKind::Local);
    EXPECT_GT(DateTime::now().civil().year, 2000);

    DateTime::setClock([fixed] { return fixed; });
    // The static reset must drop an installed clock just as resetClock does, or a fixed time would
    // leak into later tests.
    engine::resetStatics();
    EXPECT_FALSE(DateTime::now().identical(fixed));
    EXPECT_GT(DateTime::now().civil().year, 2000);
}

}  // namespace
