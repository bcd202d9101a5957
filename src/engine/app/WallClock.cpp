/*
 * Gives the current time from a replaceable source and converts between instants and calendar
 * fields through the C time functions. Now consults the one static source; an empty one means the
 * system clock. Instants pass through ToTimeT and then FromTm on their way to fields, and
 * FromLocal goes the other way through mktime.
 */
#include "engine/app/WallClock.h"

#include <ctime>

namespace engine {
namespace {

std::function<WallClock::TimePoint()>& Source() {
    static std::function<WallClock::TimePoint()> source;
    return source;
}

LocalDateTime FromTm(const std::tm& tm) {
    // std::tm counts years from 1900 and months from 0, so tm_year 127 with tm_mon 0 becomes
    // January 2027.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

// Whole seconds, rounded down, so that 23:59:59.9 is still the same day.
std::time_t ToTimeT(WallClock::TimePoint t) {
    // A plain cast would round toward zero: half a second before 1970 must give -1, not 0.
    return static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count());
}

}  // namespace

WallClock::TimePoint WallClock::Now() {
    const auto& source = Source();
    return source ? source() : std::chrono::system_clock::now();
}

LocalDateTime WallClock::Local() { return ToLocal(Now()); }

LocalDateTime WallClock::ToLocal(TimePoint t) {
    std::time_t seconds = ToTimeT(t);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    return FromTm(tm);
}

LocalDateTime WallClock::ToUtc(TimePoint t) {
    std::time_t seconds = ToTimeT(t);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    return FromTm(tm);
}

WallClock::TimePoint WallClock::FromLocal(const LocalDateTime& local) {
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    tm.tm_isdst = -1;  // let the zone rules decide summer time
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

void WallClock::SetSource(std::function<TimePoint()> source) { Source() = std::move(source); }

void WallClock::ResetSource() { Source() = nullptr; }

std::function<WallClock::TimePoint()> WallClock::CurrentSource() { return Source(); }

}  // namespace engine
