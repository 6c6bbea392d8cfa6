/*
 * Sets up the notification channel, asks for permission and schedules or cancels local
 * notifications. Off the phone it also keeps the pending ones in a file: awake restores them and
 * collects those already due, and each later send or cancel rewrites the file through Keep.
 * Permission is awaited in a routine begun by start, and listeners hear of it only if it is
 * granted.
 */
#include "game/core/mobile_notification_controller.h"

#include <string>

#include "engine/data_folder.h"
#include "engine/date_time.h"
#include "engine/local_notifications.h"
#include "game/core/notification_keeper.h"

void MobileNotificationController::awake() {
    auto& service = engine::localNotifications();
    // The channel comes first: notifications taken back from the last run go out on it.
    service.registerChannelGroup({std::string(channelGroupId), std::string(channelGroupName)});
    service.registerChannel({std::string(channelId), std::string(channelName), std::string(channelDescription),
                             std::string(channelGroupId), engine::NotificationImportance::High});
    // On a phone nothing is restored from the file, and Keep writes none there either.
    if (runsOnPhone) return;
    std::vector<engine::LocalNotification> due =
        NotificationKeeper::Restore(service, engine::dataFolder(), engine::DateTime::now().ticks());
    dueAtStart.insert(dueAtStart.end(), due.begin(), due.end());
    // The shown ones leave the file now, so the next start does not show them again.
    if (!due.empty()) Keep();
}

void MobileNotificationController::start() { startRoutine(AskPermission()); }

std::vector<engine::LocalNotification> MobileNotificationController::TakeDueNotifications() {
    // The swap leaves dueAtStart empty, so each due notification is handed over once and a second
    // call returns an empty list.
    std::vector<engine::LocalNotification> out;
    out.swap(dueAtStart);
    return out;
}

engine::Routine MobileNotificationController::AskPermission() {
    engine::PermissionRequest request = engine::localNotifications().requestPermission();
    engine::NotificationPermission status = request.status();
    // Polls once a frame and yields in between, so the game keeps running while the player
    // decides.
    while (status == engine::NotificationPermission::Pending) {
        co_await engine::NextFrame{};
        status = request.status();
    }
    // A refusal (or anything else) ends here quietly: nothing is scheduled.
    if (status == engine::NotificationPermission::Allowed) BroadcastNotificationPermission.raise();
}

std::int32_t MobileNotificationController::ScheduleNotification(std::string_view title, std::string_view text,
                                                                 std::int32_t hours, std::int32_t minute,
                                                                 std::int32_t second) {
    // The three parts add up: 1 hour, 30 minutes and 15 seconds fire 5415 s from now. Hours and
    // minutes are widened to 64 bits before multiplying, so large values do not overflow. Callers
    // may also pass the whole delay as seconds.
    const engine::DateTime fireTime = engine::DateTime::now()
                                          .addSeconds(std::int64_t{hours} * 3600)
                                          .addSeconds(std::int64_t{minute} * 60)
                                          .addSeconds(second);
    engine::LocalNotification notification{std::string(title), std::string(text), fireTime.ticks()};
    // This id is what CancelTemporaryNotification expects later.
    const std::int32_t id = engine::localNotifications().send(notification, channelId);
    Keep();
    return id;
}

void MobileNotificationController::CancelTemporaryNotification(std::int32_t notificationId) {
    auto& service = engine::localNotifications();
    // An id that is no longer scheduled changes nothing, so the file is not rewritten.
    if (!service.isScheduled(notificationId)) return;
    service.cancel(notificationId);
    Keep();
}

void MobileNotificationController::Keep() const {
    // Saves from the service's present state, so it must run after the send or cancel it is meant
    // to record.
    if (!runsOnPhone) NotificationKeeper::Save(engine::localNotifications(), engine::dataFolder());
}
