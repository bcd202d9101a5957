#pragma once
// "A new day" for the daily features (tasks, the online gift, the notifications' opening days):
// a day starts at the reset hour of the local calendar, and a reset is due when such a boundary
// lies after the last date and not after now. Comparing days of the month alone would miss a
// reset from the 31st to the 1st and find none a month later on the same day number.

#include "data/DateTime.h"

namespace reef {

/// The latest reset boundary (a date at `resetHour`:00:00) not after `t`; the minimum date when
/// there is none. `resetHour` is clamped to 0..23.
DateTime LastResetBoundary(DateTime t, int resetHour);

/// The first reset boundary strictly after `t`.
DateTime NextResetBoundary(DateTime t, int resetHour);

/// True when a reset boundary lies in (last, now]. With the clock moved back (now before last),
/// false. A last date of "never" is due (any boundary lies after it).
bool IsDailyResetDue(DateTime last, DateTime now, int resetHour);

}  // namespace reef
