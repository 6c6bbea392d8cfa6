#pragma once
// The utility library's rich-text logger. Its output is switched off: every
// operation builds its message and writes it nowhere (the game's debug log
// carries only the drone's two lines). The built text is returned so that
// the decoration can be checked.
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Ostrel::Utils {

enum class LogColor : std::int32_t { Red = 0, Yellow = 1, Blue = 2, Orange = 3, Black = 4, White = 5, Green = 6 };
enum class LogStyle : std::int32_t { Normal = 0, Bold = 1, Italic = 2 };

// "Red", "Yellow", ...; the number for an undeclared value.
std::string LogColorName(LogColor color);

class Logger {
public:
    Logger() = delete;

    // The text wrapped for its style (colour and size are not applied).
    static std::string Log(std::string_view log, LogColor color = LogColor::White, LogStyle style = LogStyle::Normal,
                           int size = 12);
    static void LogError(std::string_view log);

    // Remembers now under `name` (replacing an earlier entry).
    static std::string SetTime(const std::string& name);
    // "Task finished: {name} - Time {seconds}", or "{name} is not set
    // before!"; the stored time stays.
    static std::string ShowTimeDifference(const std::string& name);
    static bool HasTime(const std::string& name);
    static std::size_t StoredTimeCount();
    static void Reset();  // also run by engine::resetStatics()

    static std::string Bold(std::string_view str);
    static std::string Italic(std::string_view str);
    static std::string Color(std::string_view str, LogColor clr);
    static std::string Size(std::string_view str, int size);

private:
    // Monotonic: only differences are ever read.
    using Clock = std::chrono::steady_clock;
    static std::map<std::string, Clock::time_point>& timesDictionary();
};

}  // namespace Ostrel::Utils
