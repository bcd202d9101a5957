#pragma once
// Dates and times as people type them on a command line and read them in a file header:
// "2027-01-31T23:59:00" (local time), with optional seconds, a space instead of the T, and an
// optional zone ("Z", "+07:00", "-0130") that makes it an instant in that zone instead.

#include "engine/app/WallClock.h"

#include <string>
#include <string_view>

namespace engine {

struct IsoDateTimeParse {
    bool ok = false;
    WallClock::TimePoint time{};
    std::string error;  ///< why the text is not a date and time (empty when ok)
};

/// Reads `text`. Years 1970..9999; every field is checked against its range (the 30th of
/// February, hour 24 and minute 60 are refused, not rolled over).
IsoDateTimeParse ParseIsoDateTime(std::string_view text);

/// `t` in local time, whole seconds: "2027-01-31T23:59:00". ParseIsoDateTime reads it back.
std::string FormatIsoDateTime(WallClock::TimePoint t);

}  // namespace engine
