#pragma once
// Calendar date-time stored the way the save files hold it: 100-ns ticks since
// 1 January of year 1 (proleptic Gregorian) plus a kind. Local times carry the
// local wall-clock ticks; no time-zone arithmetic happens here.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

struct CivilTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    std::int64_t subSecondTicks = 0;
};

class DateTime {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = kTicksPerSecond * 86'400;
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

    constexpr DateTime() = default;
    // Ticks outside 0..kMaxTicks are clamped.
    static DateTime fromTicks(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // The 64-bit stored form: ticks in the low 62 bits, kind in the top two;
    // both top bits set = local time inside the repeated hour of a DST change.
    // Nothing when the tick part is beyond the calendar's end.
    static std::optional<DateTime> fromRaw(std::uint64_t raw);
    std::uint64_t raw() const;
    // Nothing for an impossible calendar date or time.
    static std::optional<DateTime> fromCivil(int year, int month, int day, int hour, int minute, int second,
                                             DateTimeKind kind = DateTimeKind::Unspecified);

    // The current local time from the installed clock.
    static DateTime now();
    // Tests install a clock; resetClock() brings back the system clock.
    static void setClock(std::function<DateTime()> clock);
    static void resetClock();

    std::int64_t ticks() const { return ticks_; }
    DateTimeKind kind() const { return kind_; }
    bool isAmbiguousDst() const { return ambiguousDst_; }

    // Keeps the kind; clamped to the calendar's range.
    DateTime addSeconds(std::int64_t seconds) const;
    // Seconds from `earlier` to this one (negative when `earlier` is later).
    float secondsSince(const DateTime& earlier) const;
    CivilTime civil() const;
    // "M/d/yyyy h:mm:ss tt", e.g. "5/17/2024 2:30:00 PM".
    std::string format() const;

    // Compared by ticks alone, as the game compares times.
    friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }
    friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.ticks_ <=> b.ticks_; }
    // Ticks, kind and the DST flag all equal.
    bool identical(const DateTime& other) const { return raw() == other.raw(); }

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
    bool ambiguousDst_ = false;
};

}  // namespace engine
