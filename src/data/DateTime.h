#pragma once
// A local calendar date and time to the whole second, as the player record keeps them: the
// user's wall-clock time (no time zone attached), from the minimum date 0001-01-01T00:00:00 to
// 9999-12-31T23:59:59 on the proleptic Gregorian calendar. A default-constructed value is the
// minimum date, which the record uses for "never".
//
// Its text form is one fixed, culture-independent pattern, "YYYY-MM-DDTHH:MM:SS"
// ("2026-12-23T14:05:09"), and Parse reads exactly that pattern back, so a stored date returns
// as the same value whatever the locale.

#include "engine/app/WallClock.h"

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace reef {

class DateTime {
public:
    /// The minimum date.
    constexpr DateTime() = default;

    /// 0001-01-01T00:00:00.
    static constexpr DateTime MinValue() { return DateTime(); }
    /// 9999-12-31T23:59:59.
    static constexpr DateTime MaxValue() { return DateTime(kMaxSeconds); }

    /// The wall clock's local time now (engine::WallClock, so a test clock applies), to the second.
    static DateTime Now();
    /// The date and time named by the fields; nullopt when one is out of its range (month 1-12,
    /// day within the month, hour 0-23, minute and second 0-59, year 1-9999).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0);
    /// A broken-down local time; fields out of range are clamped into it.
    static DateTime FromLocal(const engine::LocalDateTime& local);
    /// The value `seconds` after the minimum date, clamped to [MinValue, MaxValue].
    static DateTime FromSeconds(std::int64_t seconds);

    /// The broken-down fields (dayOfWeek 0 = Sunday).
    engine::LocalDateTime ToLocal() const;
    int Year() const { return ToLocal().year; }
    int Month() const { return ToLocal().month; }
    int Day() const { return ToLocal().day; }
    int Hour() const { return static_cast<int>((m_seconds / 3600) % 24); }
    int Minute() const { return static_cast<int>((m_seconds / 60) % 60); }
    int Second() const { return static_cast<int>(m_seconds % 60); }
    /// 0 = Sunday .. 6 = Saturday.
    int DayOfWeek() const { return ToLocal().dayOfWeek; }

    /// Seconds since the minimum date.
    constexpr std::int64_t Seconds() const { return m_seconds; }
    /// This value moved by `seconds` (negative goes back), clamped to [MinValue, MaxValue].
    DateTime AddSeconds(std::int64_t seconds) const;
    /// True for the minimum date ("never").
    constexpr bool IsMinValue() const { return m_seconds == 0; }

    /// The span from `b` to `a`, in whole seconds (negative when `a` is earlier).
    friend constexpr std::chrono::seconds operator-(DateTime a, DateTime b) {
        return std::chrono::seconds(a.m_seconds - b.m_seconds);
    }
    constexpr auto operator<=>(const DateTime&) const = default;

    /// "YYYY-MM-DDTHH:MM:SS", four-digit year ("0001-01-01T00:00:00" for the minimum date).
    std::string ToString() const;
    /// Reads ToString's pattern, nothing else (no time zone, no fraction, no spaces); nullopt
    /// when the text does not match or names a date that does not exist.
    static std::optional<DateTime> Parse(std::string_view text);

private:
    static constexpr std::int64_t kMaxSeconds = 315537897599;  // 9999-12-31T23:59:59
    constexpr explicit DateTime(std::int64_t seconds) : m_seconds(seconds) {}

    std::int64_t m_seconds = 0;
};

}  // namespace reef
