/*
 * Splits a payment into equal flights plus one for the remainder.
 */
#include "game/world/payment_flights.h"

#include <algorithm>

namespace {
constexpr std::int32_t kItemDropCount = 5;
}

std::vector<std::int32_t> PaymentFlights(std::int32_t held, std::int32_t itemAmount) {
    std::vector<std::int32_t> flights;
    if (held <= 0 || itemAmount <= 0) return flights;
    const std::int32_t payable = std::min(held, itemAmount);
    // Paying 13 gives six flights of 2 and a last one of 1. Below 5 the share is 0, so a single
    // flight carries everything.
    const std::int32_t perCashAmount = payable / kItemDropCount;
    std::int32_t count = perCashAmount == 0 ? 0 : payable / perCashAmount;
    while (count > 0) {
        flights.push_back(perCashAmount);
        held -= perCashAmount;
        itemAmount -= perCashAmount;
        --count;
    }
    if (held > 0 && itemAmount > 0) flights.push_back(std::min(held, itemAmount));
    return flights;
}
