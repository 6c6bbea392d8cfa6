/*
 * Converts between calendar fields, a tick count and the packed 64-bit stored form, and supplies
 * the current local time through a replaceable clock. Civil dates pass through a day number
 * relative to 1970, which is shifted to year 1 and scaled to ticks; civil() runs the same path
 * backwards. fromTicks() clamps and fromRaw() and fromCivil() reject, so ticks_ stays within
 * 0..kMaxTicks, and the arithmetic here relies on that. The clock is the only shared state.
 */
#include "engine/date_time.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/static_reset.h"

namespace engine {
namespace {

constexpr std::uint64_t kTickMask = (std::uint64_t{1} << 62) - 1;
constexpr std::int64_t kDaysFrom0001To1970 = 719'162;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day falls at the year's end and shifts no later
    // month. For 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 +
    // 135080 - 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Inverse of daysFromCivil. Day 0 gives era 4, doe 135080, yoe 369, doy 306 and mp 10, hence day
// 1, month 1; the final (month <= 2) moves January and February back into the next civil year,
// 1970.
void civilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // Indexes the table directly, so month must already be 1..12. 1900 gives 28 days for February,
    // 2000 gives 29.
    return month == 2 && leap ? 29 : kDays[month - 1];
}

DateTime systemLocalNow() {
    const auto now = std::chrono::system_clock::now();
    const auto sinceEpoch = now.time_since_epoch();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Nanoseconds within the second, then 100 ns units: a quarter second gives 2'500'000. The
    // remainder is negative before 1970, hence the max with 0 below.
    const auto subTicks =
        std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() % 1'000'000'000 / 100;
    // tm_sec may be 60 in a leap second, which fromCivil would reject, so it is held at 59.
    auto base = DateTime::fromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                    local.tm_min, std::min(local.tm_sec, 59), DateTimeKind::Local);
    return DateTime::fromTicks(base.value_or(DateTime{}).ticks() + std::max<std::int64_t>(0, subTicks),
                               DateTimeKind::Local);
}

std::function<DateTime()>& installedClock() {
    static std::function<DateTime()> clock = systemLocalNow;
    // Test clocks capture their fixture; one left installed would be called
    // after the fixture is gone.
    static const StaticResetToken resetToken = registerStaticReset([] { clock = systemLocalNow; });
    (void)resetToken;
    return clock;
}

}  // namespace

DateTime DateTime::fromTicks(std::int64_t ticks, DateTimeKind kind) {
    DateTime t;
    t.ticks_ = std::clamp<std::int64_t>(ticks, 0, kMaxTicks);
    t.kind_ = kind;
    return t;
}

std::optional<DateTime> DateTime::fromRaw(std::uint64_t raw) {
    const auto ticks = static_cast<std::int64_t>(raw & kTickMask);
    // 62 bits can hold more than kMaxTicks, so a masked value may still lie past year 9999.
    if (ticks > kMaxTicks) return std::nullopt;
    DateTime t;
    t.ticks_ = ticks;
    switch (raw >> 62) {
        case 0: t.kind_ = DateTimeKind::Unspecified; break;
        case 1: t.kind_ = DateTimeKind::Utc; break;
        case 2: t.kind_ = DateTimeKind::Local; break;
        default: t.kind_ = DateTimeKind::Local; t.ambiguousDst_ = true; break;
    }
    return t;
}

std::uint64_t DateTime::raw() const {
    // The flag takes both top bits and hides the kind; fromRaw() restores it as Local. Ticks never
    // reach bit 62, so the two parts cannot overlap.
    const std::uint64_t kindBits = ambiguousDst_ ? 3u : static_cast<std::uint64_t>(kind_);
    return static_cast<std::uint64_t>(ticks_) | kindBits << 62;
}

std::optional<DateTime> DateTime::fromCivil(int year, int month, int day, int hour, int minute, int second,
                                            DateTimeKind kind) {
    // The month is tested before daysInMonth is called; the short-circuit keeps its table index in
    // range.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    const std::int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                              kDaysFrom0001To1970;
    const std::int64_t secs = days * 86'400 + hour * 3600 + minute * 60 + second;
    return fromTicks(secs * kTicksPerSecond, kind);
}

DateTime DateTime::now() { return installedClock()(); }
void DateTime::setClock(std::function<DateTime()> clock) { installedClock() = std::move(clock); }
void DateTime::resetClock() { installedClock() = systemLocalNow; }

DateTime DateTime::addSeconds(std::int64_t seconds) const {
    // Clamping first keeps the multiplication and the sum within 64 bits, yet the limit is still
    // wide enough to reach either end of the calendar from any start.
    const std::int64_t limit = kMaxTicks / kTicksPerSecond + 1;
    const std::int64_t clampedSeconds = std::clamp(seconds, -limit, limit);
    DateTime t = fromTicks(ticks_ + clampedSeconds * kTicksPerSecond, kind_);
    t.ambiguousDst_ = false;  // a moved time is no longer inside the repeated hour we flagged
    return t;
}

float DateTime::secondsSince(const DateTime& earlier) const {
    // The tick difference is exact; float then rounds it, and beyond 16'777'216 seconds (about 194
    // days) it can no longer hold every whole second.
    return static_cast<float>(static_cast<double>(ticks_ - earlier.ticks_) / static_cast<double>(kTicksPerSecond));
}

CivilTime DateTime::civil() const {
    CivilTime c;
    const std::int64_t days = ticks_ / kTicksPerDay;
    civilFromDays(days - kDaysFrom0001To1970, c.year, c.month, c.day);
    const std::int64_t dayTicks = ticks_ % kTicksPerDay;
    const std::int64_t secs = dayTicks / kTicksPerSecond;
    c.hour = static_cast<int>(secs / 3600);
    c.minute = static_cast<int>(secs / 60 % 60);
    c.second = static_cast<int>(secs % 60);
    c.subSecondTicks = dayTicks % kTicksPerSecond;
    return c;
}

std::string DateTime::format() const {
    const CivilTime c = civil();
    // Hour 0 prints as 12 AM, 12 as 12 PM and 13 as 1 PM.
    const int hour12 = c.hour % 12 == 0 ? 12 : c.hour % 12;
    char text[48];
    std::snprintf(text, sizeof text, "%d/%d/%04d %d:%02d:%02d %s", c.month, c.day, c.year, hour12, c.minute,
                  c.second, c.hour < 12 ? "AM" : "PM");
    return text;
}

}  // namespace engine
