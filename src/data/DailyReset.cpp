/*
 * Works on DateTime's second count: take off the reset hour, round down to a whole day, add the
 * hour back. The other two functions build on LastResetBoundary, so all agree on where a day
 * starts.
 */
#include "data/DailyReset.h"

#include <algorithm>
#include <cstdint>

namespace reef {
namespace {

constexpr std::int64_t kDay = 24 * 3600;

int ClampHour(int hour) { return std::clamp(hour, 0, 23); }

}  // namespace

DateTime LastResetBoundary(DateTime t, int resetHour) {
    // DateTime counts local seconds from 0001-01-01T00:00:00, so midnight is a multiple of a day.
    const std::int64_t offset = static_cast<std::int64_t>(ClampHour(resetHour)) * 3600;
    const std::int64_t s = t.Seconds();
    // Without this return the negative difference would divide to 0 and give a boundary later than
    // t.
    if (s < offset) return DateTime::MinValue();
    // With reset hour 5, 03:00 on the 10th gives 05:00 on the 9th.
    const std::int64_t boundary = (s - offset) / kDay * kDay + offset;
    return DateTime::FromSeconds(boundary);
}

DateTime NextResetBoundary(DateTime t, int resetHour) {
    const std::int64_t offset = static_cast<std::int64_t>(ClampHour(resetHour)) * 3600;
    // LastResetBoundary gives the minimum date here, and a day added to that would land on
    // midnight instead of the reset hour.
    if (t.Seconds() < offset) return DateTime::FromSeconds(offset);
    return LastResetBoundary(t, resetHour).AddSeconds(kDay);
}

bool IsDailyResetDue(DateTime last, DateTime now, int resetHour) {
    if (now < last) return false;
    return LastResetBoundary(now, resetHour) > last;
}

}  // namespace reef
