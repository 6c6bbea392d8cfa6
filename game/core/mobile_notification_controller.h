#pragma once
// The phone's notification service as the game sees it: the channel the
// return notifications go out on, the permission request, and scheduling
// and cancelling. The game manager decides what to schedule and keeps the ids.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/local_notifications.h"
#include "engine/static_reset.h"
#include "engine/routine.h"

class MobileNotificationController : public engine::ComponentOf<MobileNotificationController> {
public:
    static constexpr std::string_view channelGroupId = "Main";
    static constexpr std::string_view channelGroupName = "ZVK Notifications";
    static constexpr std::string_view channelId = "ZVK_Ret_Channel";
    static constexpr std::string_view channelName = "ZVK";
    static constexpr std::string_view channelDescription = "ZVK Notifications";

    // Raised once the player has allowed notifications.
    static inline engine::Event<> BroadcastNotificationPermission;

    // Set by the phone build, whose platform service shows what is
    // scheduled. Elsewhere (the desktop) the scheduled notifications are kept
    // in the data folder and those due by the next start are shown there as
    // an in-game banner; the permission ask is answered yes.
    bool runsOnPhone = false;

    void awake() override;
    void start() override;

    // The notifications that came due while the game was closed, oldest
    // first, for the banner to show once; empties the list.
    static std::vector<engine::LocalNotification> TakeDueNotifications();
    static bool HasDueNotifications() { return !dueAtStart.empty(); }

    // A notification with this title and text, due now + hours, then
    // + minutes, then + seconds of local time; the platform's id (-1 when the
    // platform took nothing).
    std::int32_t ScheduleNotification(std::string_view title, std::string_view text, std::int32_t hours,
                                      std::int32_t minute, std::int32_t second);
    // Cancels the notification if the platform still has it scheduled.
    void CancelTemporaryNotification(std::int32_t notificationId);

private:
    engine::Routine AskPermission();
    void Keep() const;
    static inline std::vector<engine::LocalNotification> dueAtStart;
    static inline engine::StaticResetToken dueReset = engine::registerStaticReset([] { dueAtStart.clear(); });
};
