/*
 * Keeps an in-memory record of channels, channel groups, permission requests and scheduled
 * notifications for one process-wide service. send and adopt add records, cancel and deliverDue
 * set flags on them, and none of these removes a record; only reset empties the list. Channels
 * must be registered before send will accept them. Time is always passed in by the caller, so
 * nothing becomes delivered until deliverDue is called.
 */
#include "engine/local_notifications.h"

#include "engine/static_reset.h"

#include <algorithm>

namespace engine {

NotificationPermission PermissionRequest::status() const {
    if (!state_) return NotificationPermission::Denied;
    // The countdown lives in state shared by copies of the request, which is why a const method
    // can advance it. With pollsLeft 2, two calls read Pending and the third returns the answer.
    if (state_->pollsLeft > 0) {
        --state_->pollsLeft;
        return NotificationPermission::Pending;
    }
    return state_->answer;
}

void LocalNotificationService::registerChannelGroup(NotificationChannelGroup group) {
    auto same = [&](const NotificationChannelGroup& g) { return g.id == group.id; };
    if (auto it = std::find_if(groups_.begin(), groups_.end(), same); it != groups_.end()) {
        *it = std::move(group);  // registering again updates, as on the phone
    } else {
        groups_.push_back(std::move(group));
    }
}

void LocalNotificationService::registerChannel(NotificationChannel channel) {
    auto same = [&](const NotificationChannel& c) { return c.id == channel.id; };
    if (auto it = std::find_if(channels_.begin(), channels_.end(), same); it != channels_.end()) {
        *it = std::move(channel);
    } else {
        channels_.push_back(std::move(channel));
    }
}

PermissionRequest LocalNotificationService::requestPermission() {
    ++permissionRequests_;
    // The scripted answer is copied into fresh state, so each request counts its own polls and
    // later scripting leaves earlier requests alone.
    return PermissionRequest{std::make_shared<PermissionRequest::State>(nextAnswer_)};
}

void LocalNotificationService::scriptPermissionAnswer(NotificationPermission answer, int pendingPolls) {
    nextAnswer_ = {answer, std::max(0, pendingPolls)};
}

std::int32_t LocalNotificationService::send(const LocalNotification& notification, std::string_view channelId) {
    const bool known = std::any_of(channels_.begin(), channels_.end(),
                                   [&](const NotificationChannel& c) { return c.id == channelId; });
    if (!known) return -1;
    // Taken only after the channel check, so a rejected send uses up no id.
    const std::int32_t id = nextId_++;
    sent_.push_back({id, std::string{channelId}, notification, false, false});
    return id;
}

bool LocalNotificationService::adopt(std::int32_t id, const LocalNotification& notification, std::string_view channelId) {
    if (id < 1 || find(id) != nullptr) return false;
    sent_.push_back({id, std::string{channelId}, notification, false, false});
    // With nextId_ at 3, adopting 7 moves it to 8; adopting 2 afterwards leaves it at 8.
    nextId_ = std::max(nextId_, id + 1);
    return true;
}

SentNotification* LocalNotificationService::find(std::int32_t id) {
    auto it = std::find_if(sent_.begin(), sent_.end(), [id](const SentNotification& n) { return n.id == id; });
    // Points into sent_, so the pointer holds only until the next send, adopt or reset.
    return it == sent_.end() ? nullptr : &*it;
}

bool LocalNotificationService::isScheduled(std::int32_t id) const {
    auto it = std::find_if(sent_.begin(), sent_.end(), [id](const SentNotification& n) { return n.id == id; });
    return it != sent_.end() && !it->cancelled && !it->delivered;
}

void LocalNotificationService::cancel(std::int32_t id) {
    // Delivered records stay uncancelled, just as deliverDue skips cancelled ones, so a record
    // never carries both flags.
    if (SentNotification* n = find(id); n && !n->delivered) n->cancelled = true;
}

void LocalNotificationService::deliverDue(std::int64_t nowTicks) {
    for (auto& n : sent_) {
        if (!n.cancelled && n.notification.fireTimeTicks <= nowTicks) n.delivered = true;
    }
}

void LocalNotificationService::reset() { *this = LocalNotificationService{}; }

LocalNotificationService& localNotifications() {
    static LocalNotificationService service = [] {
        // The callback re-enters localNotifications(), so it may run only after this initializer
        // has finished.
        registerStaticReset([] { localNotifications().reset(); });
        return LocalNotificationService{};
    }();
    return service;
}

}  // namespace engine
