#pragma once
// On the desktop the analytics events never leave the machine: they are
// appended, one JSON object a line, to "analytics/events.jsonl" in the data
// folder, rotated to "events.1.jsonl" at a size limit (one old file kept).
// The preference "AnalyticsEnabled" (1 by default, 0 switches it off, the
// settings popup's Analytics switch) decides whether anything is written:
// switched off, the services have no sink at all. Writing never throws; a failing disk
// is told once on stderr and the log goes quiet.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class AnalyticsLog {
public:
    AnalyticsLog() = delete;

    static constexpr std::string_view kEnabledKey = "AnalyticsEnabled";
    static constexpr std::uintmax_t kDefaultMaxBytes = 1 << 20;

    // Starts (or stops, per the preference) writing the events of both
    // services into `dataFolder`/analytics.
    static void Install(const std::filesystem::path& dataFolder, std::uintmax_t maxBytes = kDefaultMaxBytes);
    // Stops writing.
    static void Uninstall();
    static bool IsEnabled();
    // The settings' switch: saves the preference at once and starts or stops
    // the writing into the current data folder, with no restart.
    static void SetEnabled(bool on);
    static std::filesystem::path EventsFile(const std::filesystem::path& dataFolder);
};

// What a run's events add up to, for the summary tool and the autoplay report.
struct AnalyticsSummary {
    std::int32_t lines = 0;
    std::int32_t unreadLines = 0;  // not JSON or not an event: skipped
    std::int32_t levelsStarted = 0;
    std::int32_t levelsFailed = 0;
    std::vector<std::string> checkpoints;  // "<world>_<area>" in order
    std::map<std::string, std::int32_t> levelsCompleted;  // world -> count
    std::int32_t itemUpgrades = 0;
    // currency -> item type -> amount, for sources (in) and sinks (out).
    std::map<std::string, std::map<std::string, std::int64_t>> currencyIn;
    std::map<std::string, std::map<std::string, std::int64_t>> currencyOut;
};

// Reads JSON lines as the log writes them (oldest first).
AnalyticsSummary SummariseAnalytics(const std::vector<std::string>& lines);
// The summary as JSON text (sorted keys).
std::string AnalyticsSummaryJson(const AnalyticsSummary& summary);
