/*
 * Writes the events of both analytics services to a JSON lines file and adds such lines up again
 * into a summary. Install puts one sink on each service, and both share a single LogFile, so they
 * share its size limit and its failure flag. The preference is read at Install and not per event,
 * which is why SetEnabled has to install again after changing it. SummariseAnalytics works on
 * lines already in memory and needs no installed log; the event and field names it looks for must
 * stay the same as those AnalyticsEventCall sends.
 */
#include "game/core/analytics_log.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/analytics.h"
#include "engine/data_folder.h"
#include "engine/date_time.h"
#include "engine/preferences.h"

namespace {

using ordered = nlohmann::ordered_json;

// One log file as both sinks see it. Once failed is set it is not cleared here; writing resumes
// when Install makes a new LogFile.
struct LogFile {
    std::filesystem::path file;
    std::uintmax_t maxBytes = AnalyticsLog::kDefaultMaxBytes;
    bool failed = false;

    void write(const ordered& line) {
        if (failed) return;
        try {
            // Kept inside the try because dump throws on text that is not valid UTF-8; such an
            // event switches the log off like a disk error does.
            const std::string text = line.dump() + "\n";
            std::error_code ec;
            // A file that does not exist yet counts as 0 bytes.
            const std::uintmax_t size = std::filesystem::exists(file, ec) ? std::filesystem::file_size(file, ec) : 0;
            // Rotation happens before the write, so the limit holds for the file with the new line
            // in it: with a limit of 1000, a file of 950 bytes and a line of 60 give 1010 and
            // rotate. An empty file is not rotated, so a single line longer than the limit is
            // still written.
            if (!ec && size > 0 && size + text.size() > maxBytes) {
                std::filesystem::path old = file;
                old.replace_filename("events.1.jsonl");
                // The rename replaces an older events.1.jsonl. If it fails, the line is appended
                // to the current file all the same.
                std::filesystem::rename(file, old, ec);
            }
            // Opened anew for each line, so after a rotation the append creates a fresh file.
            std::ofstream out(file, std::ios::app | std::ios::binary);
            out << text;
            if (!out) throw std::runtime_error("cannot write " + file.string());
        } catch (const std::exception& e) {
            failed = true;
            std::fprintf(stderr, "payload-siege: analytics log switched off: %s\n", e.what());
        }
    }
};

std::string stamp() {
    const engine::CivilTime c = engine::DateTime::now().civil();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute,
                  c.second);
    return buffer;
}

const char* statusName(engine::ProgressionStatus s) {
    switch (s) {
        case engine::ProgressionStatus::Start: return "start";
        case engine::ProgressionStatus::Complete: return "complete";
        case engine::ProgressionStatus::Fail: return "fail";
    }
    return "unknown";
}

}  // namespace

std::filesystem::path AnalyticsLog::EventsFile(const std::filesystem::path& dataFolder) {
    return dataFolder / "analytics" / "events.jsonl";
}

bool AnalyticsLog::IsEnabled() { return engine::preferences().getInt(kEnabledKey, 1) != 0; }

// The preference must be stored before Install runs, because Install asks IsEnabled. The size
// limit goes back to the default here, whatever an earlier Install was given.
void AnalyticsLog::SetEnabled(bool on) {
    engine::preferences().setInt(kEnabledKey, on ? 1 : 0);
    engine::preferences().flush();
    Install(engine::dataFolder());
}

void AnalyticsLog::Uninstall() {
    engine::publisherAnalytics().setSink({});
    engine::progressionAnalytics().setSink({});
}

void AnalyticsLog::Install(const std::filesystem::path& dataFolder, std::uintmax_t maxBytes) {
    // Old sinks go first, so each early return below leaves the services without one.
    Uninstall();
    try {
        if (!IsEnabled()) return;
        const std::filesystem::path file = EventsFile(dataFolder);
        std::string error;
        if (!engine::ensurePrivateFolder(file.parent_path(), &error)) {
            std::fprintf(stderr, "payload-siege: analytics log switched off: %s\n", error.c_str());
            return;
        }
        // Owned by the two sinks together: it lives until both have been replaced or cleared.
        auto log = std::make_shared<LogFile>(LogFile{file, maxBytes, false});
        engine::publisherAnalytics().setSink([log](const engine::AnalyticsRecord& r) {
            ordered line{{"time", stamp()}, {"event", r.event}};
            if (r.id) line["id"] = r.id->value;
            if (r.parent) line["parent"] = r.parent->value;
            ordered fields = ordered::object();
            for (const auto& [key, value] : r.fields) fields[key] = value;
            line["fields"] = std::move(fields);
            log->write(line);
        });
        engine::progressionAnalytics().setSink([log](const engine::ProgressionAnalytics::Entry& e) {
            log->write(ordered{{"time", stamp()},
                               {"event", "progression"},
                               {"fields", {{"status", statusName(e.status)},
                                           {"progression1", e.progression1},
                                           {"progression2", e.progression2}}}});
        });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "payload-siege: analytics log switched off: %s\n", e.what());
        // The first sink may already be set when the second one throws; this keeps the log from
        // running half installed.
        Uninstall();
    }
}

// Blank lines are not counted at all, while unreadable ones count in both lines and unreadLines.
// Events not named below, such as "progression", add to lines alone.
AnalyticsSummary SummariseAnalytics(const std::vector<std::string>& lines) {
    AnalyticsSummary s;
    for (const std::string& text : lines) {
        if (text.empty()) continue;
        ++s.lines;
        // With exceptions turned off, parse returns a discarded value for broken text, which the
        // next test catches.
        const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object() || !line.contains("event") || !line["event"].is_string()) {
            ++s.unreadLines;
            continue;
        }
        const std::string event = line["event"].get<std::string>();
        const nlohmann::json fields = line.value("fields", nlohmann::json::object());
        // A field that is missing or not a string reads as empty text.
        auto field = [&fields](const char* name) {
            return fields.contains(name) && fields[name].is_string() ? fields[name].get<std::string>() : std::string{};
        };
        if (event == "levelStart") {
            ++s.levelsStarted;
        } else if (event == "levelFailed") {
            ++s.levelsFailed;
        } else if (event == "levelComplete") {
            ++s.levelsCompleted[field("level")];
        } else if (event == "checkpoint") {
            s.checkpoints.push_back(field("name"));
        } else if (event == "itemUpgrade") {
            ++s.itemUpgrades;
        } else if (event == "currency") {
            std::int64_t amount = 0;
            try {
                // stoll throws on empty or non-numeric text, so a currency event without a usable
                // amount is counted as unread and adds nothing to the totals.
                amount = std::stoll(field("amount"));
            } catch (...) {
                ++s.unreadLines;
                continue;
            }
            auto& side = field("flow") == "source" ? s.currencyIn : s.currencyOut;
            // Missing map entries start at 0: sources of 50 and 30 for the same currency and item
            // type add up to 80.
            side[field("currency")][field("itemType")] += amount;
        }
    }
    return s;
}

std::string AnalyticsSummaryJson(const AnalyticsSummary& s) {
    nlohmann::json out{{"lines", s.lines},
                       {"unreadLines", s.unreadLines},
                       {"levelsStarted", s.levelsStarted},
                       {"levelsFailed", s.levelsFailed},
                       {"levelsCompleted", s.levelsCompleted},
                       {"checkpoints", s.checkpoints},
                       {"itemUpgrades", s.itemUpgrades},
                       {"currencyIn", s.currencyIn},
                       {"currencyOut", s.currencyOut}};
    return out.dump(2);
}
