#pragma once
// The game's single door to the analytics services: game code names game
// terms, this turns them into the services' events. Reporting never changes
// game state and never throws: a failing progression service is ignored and
// the publisher's event is still sent.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/analytics.h"
#include "game/core/enums.h"

using AnalyticsId = std::optional<engine::AnalyticsEventId>;

class AnalyticsEventCall {
public:
    AnalyticsEventCall() = delete;

    static void MainMenuStart();
    static void MenuOpen(PopUpMenuTypes menuName);
    static void MenuClose(PopUpMenuTypes menuName);
    static void GamePlayStart();
    // Level = world; the progression service hears "Level-<w>" / "Area-<a>".
    static AnalyticsId LevelStart(std::int32_t worldId, std::int32_t areaId);
    static AnalyticsId LevelComplete(std::int32_t worldId);
    static AnalyticsId LevelFailed(std::int32_t worldId, std::int32_t areaId);
    // Named "<world>_<area>"; also the progression's completion of that area.
    static AnalyticsId Checkpoint(std::int32_t worldId, std::int32_t areaId);
    static void TutorialStart(std::int32_t stepID);
    static void TutorialComplete(std::int32_t stepID);

    // A resource flow of a currency: the amount moved, the balance after it,
    // what it was for, and the event it belongs to (none for a bare flow).
    static AnalyticsId CurrencyEvent(engine::ResourceFlow flowType, REWARD_TYPE currencyType, std::int32_t flowAmount,
                                     std::int32_t finalAmount, std::string_view itemType, std::string_view itemID,
                                     AnalyticsId eventId);
    static AnalyticsId ItemUpgradeEvent(std::string_view itemID, std::int32_t level);
};
