#pragma once
// The compact count format of pad labels and counters: "#,0" below 10000,
// then thousands and millions with at most two or one decimals.
#include <cstdint>
#include <string>

class KDRUtility {
public:
    KDRUtility() = delete;
    // 1500 -> "1,500", 12346 -> "12.35k", 999999 -> "1000k", 2500000 -> "2.5M".
    // Decimals are rounded half away from zero on the value as it prints to 15
    // significant digits, so 10045 reads "10.05k" although 10.045 is stored
    // slightly below that in binary. Negative numbers use the plain format.
    static std::string FormatNumber(std::int64_t num);
};
