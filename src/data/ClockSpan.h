#pragma once
// Spans on the wall clock, as every timer of the game that survives a restart reads them (coin
// regeneration while away, the VIP booster, the timed gift). A stored date is a DateTime; the
// minimum date means "never" and a clock moved backwards must never create time. Spans are whole
// seconds in 64 bits.

#include "data/DateTime.h"

#include <cstdint>
#include <optional>

namespace reef {

/// Seconds from `since` to `now`: nullopt when `since` is the minimum date ("never": pays
/// nothing, counts nothing); 0 when `now` is earlier than `since` (the clock moved back).
std::optional<std::int64_t> ElapsedSince(DateTime since, DateTime now = DateTime::Now());

/// What is left of a count-down of `total` seconds started at `start`, in [0, total]: 0 when
/// `start` is "never" (nothing to wait for); never more than `total`, even with the clock moved
/// back. A negative `total` counts as 0.
std::int64_t CountDownLeft(DateTime start, std::int64_t total, DateTime now = DateTime::Now());

}  // namespace reef
