/*
 * Carries the service's scheduled notifications across a restart as one JSON document. Save
 * filters what was sent down to what is still scheduled and replaces the file. Restore parses it
 * and splits the entries by fire time: past ones go back to the caller, future ones into the
 * service. The two share the file name and the five key names, so a key renamed in one must be
 * renamed in the other.
 */
#include "game/core/notification_keeper.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/file_system.h"

namespace {

// 1,048,576 bytes; the message thrown in Restore states this size in words, so change both
// together.
constexpr std::size_t kMaxFileBytes = 1 << 20;

}  // namespace

void NotificationKeeper::Save(const engine::LocalNotificationService& service, const std::filesystem::path& folder) {
    try {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const engine::SentNotification& n : service.sent()) {
            // Without this test a notification that is no longer scheduled would be written and
            // come back at the next start.
            if (!service.isScheduled(n.id)) continue;
            list.push_back({{"id", n.id},
                            {"channel", n.channel},
                            {"title", n.notification.title},
                            {"text", n.notification.text},
                            {"fireTimeTicks", n.notification.fireTimeTicks}});
        }
        // dump throws on text that is not valid UTF-8; the catch then reports it and the earlier
        // file stays untouched.
        const std::string text = nlohmann::ordered_json{{"notifications", list}}.dump(1) + "\n";
        std::string error;
        if (!engine::replaceFile(engine::systemFileSystem(), folder.string(), kFileName,
                                 std::vector<std::uint8_t>(text.begin(), text.end()), true, &error))
            std::fprintf(stderr, "payload-siege: could not keep the scheduled notifications: %s\n", error.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "payload-siege: could not keep the scheduled notifications: %s\n", e.what());
    }
}

std::vector<engine::LocalNotification> NotificationKeeper::Restore(engine::LocalNotificationService& service,
                                                                   const std::filesystem::path& folder,
                                                                   std::int64_t nowTicks) {
    std::vector<engine::LocalNotification> due;
    const std::filesystem::path file = folder / kFileName;
    engine::FileSystem& fs = engine::systemFileSystem();
    // No file means nothing was kept, which is not damage: return empty without a message.
    if (!fs.exists(file.string())) return due;
    try {
        const auto bytes = fs.readFile(file.string(), kMaxFileBytes);
        if (!bytes) throw std::runtime_error("unreadable or larger than 1 MiB");
        // Malformed JSON throws here, and a missing key or wrong type throws in the loop, so all
        // of these end in the catch below.
        const nlohmann::json doc = nlohmann::json::parse(bytes->begin(), bytes->end());
        std::vector<engine::SentNotification> later;
        for (const nlohmann::json& entry : doc.at("notifications")) {
            engine::SentNotification n;
            n.id = entry.at("id").get<std::int32_t>();
            n.channel = entry.at("channel").get<std::string>();
            n.notification.title = entry.at("title").get<std::string>();
            n.notification.text = entry.at("text").get<std::string>();
            n.notification.fireTimeTicks = entry.at("fireTimeTicks").get<std::int64_t>();
            // The exact tick counts as due: with nowTicks 1000, an entry at 1000 is returned and
            // one at 1001 is scheduled again.
            if (n.notification.fireTimeTicks <= nowTicks) {
                due.push_back(n.notification);
            } else {
                later.push_back(std::move(n));
            }
        }
        // Adopted only once the whole file has read well.
        for (const engine::SentNotification& n : later) service.adopt(n.id, n.notification, n.channel);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "payload-siege: %s is damaged (%s); set aside as %s.damaged\n", file.c_str(), e.what(),
                     kFileName);
        fs.rename(file.string(), file.string() + ".damaged");
        // Entries read before the bad one may already be here; dropping them keeps the result all
        // or nothing.
        due.clear();
        return due;
    }
    // Stable, so entries with equal ticks keep their order in the file.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.fireTimeTicks < b.fireTimeTicks; });
    return due;
}
