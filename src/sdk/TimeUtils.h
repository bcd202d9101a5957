#pragma once
// Conversions between date-times and seconds or milliseconds since 1970-01-01T00:00:00Z.

#include "sdk/DateTime.h"

#include <cstdint>

namespace Ambrix {

class TimeUtils {
public:
    /// Whole seconds since the epoch (rounded down) of `dateTime` read on its own clock: UTC for
    /// a UTC value, the device's time zone otherwise.
    static std::int64_t ConvertDateTimeToEpochSeconds(const DateTime& dateTime);
    /// The same in whole milliseconds.
    static std::int64_t ConvertDateTimeToEpochMilliSeconds(const DateTime& dateTime);
    /// The device's local date-time (kind Local) of `epoch` seconds. Throws std::out_of_range
    /// outside the years 1 to 9999.
    static DateTime ConvertEpochSecondsToLocalDateTime(std::int64_t epoch);
};

}  // namespace Ambrix
