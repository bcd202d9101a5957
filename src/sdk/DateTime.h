#pragma once
// A calendar date and time as the SDK's helpers take it: broken-down fields to the millisecond
// and the clock they are read on (UTC, local, or unspecified, which counts as local).

#include <cstdint>

namespace Ambrix {

enum class DateTimeKind { Unspecified, Utc, Local };

struct DateTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59
    int millisecond = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    bool operator==(const DateTime&) const = default;
};

}  // namespace Ambrix
