/*
 * Converts between calendar fields and a date held as a double: whole days from 30 December 1899,
 * with the time of day as the fraction. The encoders check their fields before computing, and
 * DecodeDateTime goes the other way for FormatDateTime. Before day 0 the fraction still counts
 * forward within its day, so the encoder subtracts it and the decoder takes its absolute value.
 */
#include "base/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "base/LocalTime.h"

namespace lumenor {
namespace {

using namespace std::chrono;

// Day number of 30 December 1899 counted from 1 January 1970.
constexpr int DeltaToUnix = 25569;
constexpr double MinDate = -693593.0;        // 1 January 0001
constexpr double MaxDate = 2958466.0;        // 1 January 10000, exclusive

// Day 25569 becomes 0, which is 1 January 1970 for sys_days.
year_month_day CivilFromDays(std::int64_t days) {
    return year_month_day{sys_days{std::chrono::days{days - DeltaToUnix}}};
}

// Pads with zeros but never cuts: 7 in width 2 gives 07, 12 in width 1 gives 12.
void AppendNumber(std::string& out, int value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
    out += digits;
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Zero days makes IsValidDate refuse every day of a month that does not exist, without testing
    // the month itself.
    if (month < 1 || month > 12) return 0;
    return Days[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

bool IsValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && day >= 1 && day <= DaysInMonth(year, month);
}

bool IsValidTime(int hour, int minute, int second, int msec) {
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 &&
           msec >= 0 && msec < 1000;
}

bool TryEncodeDate(int year, int month, int day, TDateTime& out) {
    if (!IsValidDate(year, month, day)) return false;
    const sys_days d{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                     std::chrono::day{static_cast<unsigned>(day)}};
    out = static_cast<double>(d.time_since_epoch().count() + DeltaToUnix);
    return true;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& out) {
    if (!IsValidTime(hour, minute, second, msec)) return false;
    // Whole milliseconds first, then one division: 06:00 is 21600000 ms, a quarter of a day, 0.25.
    out = ((hour * 60 + minute) * 60.0 + second) * 1000.0 + msec;
    out /= MSecsPerDay;
    return true;
}

bool TryEncodeDateTime(const DateTimeParts& p, TDateTime& out) {
    TDateTime date = 0, time = 0;
    if (!TryEncodeDate(p.year, p.month, p.day, date)) return false;
    if (!TryEncodeTime(p.hour, p.minute, p.second, p.msec, time)) return false;
    // 06:00 on 29 December 1899, day -1, is -1.25 and not -0.75, which would read back as 18:00 on
    // day 0.
    out = date >= 0 ? date + time : date - time;
    return true;
}

// An invalid date gives 0, which is also the valid date 30 December 1899. Callers that must tell
// the two apart need TryEncodeDate.
TDateTime EncodeDate(int year, int month, int day) {
    TDateTime v = 0;
    return TryEncodeDate(year, month, day, v) ? v : 0;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec) {
    TDateTime v = 0;
    return TryEncodeDateTime({year, month, day, hour, minute, second, msec}, v) ? v : 0;
}

bool DecodeDateTime(TDateTime value, DateTimeParts& p) {
    if (!std::isfinite(value) || value < MinDate || value >= MaxDate) return false;
    double whole = std::trunc(value);
    // For -1.25 the whole part is -1 and the distance from it 0.25, so 21600000 ms or 06:00.
    // Rounding to a whole millisecond absorbs the small error of the stored fraction.
    auto ms = static_cast<std::int64_t>(std::llround(std::fabs(value - whole) * MSecsPerDay));
    if (ms >= static_cast<std::int64_t>(MSecsPerDay)) {  // rounding reached midnight
        ms = 0;
        whole += value >= 0 ? 1 : -1;
    }
    const year_month_day ymd = CivilFromDays(static_cast<std::int64_t>(whole));
    p.year = static_cast<int>(ymd.year());
    p.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    p.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    // The range test at the top lets through the last fraction of a millisecond of 9999; rounding
    // carries it into year 10000, which is refused here. The date fields of p have been
    // overwritten by then.
    if (p.year < 1 || p.year > 9999) return false;
    p.msec = static_cast<int>(ms % 1000);
    p.second = static_cast<int>(ms / 1000 % 60);
    p.minute = static_cast<int>(ms / 60000 % 60);
    p.hour = static_cast<int>(ms / 3600000);
    return true;
}

TDateTime DateOf(TDateTime value) { return std::trunc(value); }

TDateTime TimeOf(TDateTime value) { return std::fabs(value - std::trunc(value)); }

int DayOfWeekMonday0(TDateTime value) {
    // Day 0 (30 December 1899) was a Saturday. Before it the whole-day part counts towards zero,
    // the fraction being the time of that day, as everywhere else.
    const auto days = static_cast<std::int64_t>(std::trunc(value));
    // Day 0 gives 5, Saturday when Monday is 0. The remainder of a negative number is negative or
    // zero, hence the second step: day -6 gives -1, then 6, a Sunday.
    return static_cast<int>(((days + 5) % 7 + 7) % 7);
}

TDateTime Now() {
    // Seconds and milliseconds both come from this one reading; two readings could pair an old
    // second with new milliseconds.
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    const int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    ToLocalTime(secs, local);
    // tm counts years from 1900 and months from 0.
    return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                          local.tm_min, local.tm_sec, ms);
}

// Walks the pattern run by run: a run of one field letter, in either case, writes that field, and
// anything else is copied. Minutes are n, since m is always the month. There is no quoting, so the
// field letters cannot appear as plain text. A value that cannot be decoded gives an empty string.
std::string FormatDateTime(std::string_view pattern, TDateTime value) {
    DateTimeParts p;
    if (!DecodeDateTime(value, p)) return {};
    std::string out;
    std::size_t i = 0;
    auto run = [&](char c) {
        std::size_t n = 0;
        while (i + n < pattern.size() && (pattern[i + n] | 0x20) == c) ++n;
        return n;
    };
    while (i < pattern.size()) {
        const char c = static_cast<char>(pattern[i] | 0x20);
        std::size_t n = (c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 'n' || c == 's' || c == 'z')
                            ? run(c)
                            : 0;
        if (n == 0) {
            out += pattern[i++];
            continue;
        }
        // Each case cuts n to the letters it uses, and the rest of a longer run is handled as a
        // new field: on the 5th, "ddd" writes 05 and then 5.
        switch (c) {
            case 'd': n = std::min<std::size_t>(n, 2); AppendNumber(out, p.day, static_cast<int>(n)); break;
            case 'm': n = std::min<std::size_t>(n, 2); AppendNumber(out, p.month, static_cast<int>(n)); break;
            case 'y':
                // Three or four letters write the full year, one or two its last two digits: 2024
                // or 24.
                if (n >= 3) { n = std::min<std::size_t>(n, 4); AppendNumber(out, p.year, 4); }
                else { n = std::min<std::size_t>(n, 2); AppendNumber(out, p.year % 100, 2); }
                break;
            case 'h': n = std::min<std::size_t>(n, 2); AppendNumber(out, p.hour, static_cast<int>(n)); break;
            case 'n': n = std::min<std::size_t>(n, 2); AppendNumber(out, p.minute, static_cast<int>(n)); break;
            case 's': n = std::min<std::size_t>(n, 2); AppendNumber(out, p.second, static_cast<int>(n)); break;
            // Three letters pad to three digits, fewer write the bare number one letter at a time:
            // 5 ms is 005 for "zzz" and 5 for "z".
            case 'z': n = n >= 3 ? 3 : 1; AppendNumber(out, p.msec, static_cast<int>(n)); break;
        }
        i += n;
    }
    return out;
}

}  // namespace lumenor
