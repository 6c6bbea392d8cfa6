// The hero's payment split and the compact number format of pad labels.
#include <gtest/gtest.h>

#include <vector>

#include "game/world/payment_flights.h"
#include "game/core/kdr_utility.h"

namespace {

// Checks two pure functions against tables, with no engine. The smaller of held and owed is split
// into flights of a fifth of it, rounded down, plus one for what is left: 23 / 5 = 4, so five
// flights of 4 and one of 3. Rounding down can give more than five flights, as 9 / 5 = 1 gives
// nine.
TEST(PaymentFlights, SplitsIntoFifthsAndARemainder) {
    struct Case {
        std::int32_t held, owed;
        std::vector<std::int32_t> flights;
    };
    const std::vector<Case> cases = {
        {23, 23, {4, 4, 4, 4, 4, 3}},
        {100, 23, {4, 4, 4, 4, 4, 3}},
        {9, 9, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {12, 29, {2, 2, 2, 2, 2, 2}},  // only what is held; nothing left for a remainder
        {4, 4, {4}},                   // below 5: a single flight
        {50, 25, {5, 5, 5, 5, 5}},
        {0, 10, {}},
        {10, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PaymentFlights(c.held, c.owed), c.flights) << "held " << c.held << " owed " << c.owed;
        std::int32_t total = 0;
        for (std::int32_t f : c.flights) total += f;
        EXPECT_LE(total, std::min(c.held, c.owed));
    }
}

TEST(FormatNumber, CompactFormats) {
    struct Case {
        std::int64_t n;
        const char* text;
    };
    // Decimals shrink as numbers grow: 12346 keeps two (12.35k) and 123456 keeps one (123.5k),
    // with trailing zeros dropped. The unit is chosen before rounding, so 999999 gives 1000k and
    // not 1M.
    const Case cases[] = {
        {0, "0"},           {999, "999"},           {1500, "1,500"},       {9999, "9,999"},
        {10000, "10k"},     {10045, "10.05k"},      {12346, "12.35k"},     {25000, "25k"},
        {99999, "100k"},    {100000, "100k"},       {123456, "123.5k"},    {999999, "1000k"},
        {1000000, "1M"},    {1005000, "1.01M"},     {1234567, "1.23M"},    {2500000, "2.5M"},
        {99999999, "100M"}, {123456789, "123.5M"},  {-3, "-3"},            {-1500, "-1,500"},
    };
    for (const Case& c : cases) EXPECT_EQ(KDRUtility::FormatNumber(c.n), c.text) << c.n;
}

}  // namespace
