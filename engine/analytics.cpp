/*
 * Keeps analytics events in memory, in order, and passes each one on to an optional sink. An event
 * is stored before the sink sees it, and a sink that throws is dropped, so callers are not
 * disturbed by it. Each service is one static object, made on first use, which signs itself up to
 * be emptied with the engine's other statics.
 */
#include "engine/analytics.h"

#include "engine/static_reset.h"

#include <algorithm>

namespace engine {

// With a repeated name the first field wins.
std::string AnalyticsRecord::field(std::string_view name) const {
    for (const auto& [key, value] : fields) {
        if (key == name) return value;
    }
    return {};
}

void PublisherAnalytics::setInitialized(bool initialized) {
    // Only the step from off to on calls the listeners; setting true twice calls them once.
    const bool becameReady = initialized && !initialized_;
    initialized_ = initialized;
    if (!becameReady) return;
    // A listener removed by another during this loop is still called, as the copy holds it.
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

std::optional<AnalyticsEventId> PublisherAnalytics::send(std::string event, Fields fields, bool returnsId,
                                                         std::optional<AnalyticsEventId> parent) {
    AnalyticsRecord r{std::move(event), std::move(fields), std::nullopt, parent};
    if (returnsId && returnsIds_) r.id = AnalyticsEventId{nextEventId_++};
    // A copy is stored, so the id returned below comes from the local record, whatever the sink
    // does meanwhile.
    records_.push_back(r);
    if (sink_) {
        try {
            sink_(records_.back());
        } catch (...) {
            sink_ = nullptr;  // a broken sink must not break the caller
        }
    }
    return r.id;
}

// Assigning a new object also drops the sink and listeners and starts tokens and ids at 1 again.
void PublisherAnalytics::reset() { *this = PublisherAnalytics{}; }

void ProgressionAnalytics::progression(ProgressionStatus status, std::string_view progression1,
                                       std::string_view progression2) {
    if (failing_) throw AnalyticsFailure("progression analytics unavailable");
    records_.push_back({status, std::string{progression1}, std::string{progression2}});
    if (sink_) {
        try {
            sink_(records_.back());
        } catch (...) {
            sink_ = nullptr;
        }
    }
}

PublisherAnalytics& publisherAnalytics() {
    static PublisherAnalytics service = [] {
        // Runs once, with the first call. The reset calls the accessor only later, when the object
        // is complete.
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
