#pragma once
// The game's single door to the analytics services: game code names game
// terms, this turns them into the services' events. Reporting never changes
// game state.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/analytics.h"
#include "game/core/enums.h"

class AnalyticsEventCall {
public:
    AnalyticsEventCall() = delete;

    // A resource flow of a currency: the amount moved, the balance after it,
    // what it was for, and the event it belongs to (none for a bare flow).
    static std::optional<engine::AnalyticsEventId> CurrencyEvent(engine::ResourceFlow flowType,
                                                                 REWARD_TYPE currencyType, std::int32_t flowAmount,
                                                                 std::int32_t finalAmount, std::string_view itemType,
                                                                 std::string_view itemID,
                                                                 std::optional<engine::AnalyticsEventId> eventId);
};
