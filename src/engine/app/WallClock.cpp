#include "engine/app/WallClock.h"

#include "engine/app/Log.h"

#include <algorithm>
#include <ctime>

namespace engine {
namespace {

std::function<WallClock::TimePoint()>& Source() {
    static std::function<WallClock::TimePoint()> source;
    return source;
}

std::function<std::int64_t()>& SecondsSource() {
    static std::function<std::int64_t()> source;
    return source;
}

bool& WarnedOutside() {
    static bool warned = false;
    return warned;
}

// What a TimePoint can hold, in whole seconds.
constexpr std::int64_t kPointFirst = std::chrono::floor<std::chrono::seconds>(WallClock::TimePoint::min().time_since_epoch()).count() + 1;
constexpr std::int64_t kPointLast = std::chrono::floor<std::chrono::seconds>(WallClock::TimePoint::max().time_since_epoch()).count();

LocalDateTime FromTm(const std::tm& tm) {
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

// Whole seconds, rounded down, so that 23:59:59.9 is still the same day.
std::time_t ToTimeT(WallClock::TimePoint t) {
    return static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count());
}

}  // namespace

std::int64_t WallClock::NowSeconds() {
    std::int64_t seconds = 0;
    if (const auto& fromSeconds = SecondsSource()) {
        seconds = fromSeconds();
    } else if (const auto& source = Source()) {
        seconds = std::chrono::floor<std::chrono::seconds>(source().time_since_epoch()).count();
    } else {
        // Not system_clock::now(): its nanosecond count wraps past 2262.
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        seconds = static_cast<std::int64_t>(ts.tv_sec);
    }
    const std::int64_t bounded = std::clamp(seconds, kFirstSecond, kLastSecond);
    if (bounded != seconds) {
        if (!WarnedOutside())
            Log::Warning("the system clock reads {} s from 1970, outside the years 1 to 9999; {} is used", seconds,
                         bounded == kFirstSecond ? "0001-01-01" : "9999-12-31");
        WarnedOutside() = true;
    } else {
        WarnedOutside() = false;
    }
    return bounded;
}

WallClock::TimePoint WallClock::Now() {
    if (const auto& source = Source(); source && !SecondsSource()) return source();
    if (!SecondsSource()) {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        if (ts.tv_sec > kPointFirst && ts.tv_sec < kPointLast) return std::chrono::system_clock::now();
    }
    const std::int64_t seconds = std::clamp(NowSeconds(), kPointFirst, kPointLast);
    return TimePoint(std::chrono::seconds(seconds));
}

LocalDateTime WallClock::Local() {
    const std::time_t seconds = static_cast<std::time_t>(NowSeconds());
    std::tm tm{};
    localtime_r(&seconds, &tm);
    return FromTm(tm);
}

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

void WallClock::SetSource(std::function<TimePoint()> source) {
    Source() = std::move(source);
    SecondsSource() = nullptr;
}

void WallClock::SetSecondsSource(std::function<std::int64_t()> source) {
    SecondsSource() = std::move(source);
    WarnedOutside() = false;
}

void WallClock::ResetSource() {
    Source() = nullptr;
    SecondsSource() = nullptr;
    WarnedOutside() = false;
}

std::function<WallClock::TimePoint()> WallClock::CurrentSource() { return Source(); }

}  // namespace engine
