#include "engine/analytics.h"

#include "engine/static_reset.h"

#include <algorithm>

namespace engine {
namespace {

std::string text(std::int32_t v) { return std::to_string(v); }

}  // namespace

std::string AnalyticsRecord::field(std::string_view name) const {
    for (const auto& [key, value] : fields) {
        if (key == name) return value;
    }
    return {};
}

void PublisherAnalytics::setInitialized(bool initialized) {
    const bool becameReady = initialized && !initialized_;
    initialized_ = initialized;
    if (!becameReady) return;
    const auto snapshot = listeners_;  // a listener may remove itself
    for (const auto& [token, listener] : snapshot) {
        if (listener) listener();
    }
}

std::uint64_t PublisherAnalytics::addInitializedListener(std::function<void()> listener) {
    const std::uint64_t token = nextToken_++;
    listeners_.emplace_back(token, std::move(listener));
    return token;
}

void PublisherAnalytics::removeInitializedListener(std::uint64_t token) {
    std::erase_if(listeners_, [token](const auto& entry) { return entry.first == token; });
}

std::optional<AnalyticsEventId> PublisherAnalytics::record(std::string event,
                                                           std::vector<std::pair<std::string, std::string>> fields,
                                                           bool returnsId, std::optional<AnalyticsEventId> parent) {
    AnalyticsRecord r{std::move(event), std::move(fields), std::nullopt, parent};
    if (returnsId && returnsIds_) r.id = AnalyticsEventId{nextEventId_++};
    records_.push_back(r);
    return r.id;
}

void PublisherAnalytics::mainMenuStart() { record("mainMenuStart", {}, false); }
void PublisherAnalytics::menuOpen(std::string_view menuName) {
    record("menuOpen", {{"menu", std::string{menuName}}}, false);
}
void PublisherAnalytics::menuClose(std::string_view menuName) {
    record("menuClose", {{"menu", std::string{menuName}}}, false);
}
void PublisherAnalytics::gamePlayStart() { record("gamePlayStart", {}, false); }

std::optional<AnalyticsEventId> PublisherAnalytics::levelStart(std::int32_t level) {
    return record("levelStart", {{"level", text(level)}}, true);
}
std::optional<AnalyticsEventId> PublisherAnalytics::levelComplete(std::int32_t level) {
    return record("levelComplete", {{"level", text(level)}}, true);
}
std::optional<AnalyticsEventId> PublisherAnalytics::levelFailed(std::int32_t level, std::string_view reason) {
    return record("levelFailed", {{"level", text(level)}, {"reason", std::string{reason}}}, true);
}
std::optional<AnalyticsEventId> PublisherAnalytics::checkpoint(std::string_view name) {
    return record("checkpoint", {{"name", std::string{name}}}, true);
}
void PublisherAnalytics::tutorialStart(std::int32_t step) { record("tutorialStart", {{"step", text(step)}}, false); }
void PublisherAnalytics::tutorialComplete(std::int32_t step) {
    record("tutorialComplete", {{"step", text(step)}}, false);
}

std::optional<AnalyticsEventId> PublisherAnalytics::currency(ResourceFlow flow, std::string_view currencyName,
                                                             std::int32_t amount, std::int32_t finalAmount,
                                                             std::string_view itemType, std::string_view itemId,
                                                             std::string_view reason,
                                                             std::optional<AnalyticsEventId> parent) {
    return record("currency",
                  {{"flow", flow == ResourceFlow::Source ? "source" : "sink"},
                   {"currency", std::string{currencyName}},
                   {"amount", text(amount)},
                   {"final", text(finalAmount)},
                   {"itemType", std::string{itemType}},
                   {"itemId", std::string{itemId}},
                   {"reason", std::string{reason}}},
                  true, parent);
}

std::optional<AnalyticsEventId> PublisherAnalytics::itemUpgrade(std::string_view itemId, std::int32_t level,
                                                                std::string_view reason) {
    return record("itemUpgrade",
                  {{"itemId", std::string{itemId}}, {"level", text(level)}, {"reason", std::string{reason}}}, true);
}

void PublisherAnalytics::reset() { *this = PublisherAnalytics{}; }

void ProgressionAnalytics::progression(ProgressionStatus status, std::string_view progression1,
                                       std::string_view progression2) {
    if (failing_) throw AnalyticsFailure("progression analytics unavailable");
    records_.push_back({status, std::string{progression1}, std::string{progression2}});
}

PublisherAnalytics& publisherAnalytics() {
    static PublisherAnalytics service = [] {
        registerStaticReset([] { publisherAnalytics().reset(); });
        return PublisherAnalytics{};
    }();
    return service;
}

ProgressionAnalytics& progressionAnalytics() {
    static ProgressionAnalytics service = [] {
        registerStaticReset([] { progressionAnalytics().reset(); });
        return ProgressionAnalytics{};
    }();
    return service;
}

void resetAnalytics() {
    publisherAnalytics().reset();
    progressionAnalytics().reset();
}

}  // namespace engine
