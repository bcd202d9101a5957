#pragma once
// The calendar clock: real dates and times, for daily gifts, VIP days, tasks and regeneration.
// Game time (scaled, pausable) is elsewhere; this one is the user's wall clock, and tests replace
// its source (see FakeWallClock). Main-thread only.

#include <chrono>
#include <functional>

namespace engine {

/// A broken-down date and time. month 1..12, day 1..31, dayOfWeek 0 = Sunday .. 6 = Saturday.
struct LocalDateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int dayOfWeek = 4;
    bool operator==(const LocalDateTime&) const = default;
};

class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    /// The current time from the installed source (the system clock unless replaced).
    static TimePoint Now();
    /// Now() in the local time zone.
    static LocalDateTime Local();
    /// `t` in the local time zone (localtime_r, so TZ applies).
    static LocalDateTime ToLocal(TimePoint t);
    /// `t` in UTC.
    static LocalDateTime ToUtc(TimePoint t);
    /// The instant a local date and time names (dayOfWeek is ignored; fields may overflow, as
    /// with mktime, so day 32 is the first of the next month).
    static TimePoint FromLocal(const LocalDateTime& local);

    /// Replaces the source of Now(); an empty function restores the system clock.
    static void SetSource(std::function<TimePoint()> source);
    /// Back to the system clock.
    static void ResetSource();
    /// The installed source (empty for the system clock), for whoever puts it back later.
    static std::function<TimePoint()> CurrentSource();
};

}  // namespace engine
