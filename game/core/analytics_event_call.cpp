#include "game/core/analytics_event_call.h"

std::optional<engine::AnalyticsEventId> AnalyticsEventCall::CurrencyEvent(
    engine::ResourceFlow flowType, REWARD_TYPE currencyType, std::int32_t flowAmount, std::int32_t finalAmount,
    std::string_view itemType, std::string_view itemID, std::optional<engine::AnalyticsEventId> eventId) {
    return engine::publisherAnalytics().currency(flowType, enumName(currencyType), flowAmount, finalAmount, itemType,
                                                 itemID, "other", eventId);
}
