#pragma once
// Date-time values as the program keeps them: days since 30 December 1899 in a double, the fraction
// being the time of day (0.5 is noon). 0 stands for "no date".
#include <cstdint>
#include <string>
#include <string_view>

namespace lumenor {

using TDateTime = double;

inline constexpr double MSecsPerDay = 86400000.0;
inline constexpr double HalfHour = 1.0 / 48.0;

struct DateTimeParts {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0, msec = 0;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);  // 0 for a month outside 1..12
bool IsValidDate(int year, int month, int day);  // years 1..9999
bool IsValidTime(int hour, int minute, int second, int msec);

bool TryEncodeDate(int year, int month, int day, TDateTime& out);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& out);
bool TryEncodeDateTime(const DateTimeParts& parts, TDateTime& out);
// 0 when the date or time is not valid.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec = 0);

// Splits a value into its fields, the time rounded to the millisecond. False for values that are
// not a date-time (NaN, infinities, outside the years 1 to 9999).
bool DecodeDateTime(TDateTime value, DateTimeParts& parts);

TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);
// 0 = Monday ... 6 = Sunday, the meter's numbering.
int DayOfWeekMonday0(TDateTime value);

// The computer's local date and time, with milliseconds.
TDateTime Now();

// Formats with the program's date-time patterns: dd d mm m yyyy yy hh h nn n ss s zzz z; any other
// character is copied. "mm" is always the month: minutes are "nn". Invalid values give "".
std::string FormatDateTime(std::string_view pattern, TDateTime value);

}  // namespace lumenor
