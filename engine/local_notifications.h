#pragma once
// The phone's local-notification service, in-process: it records channel
// set-up, permission requests and scheduled notifications, and shows
// nothing anywhere. Tests (and a desktop front end, if it wants a tray
// message) read the records and script the permission answer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The platform's importance levels, 0 to 4.
enum class NotificationImportance : std::int32_t { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

struct NotificationChannelGroup {
    std::string id;
    std::string name;
};

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    std::string group;
    NotificationImportance importance = NotificationImportance::Default;
};

enum class NotificationPermission : std::int32_t { Pending = 0, Allowed = 1, Denied = 2 };

// A permission request, polled until it is no longer Pending.
class PermissionRequest {
public:
    NotificationPermission status() const;

private:
    friend class LocalNotificationService;
    struct State {
        NotificationPermission answer = NotificationPermission::Allowed;
        int pollsLeft = 0;
    };
    explicit PermissionRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

struct LocalNotification {
    std::string title;
    std::string text;
    std::int64_t fireTimeTicks = 0;  // local date-time ticks (100 ns since year 1)
};

struct SentNotification {
    std::int32_t id = 0;
    std::string channel;
    LocalNotification notification;
    bool cancelled = false;
    bool delivered = false;
};

class LocalNotificationService {
public:
    void registerChannelGroup(NotificationChannelGroup group);
    void registerChannel(NotificationChannel channel);

    PermissionRequest requestPermission();
    // How the next requests are answered: after `pendingPolls` polls that
    // read Pending, `answer` (default: allowed at the first poll).
    void scriptPermissionAnswer(NotificationPermission answer, int pendingPolls = 0);

    // Schedules on a registered channel and returns the new id (1, 2, ...);
    // -1 for an unknown channel, which schedules nothing.
    std::int32_t send(const LocalNotification& notification, std::string_view channelId);
    // Takes back a notification kept from an earlier run under its old id;
    // later sends get ids above every adopted one. False (nothing taken)
    // for an id already in use or below 1.
    bool adopt(std::int32_t id, const LocalNotification& notification, std::string_view channelId);
    // True while sent, not cancelled and not yet delivered.
    bool isScheduled(std::int32_t id) const;
    void cancel(std::int32_t id);
    // Marks every notification due at `nowTicks` as delivered.
    void deliverDue(std::int64_t nowTicks);

    const std::vector<NotificationChannelGroup>& channelGroups() const { return groups_; }
    const std::vector<NotificationChannel>& channels() const { return channels_; }
    const std::vector<SentNotification>& sent() const { return sent_; }
    int permissionRequests() const { return permissionRequests_; }

    void reset();

private:
    SentNotification* find(std::int32_t id);
    std::vector<NotificationChannelGroup> groups_;
    std::vector<NotificationChannel> channels_;
    std::vector<SentNotification> sent_;
    PermissionRequest::State nextAnswer_{};
    int permissionRequests_ = 0;
    std::int32_t nextId_ = 1;
};

LocalNotificationService& localNotifications();

}  // namespace engine
