/*
 * Turns an integer count into short label text. FormatNumber picks the unit by size and hands the
 * scaled value to formatDecimals, which rounds on decimal digits held as text; smaller and
 * negative counts go to groupThousands instead.
 */
#include "game/core/kdr_utility.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// "#,0": the integer with a comma every three digits.
std::string groupThousands(std::int64_t n) {
    const bool negative = n < 0;
    // Negating in unsigned arithmetic also works for the smallest 64-bit value, where -n would
    // overflow.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    std::string digits = std::to_string(magnitude);
    std::string out;
    // The first group takes the one to three digits left over, so the rest splits evenly: 1234567
    // has a lead of 1, then 234 and 567.
    const std::size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits, 0, lead);
    for (std::size_t i = lead; i < digits.size(); i += 3) {
        out.push_back(',');
        out.append(digits, i, 3);
    }
    return negative ? "-" + out : out;
}

// A non-negative value with at most `decimals` decimals ("0.##" / "0.#").
std::string formatDecimals(double value, int decimals) {
    // 15 significant digits first: the value as decimal text would show it.
    char buffer[40];
    // One digit before the point and 14 after it: 10.045 yields the mantissa 100450000000000 and
    // exponent 1, so two digits belong to the integer part.
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    std::string mantissa;
    const char* p = buffer;
    for (; *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') mantissa.push_back(*p);
    }
    const int exponent = std::atoi(p + 1);
    // Digits of the integer part and of the fraction.
    std::string integerPart, fraction;
    const int pointAt = exponent + 1;  // digits before the point
    if (pointAt <= 0) {
        integerPart = "0";
        fraction = std::string(static_cast<std::size_t>(-pointAt), '0') + mantissa;
    } else if (pointAt >= static_cast<int>(mantissa.size())) {
        integerPart = mantissa + std::string(static_cast<std::size_t>(pointAt) - mantissa.size(), '0');
    } else {
        integerPart = mantissa.substr(0, static_cast<std::size_t>(pointAt));
        fraction = mantissa.substr(static_cast<std::size_t>(pointAt));
    }
    // Keeps one digit more than asked to decide the rounding: for 10.045 with two decimals the
    // fraction is "045", the 5 rounds up, and "1004" becomes "1005".
    fraction.resize(static_cast<std::size_t>(decimals) + 1, '0');
    const bool roundUp = fraction.back() >= '5';
    fraction.pop_back();
    std::string digits = integerPart + fraction;
    if (roundUp) {
        int i = static_cast<int>(digits.size()) - 1;
        for (; i >= 0; --i) {
            if (digits[static_cast<std::size_t>(i)] == '9') {
                digits[static_cast<std::size_t>(i)] = '0';
            } else {
                ++digits[static_cast<std::size_t>(i)];
                break;
            }
        }
        // Reached when every digit was 9: 999.999 with one decimal goes from "9999" to "0000" and
        // then "10000", which is split into "1000" and "0".
        if (i < 0) digits.insert(digits.begin(), '1');
    }
    // Counted from the end, because the carry may have added a digit in front.
    const std::size_t integerDigits = digits.size() - static_cast<std::size_t>(decimals);
    std::string whole = digits.substr(0, integerDigits);
    std::string decimalsText = digits.substr(integerDigits);
    while (!decimalsText.empty() && decimalsText.back() == '0') decimalsText.pop_back();
    const std::size_t firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? "0" : whole.substr(firstNonZero);
    return decimalsText.empty() ? whole : whole + "." + decimalsText;
}

}  // namespace

std::string KDRUtility::FormatNumber(std::int64_t num) {
    // Tested from the largest threshold down, on the unrounded count, so rounding up to 1000k does
    // not switch the unit to M.
    if (num >= 100000000) return formatDecimals(static_cast<double>(num) / 1000000.0, 1) + "M";
    if (num >= 1000000) return formatDecimals(static_cast<double>(num) / 1000000.0, 2) + "M";
    if (num >= 100000) return formatDecimals(static_cast<double>(num) / 1000.0, 1) + "k";
    if (num >= 10000) return formatDecimals(static_cast<double>(num) / 1000.0, 2) + "k";
    return groupThousands(num);
}
