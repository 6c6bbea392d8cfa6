#include "game/core/analytics_event_call.h"

#include <string>

// The event names and field names the analytics services know the game by.
std::optional<engine::AnalyticsEventId> AnalyticsEventCall::CurrencyEvent(
    engine::ResourceFlow flowType, REWARD_TYPE currencyType, std::int32_t flowAmount, std::int32_t finalAmount,
    std::string_view itemType, std::string_view itemID, std::optional<engine::AnalyticsEventId> eventId) {
    return engine::publisherAnalytics().send("currency",
                                             {{"flow", flowType == engine::ResourceFlow::Source ? "source" : "sink"},
                                              {"currency", std::string{enumName(currencyType)}},
                                              {"amount", std::to_string(flowAmount)},
                                              {"final", std::to_string(finalAmount)},
                                              {"itemType", std::string{itemType}},
                                              {"itemId", std::string{itemID}},
                                              {"reason", "other"}},
                                             true, eventId);
}
