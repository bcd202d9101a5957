/*
 * Converts between text such as 2027-01-31T23:59:00 and WallClock time points. Parsing first walks
 * the text with one shared position that the small readers advance, then checks the ranges, and
 * only then converts. With a zone, the conversion is plain arithmetic on UTC days; without one,
 * WallClock reads the fields as local time.
 */
#include "engine/app/IsoDateTime.h"

#include <fmt/format.h>

#include <ctime>

namespace engine {
namespace {

// 2000 is a leap year, 2100 is not.
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must already be 1 to 12, as it indexes the table; ParseIsoDateTime checks it first.
int DaysIn(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Reads exactly `digits` decimal digits at `pos`.
bool Digits(std::string_view text, size_t& pos, size_t digits, int& out) {
    // On failure neither pos nor out is changed.
    if (pos + digits > text.size()) return false;
    int value = 0;
    for (size_t i = 0; i < digits; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += digits;
    out = value;
    return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

// Days since 1970-01-01 of a proleptic Gregorian date (the civil-from-days inverse).
long long DaysFromCivil(int y, int m, int d) {
    // Years are counted from March, so that a leap day falls at the end of its year; January and
    // February belong to the year before.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years, and 719468 the days from 0000-03-01 to
    // 1970-01-01. For 1970-01-01 itself, era is 4 and doe 135080: 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

IsoDateTimeParse Fail(std::string error) {
    IsoDateTimeParse r;
    r.error = std::move(error);
    return r;
}

}  // namespace

IsoDateTimeParse ParseIsoDateTime(std::string_view text) {
    constexpr const char* kShape = "expected a date and time like 2027-01-31T23:59:00";
    size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!Digits(text, pos, 4, year) || !Expect(text, pos, '-') || !Digits(text, pos, 2, month) ||
        !Expect(text, pos, '-') || !Digits(text, pos, 2, day))
        return Fail(kShape);
    if (pos >= text.size() || (text[pos] != 'T' && text[pos] != 't' && text[pos] != ' ')) return Fail(kShape);
    ++pos;
    if (!Digits(text, pos, 2, hour) || !Expect(text, pos, ':') || !Digits(text, pos, 2, minute)) return Fail(kShape);
    // Seconds are optional and stay 0 when left out. The comma steps over the ':' before the
    // digits are read.
    if (pos < text.size() && text[pos] == ':' && (++pos, !Digits(text, pos, 2, second))) return Fail(kShape);

    // An optional zone: Z, +hh:mm, +hhmm or +hh.
    bool zoned = false;
    int offsetMinutes = 0;
    if (pos < text.size()) {
        const char c = text[pos];
        if ((c == 'Z' || c == 'z') && pos + 1 == text.size()) {
            zoned = true;
            ++pos;
        } else if (c == '+' || c == '-') {
            ++pos;
            int oh = 0, om = 0;
            if (!Digits(text, pos, 2, oh)) return Fail(kShape);
            if (pos < text.size()) {
                if (text[pos] == ':') ++pos;
                if (!Digits(text, pos, 2, om)) return Fail(kShape);
            }
            if (oh > 14 || om > 59) return Fail("the zone offset is out of range (up to 14:59)");
            zoned = true;
            offsetMinutes = (c == '+' ? 1 : -1) * (oh * 60 + om);
        }
    }
    // Whatever was not consumed is an error, such as a fraction of a second or text after the
    // zone.
    if (pos != text.size()) return Fail(kShape);

    if (year < 1970 || year > 9999) return Fail(fmt::format("the year {} is out of range (1970 to 9999)", year));
    if (month < 1 || month > 12) return Fail(fmt::format("the month {:02} is out of range (01 to 12)", month));
    if (day < 1 || day > DaysIn(year, month))
        return Fail(fmt::format("{:04}-{:02} has no day {:02}", year, month, day));
    if (hour > 23) return Fail(fmt::format("the hour {:02} is out of range (00 to 23)", hour));
    if (minute > 59) return Fail(fmt::format("the minute {:02} is out of range (00 to 59)", minute));
    if (second > 59) return Fail(fmt::format("the second {:02} is out of range (00 to 59)", second));

    IsoDateTimeParse r;
    if (zoned) {
        // The offset is subtracted to reach UTC: 12:00+02:00 is 10:00 UTC.
        const long long seconds = DaysFromCivil(year, month, day) * 86400LL + hour * 3600LL + minute * 60LL + second -
                                  offsetMinutes * 60LL;
        r.time = WallClock::TimePoint(std::chrono::seconds(seconds));
    } else {
        r.time = WallClock::FromLocal({year, month, day, hour, minute, second, 0});
    }
    // The year check alone is not enough: 1970-01-01T01:00+02:00 comes to -3600 seconds.
    if (r.time.time_since_epoch().count() < 0) return Fail("the date is before 1970 in this time zone");
    r.ok = true;
    return r;
}

// Writes local time with no zone, so ParseIsoDateTime reads it back as local time. Fractions of a
// second are dropped.
std::string FormatIsoDateTime(WallClock::TimePoint t) {
    const LocalDateTime l = WallClock::ToLocal(t);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", l.year, l.month, l.day, l.hour, l.minute, l.second);
}

}  // namespace engine
