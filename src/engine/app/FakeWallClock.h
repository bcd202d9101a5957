#pragma once
// A wall clock that tests set and advance by hand. While one lives it is the source of
// WallClock::Now(); its destructor puts the system clock back. Only one at a time.

#include "engine/app/WallClock.h"

namespace engine {

class FakeWallClock {
public:
    using TimePoint = WallClock::TimePoint;

    /// Installs itself, starting at `start` (by default 2024-01-15 12:00:00 UTC).
    explicit FakeWallClock(TimePoint start = DefaultStart());
    ~FakeWallClock();
    FakeWallClock(const FakeWallClock&) = delete;
    FakeWallClock& operator=(const FakeWallClock&) = delete;

    /// Jumps to `t` (backwards too: users change their clocks).
    void Set(TimePoint t) { m_now = t; }
    /// Jumps to a local date and time (TZ applies).
    void SetLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    /// Moves forward (or back, with a negative duration).
    template <class Rep, class Period>
    void Advance(std::chrono::duration<Rep, Period> d) {
        m_now += std::chrono::duration_cast<TimePoint::duration>(d);
    }
    /// The time it shows.
    TimePoint Now() const { return m_now; }

    static TimePoint DefaultStart() { return std::chrono::system_clock::from_time_t(1705320000); }

private:
    TimePoint m_now;
};

}  // namespace engine
