/*
 * Converts between calendar fields, text and one count of seconds from 0001-01-01. Dates pass
 * through a day number counted from 1970, which kEpochDay shifts to the count from year 1.
 * FromParts rejects bad fields, while FromLocal and FromSeconds clamp them, so a stored count
 * stays between 0 and kMaxSeconds. Parse relies on FromParts for the calendar check.
 */
#include "data/DateTime.h"

#include <fmt/format.h>

#include <algorithm>

namespace reef {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as months of the year before, which puts the leap day at the very
    // end of a year that starts in March.
    y -= m <= 2;
    // Division truncates toward zero, so 399 is taken off a negative year to round down: year -1
    // gives era -1 and year 399 of that era.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March. For 1 May the month index is 2, and (153 * 2 + 2) / 5 = 61, the days of
    // March and April together.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 is the day number of 1970-01-01 counted from
    // 0000-03-01, so that date yields 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

// The inverse of DaysFromCivil.
constexpr Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last term matters only on the era's
    // final day: 146096 becomes 145999, which gives year 399, where 146000 would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Undoes the month formula: day 61 gives (305 + 2) / 153 = 2, which is May, and the next line
    // gives day 1.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February go back to the following calendar year, reversing the shift in
    // DaysFromCivil.
    return Civil{y + (m <= 2), m, d};
}

constexpr std::int64_t kEpochDay = DaysFromCivil(1, 1, 1);  // 0001-01-01 counted from 1970
// The days in years 1 to 9999. Times 86400 and less one second this is 315537897599, the value of
// kMaxSeconds, so the two must agree.
static_assert(DaysFromCivil(10000, 1, 1) - kEpochDay == 3652059);

constexpr bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

constexpr int DaysInMonth(int y, int m) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month indexes the array directly, so callers must have brought it into 1..12 beforehand.
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Reads exactly `count` decimal digits at `pos`.
std::optional<int> Digits(std::string_view text, size_t pos, size_t count) {
    if (pos + count > text.size()) return std::nullopt;
    int value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        char c = text[i];
        // Signs and spaces fail here too, so "+123" is not read as a year.
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

DateTime DateTime::Now() { return FromLocal(engine::WallClock::Local()); }

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpochDay;
    return DateTime(days * kSecondsPerDay + hour * 3600 + minute * 60 + second);
}

DateTime DateTime::FromLocal(const engine::LocalDateTime& local) {
    int year = std::clamp(local.year, 1, 9999);
    int month = std::clamp(local.month, 1, 12);
    // The day is clamped last because its upper limit depends on the clamped year and month: 31
    // April becomes 30 April. With every field in range, FromParts cannot return nullopt, which
    // the dereference below depends on.
    int day = std::clamp(local.day, 1, DaysInMonth(year, month));
    // A leap second (60) is folded into the last second of its minute.
    return *FromParts(year, month, day, std::clamp(local.hour, 0, 23), std::clamp(local.minute, 0, 59),
                      std::clamp(local.second, 0, 59));
}

DateTime DateTime::FromSeconds(std::int64_t seconds) { return DateTime(std::clamp<std::int64_t>(seconds, 0, kMaxSeconds)); }

engine::LocalDateTime DateTime::ToLocal() const {
    // The count is never negative, so this truncating division is also a true round-down to the
    // day.
    const std::int64_t days = m_seconds / kSecondsPerDay;
    const Civil c = CivilFromDays(days + kEpochDay);
    engine::LocalDateTime out;
    out.year = static_cast<int>(c.year);
    out.month = static_cast<int>(c.month);
    out.day = static_cast<int>(c.day);
    out.hour = Hour();
    out.minute = Minute();
    out.second = Second();
    // 0001-01-01 was a Monday.
    out.dayOfWeek = static_cast<int>((days + 1) % 7);
    return out;
}

DateTime DateTime::AddSeconds(std::int64_t seconds) const {
    // Both operands lie far inside the 64-bit range once `seconds` is clamped to the span.
    std::int64_t step = std::clamp<std::int64_t>(seconds, -kMaxSeconds, kMaxSeconds);
    return FromSeconds(m_seconds + step);
}

std::string DateTime::ToString() const {
    engine::LocalDateTime t = ToLocal();
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// The length is tested first, which keeps the separator lookups inside the text.
std::optional<DateTime> DateTime::Parse(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SS
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    // Digits accepts a date such as 2023-02-30; the check against the month's length happens here.
    return FromParts(*year, *month, *day, *hour, *minute, *second);
}

}  // namespace reef
