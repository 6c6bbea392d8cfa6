#pragma once
// The desktop has no notification service that outlives the game, so the
// scheduled notifications are kept in the data folder ("notifications.json")
// and taken back at the next start: those still to come are scheduled again
// under their old ids (the meta record refers to them), those whose time
// has passed are handed to the in-game banner.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/local_notifications.h"

class NotificationKeeper {
public:
    NotificationKeeper() = delete;

    static constexpr const char* kFileName = "notifications.json";

    // Writes every notification still scheduled. A failed write is told on
    // stderr and otherwise ignored: nothing here may stop the game.
    static void Save(const engine::LocalNotificationService& service, const std::filesystem::path& folder);
    // Reads the kept file: notifications due at `nowTicks` are returned (in
    // fire-time order), the others adopted by `service`. A damaged file is
    // set aside as "notifications.json.damaged" with a message; nothing is
    // thrown.
    static std::vector<engine::LocalNotification> Restore(engine::LocalNotificationService& service,
                                                          const std::filesystem::path& folder,
                                                          std::int64_t nowTicks);
};
