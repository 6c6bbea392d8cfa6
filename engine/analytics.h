#pragma once
// The two analytics services as in-process recorders: nothing is sent
// anywhere. The game reports through its own facade; these only keep what
// they were asked, in order, for tests and for a debug overlay.
//  - PublisherAnalytics: named events with text fields; some return an
//    event id a later event may name as its parent.
//  - ProgressionAnalytics: progression start/complete/fail with up to two
//    level texts. It can be told to fail, so the caller's "failures are
//    caught and ignored" path is testable.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct AnalyticsEventId {
    std::uint64_t value = 0;
    friend bool operator==(AnalyticsEventId, AnalyticsEventId) = default;
};

enum class ResourceFlow : std::int32_t { Source = 0, Sink = 1 };

struct AnalyticsRecord {
    std::string event;                                         // the name the caller sent
    std::vector<std::pair<std::string, std::string>> fields;   // in argument order
    std::optional<AnalyticsEventId> id;                        // what the call returned
    std::optional<AnalyticsEventId> parent;

    // The field's value, or "" when absent.
    std::string field(std::string_view name) const;
};

class PublisherAnalytics {
public:
    bool isInitialized() const { return initialized_; }
    // Becoming initialised calls the listeners once, in order of adding.
    void setInitialized(bool initialized);
    std::uint64_t addInitializedListener(std::function<void()> listener);
    void removeInitializedListener(std::uint64_t token);
    std::size_t initializedListenerCount() const { return listeners_.size(); }

    using Fields = std::vector<std::pair<std::string, std::string>>;
    // Records one event with its fields in order. With `returnsId` (and ids
    // switched on) the record gets a fresh id, which is returned so a later
    // event can name it as its parent. The event names and fields are the
    // game's (game/core/analytics_event_call.*).
    std::optional<AnalyticsEventId> send(std::string event, Fields fields, bool returnsId,
                                         std::optional<AnalyticsEventId> parent = std::nullopt);

    // When off, the id-returning calls return none (the service may not
    // hand out ids, and callers must pass none on).
    void setReturnsIds(bool returnsIds) { returnsIds_ = returnsIds; }

    const std::vector<AnalyticsRecord>& records() const { return records_; }
    void reset();

    // Also hands every recorded event to `sink` (an empty one removes it).
    // A sink that throws is dropped; the event stays recorded.
    void setSink(std::function<void(const AnalyticsRecord&)> sink) { sink_ = std::move(sink); }

private:
    std::function<void(const AnalyticsRecord&)> sink_;
    std::vector<AnalyticsRecord> records_;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> listeners_;
    std::uint64_t nextToken_ = 1;
    std::uint64_t nextEventId_ = 1;
    bool initialized_ = true;
    bool returnsIds_ = true;
};

enum class ProgressionStatus : std::int32_t { Start = 0, Complete = 1, Fail = 2 };

struct AnalyticsFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ProgressionAnalytics {
public:
    // Throws AnalyticsFailure (recording nothing) while set to fail.
    void progression(ProgressionStatus status, std::string_view progression1, std::string_view progression2 = {});
    void setFailing(bool failing) { failing_ = failing; }

    struct Entry {
        ProgressionStatus status;
        std::string progression1;
        std::string progression2;
    };
    const std::vector<Entry>& records() const { return records_; }
    void reset() { *this = ProgressionAnalytics{}; }
    // As PublisherAnalytics::setSink, for the progression events.
    void setSink(std::function<void(const Entry&)> sink) { sink_ = std::move(sink); }

private:
    std::function<void(const Entry&)> sink_;
    std::vector<Entry> records_;
    bool failing_ = false;
};

PublisherAnalytics& publisherAnalytics();
ProgressionAnalytics& progressionAnalytics();
// Both recorders back to empty; engine::resetStatics() empties them too.
void resetAnalytics();

}  // namespace engine
