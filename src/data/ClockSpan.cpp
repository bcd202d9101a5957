/*
 * Measures spans between two dates, floored at zero; CountDownLeft subtracts such a span from its
 * total.
 */
#include "data/ClockSpan.h"

#include <algorithm>

namespace reef {

std::optional<std::int64_t> ElapsedSince(DateTime since, DateTime now) {
    if (since.IsMinValue()) return std::nullopt;
    return std::max<std::int64_t>(0, (now - since).count());
}

std::int64_t CountDownLeft(DateTime start, std::int64_t total, DateTime now) {
    total = std::max<std::int64_t>(0, total);
    const std::optional<std::int64_t> elapsed = ElapsedSince(start, now);
    if (!elapsed) return 0;
    // A total of 60 with 45 elapsed leaves 15; 90 elapsed leaves 0.
    return std::clamp<std::int64_t>(total - *elapsed, 0, total);
}

}  // namespace reef
