#include "game/core/mobile_notification_controller.h"

#include <string>

#include "engine/date_time.h"
#include "engine/local_notifications.h"

void MobileNotificationController::start() {
    if (!runsOnPhone) return;
    auto& service = engine::localNotifications();
    service.registerChannelGroup({std::string(channelGroupId), std::string(channelGroupName)});
    service.registerChannel({std::string(channelId), std::string(channelName), std::string(channelDescription),
                             std::string(channelGroupId), engine::NotificationImportance::High});
    startRoutine(AskPermission());
}

engine::Routine MobileNotificationController::AskPermission() {
    engine::PermissionRequest request = engine::localNotifications().requestPermission();
    engine::NotificationPermission status = request.status();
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
    const engine::DateTime fireTime = engine::DateTime::now()
                                          .addSeconds(std::int64_t{hours} * 3600)
                                          .addSeconds(std::int64_t{minute} * 60)
                                          .addSeconds(second);
    engine::LocalNotification notification{std::string(title), std::string(text), fireTime.ticks()};
    return engine::localNotifications().send(notification, channelId);
}

void MobileNotificationController::CancelTemporaryNotification(std::int32_t notificationId) {
    auto& service = engine::localNotifications();
    if (service.isScheduled(notificationId)) service.cancel(notificationId);
}
