/*
 * Wraps text in rich-text tags and measures named time spans. The timing methods share one map
 * from name to start time, reached through timesDictionary(), so SetTime must run before
 * ShowTimeDifference under the same name for a duration to come back. The tag helpers keep no
 * state, so their results can be nested.
 */
#include "game/services/logger.h"

#include <array>
#include <sstream>

#include "engine/static_reset.h"

namespace Ostrel::Utils {

std::string LogColorName(LogColor color) {
    static constexpr std::array<const char*, 7> names{"Red", "Yellow", "Blue", "Orange", "Black", "White", "Green"};
    const auto i = static_cast<std::int32_t>(color);
    // The names stand in enum order, so Green = 6 is the last valid index; a cast value such as 9
    // comes back as "9" instead of reading past the array.
    if (i < 0 || i >= static_cast<std::int32_t>(names.size())) return std::to_string(i);
    return names[static_cast<std::size_t>(i)];
}

std::map<std::string, Logger::Clock::time_point>& Logger::timesDictionary() {
    static std::map<std::string, Clock::time_point> times;
    // A static initialiser runs once, so the reset is registered on first use and not again on
    // later calls.
    static const bool registered = (engine::registerStaticReset([] { times.clear(); }), true);
    (void)registered;
    return times;
}

std::string Logger::Log(std::string_view log, LogColor, LogStyle style, int) {
    std::string text{log};
    if (style == LogStyle::Italic) text = Italic(text);
    else if (style == LogStyle::Bold) text = Bold(text);
    return text;
}

void Logger::LogError(std::string_view) {}

std::string Logger::SetTime(const std::string& name) {
    timesDictionary()[name] = Clock::now();
    return "Task starts: " + name;
}

std::string Logger::ShowTimeDifference(const std::string& name) {
    auto& times = timesDictionary();
    // A lookup with find leaves the map unchanged, where operator[] would add a zero start time
    // for an unknown name.
    auto it = times.find(name);
    if (it == times.end()) return name + " is not set before!";
    const double seconds = std::chrono::duration<double>(Clock::now() - it->second).count();
    std::ostringstream text;
    text << "Task finished: " << name << " - Time " << seconds;
    return text.str();
}

bool Logger::HasTime(const std::string& name) { return timesDictionary().count(name) != 0; }
std::size_t Logger::StoredTimeCount() { return timesDictionary().size(); }
void Logger::Reset() { timesDictionary().clear(); }

std::string Logger::Bold(std::string_view str) { return "<b>" + std::string(str) + "</b>"; }
std::string Logger::Italic(std::string_view str) { return "<i>" + std::string(str) + "</i>"; }
std::string Logger::Color(std::string_view str, LogColor clr) {
    return "<color=" + LogColorName(clr) + ">" + std::string(str) + "</color>";
}
std::string Logger::Size(std::string_view str, int size) {
    return "<size=" + std::to_string(size) + ">" + std::string(str) + "</size>";
}

}  // namespace Ostrel::Utils
