/*
 * Turns game moments such as a level start, a checkpoint or a currency change into named events
 * whose field values are plain text. The public methods build the fields and hand them to send,
 * which passes them to the publisher's service and gives back its id or nullopt. Level start,
 * level failure and checkpoint tell the progression service first, behind a separate fence. No
 * state is kept here: a caller that wants a currency event tied to an earlier one must hold that
 * event's id and pass it on.
 */
#include "game/core/analytics_event_call.h"

#include <exception>
#include <string>

// The event names and field names the analytics services know the game by.
namespace {

using Fields = engine::PublisherAnalytics::Fields;

// The services sit outside the game: nothing they do may stop a purchase,
// a level or a frame, so every call is fenced here.
AnalyticsId send(std::string event, Fields fields, bool returnsId, AnalyticsId parent = std::nullopt) {
    try {
        return engine::publisherAnalytics().send(std::move(event), std::move(fields), returnsId, parent);
    } catch (...) {
        // A failed call looks like an event without an id. Passed on as the parent of a later
        // event, nullopt simply means no parent.
        return std::nullopt;
    }
}

void progression(engine::ProgressionStatus status, std::int32_t worldId, std::int32_t areaId) {
    try {
        // World 3, area 2 is reported as "Level-3" and "Area-2".
        engine::progressionAnalytics().progression(status, "Level-" + std::to_string(worldId),
                                                   "Area-" + std::to_string(areaId));
    } catch (...) {
        // A failure of the progression service is ignored; the publisher's event still goes out.
    }
}

std::string menu(PopUpMenuTypes type) { return std::string{enumName(type)}; }

}  // namespace

void AnalyticsEventCall::MainMenuStart() { send("mainMenuStart", {}, false); }

void AnalyticsEventCall::MenuOpen(PopUpMenuTypes menuName) { send("menuOpen", {{"menu", menu(menuName)}}, false); }

void AnalyticsEventCall::MenuClose(PopUpMenuTypes menuName) { send("menuClose", {{"menu", menu(menuName)}}, false); }

void AnalyticsEventCall::GamePlayStart() { send("gamePlayStart", {}, false); }

AnalyticsId AnalyticsEventCall::LevelStart(std::int32_t worldId, std::int32_t areaId) {
    progression(engine::ProgressionStatus::Start, worldId, areaId);
    return send("levelStart", {{"level", std::to_string(worldId)}}, true);
}

// The progression service is not told here; it hears of completion area by area, from Checkpoint.
AnalyticsId AnalyticsEventCall::LevelComplete(std::int32_t worldId) {
    return send("levelComplete", {{"level", std::to_string(worldId)}}, true);
}

AnalyticsId AnalyticsEventCall::LevelFailed(std::int32_t worldId, std::int32_t areaId) {
    progression(engine::ProgressionStatus::Fail, worldId, areaId);
    return send("levelFailed", {{"level", std::to_string(worldId)}, {"reason", "DEATH"}}, true);
}

// World 3, area 2 completes "Level-3" / "Area-2" for the progression service and is named "3_2"
// for the publisher, the form the log summary lists.
AnalyticsId AnalyticsEventCall::Checkpoint(std::int32_t worldId, std::int32_t areaId) {
    progression(engine::ProgressionStatus::Complete, worldId, areaId);
    return send("checkpoint", {{"name", std::to_string(worldId) + "_" + std::to_string(areaId)}}, true);
}

void AnalyticsEventCall::TutorialStart(std::int32_t stepID) {
    send("tutorialStart", {{"step", std::to_string(stepID)}}, false);
}

void AnalyticsEventCall::TutorialComplete(std::int32_t stepID) {
    send("tutorialComplete", {{"step", std::to_string(stepID)}}, false);
}

AnalyticsId AnalyticsEventCall::CurrencyEvent(engine::ResourceFlow flowType, REWARD_TYPE currencyType,
                                              std::int32_t flowAmount, std::int32_t finalAmount,
                                              std::string_view itemType, std::string_view itemID,
                                              AnalyticsId eventId) {
    // A flow other than Source is written as "sink". The amount is sent as given, so the direction
    // is told by "flow" and not by a sign added here.
    return send("currency",
                {{"flow", flowType == engine::ResourceFlow::Source ? "source" : "sink"},
                 {"currency", std::string{enumName(currencyType)}},
                 {"amount", std::to_string(flowAmount)},
                 {"final", std::to_string(finalAmount)},
                 {"itemType", std::string{itemType}},
                 {"itemId", std::string{itemID}},
                 {"reason", "other"}},
                true, eventId);
}

AnalyticsId AnalyticsEventCall::ItemUpgradeEvent(std::string_view itemID, std::int32_t level) {
    return send("itemUpgrade", {{"itemId", std::string{itemID}}, {"level", std::to_string(level)}, {"reason", "other"}},
                true);
}
