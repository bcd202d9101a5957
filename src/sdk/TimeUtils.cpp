/*
 * Turns date-time fields into epoch counts and back. UTC values are worked out here with calendar
 * arithmetic, while other kinds go through the engine's wall clock for the time zone. Both paths
 * yield milliseconds, and the seconds conversion is a floor division of that result. The reverse
 * direction produces local fields from whole seconds.
 */
#include "sdk/TimeUtils.h"

#include "engine/app/WallClock.h"

#include <chrono>
#include <stdexcept>
#include <string>

namespace Ambrix {

namespace {

constexpr std::int64_t kMinEpoch = -62135596800;  // 0001-01-01T00:00:00Z
constexpr std::int64_t kMaxEpoch = 253402300799;  // 9999-12-31T23:59:59Z

std::int64_t EpochMilliseconds(const DateTime& dateTime) {
    using namespace std::chrono;
    if (dateTime.kind == DateTimeKind::Utc) {
        // Fields may overflow (month 13, day 32), as they may for local times.
        int monthIndex = dateTime.month - 1;
        // Carries whole years out of the month, rounding down. Month 13 of 2023 has index 12 and
        // becomes index 0 of 2024; month 0 has index -1 and becomes index 11 of 2022, which is
        // December.
        int yearValue = dateTime.year + (monthIndex >= 0 ? monthIndex / 12 : -((11 - monthIndex) / 12));
        monthIndex -= (yearValue - dateTime.year) * 12;
        // The day is added as an offset from the first of the month, so 32 January becomes 1
        // February and day 0 the last day of the month before.
        sys_days days = sys_days(year{yearValue} / month{static_cast<unsigned>(monthIndex + 1)} / 1) +
                        ::std::chrono::days{dateTime.day - 1};
        std::int64_t seconds = duration_cast<std::chrono::seconds>(days.time_since_epoch()).count() +
                               dateTime.hour * 3600LL + dateTime.minute * 60LL + dateTime.second;
        return seconds * 1000 + dateTime.millisecond;
    }
    engine::LocalDateTime local;
    local.year = dateTime.year;
    local.month = dateTime.month;
    local.day = dateTime.day;
    local.hour = dateTime.hour;
    local.minute = dateTime.minute;
    local.second = dateTime.second;
    engine::WallClock::TimePoint point = engine::WallClock::FromLocal(local);
    // The local fields passed to the wall clock carry no milliseconds, so they are added here.
    return duration_cast<milliseconds>(point.time_since_epoch()).count() + dateTime.millisecond;
}

std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor) {
    std::int64_t quotient = value / divisor;
    // Integer division truncates towards zero, which would round times before 1970 up: -1500 /
    // 1000 gives -1, and the correction makes it -2.
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0))) --quotient;
    return quotient;
}

}  // namespace

std::int64_t TimeUtils::ConvertDateTimeToEpochSeconds(const DateTime& dateTime) {
    return FloorDivide(EpochMilliseconds(dateTime), 1000);
}

std::int64_t TimeUtils::ConvertDateTimeToEpochMilliSeconds(const DateTime& dateTime) {
    return EpochMilliseconds(dateTime);
}

DateTime TimeUtils::ConvertEpochSecondsToLocalDateTime(std::int64_t epoch) {
    // Both bounds are accepted, and the check applies to the UTC count before any zone offset.
    if (epoch < kMinEpoch || epoch > kMaxEpoch) {
        throw std::out_of_range("Epoch seconds out of the date range: " + std::to_string(epoch));
    }
    engine::WallClock::TimePoint point{std::chrono::seconds(epoch)};
    engine::LocalDateTime local = engine::WallClock::ToLocal(point);
    DateTime out;
    out.year = local.year;
    out.month = local.month;
    out.day = local.day;
    out.hour = local.hour;
    out.minute = local.minute;
    out.second = local.second;
    out.kind = DateTimeKind::Local;
    return out;
}

}  // namespace Ambrix
