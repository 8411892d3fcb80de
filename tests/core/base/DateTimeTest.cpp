/*
 * Checks the conversion between calendar fields and a date held as a double, whose whole part
 * counts days from 30.12.1899 and whose fraction is the time of day. Known dates are encoded,
 * decoded back, rounded to milliseconds, split into day and time, and formatted. Days before day 0
 * get cases of their own, because their fraction still counts forward from midnight although the
 * number is negative. Input that is no date gives 0, false or an empty text, depending on the
 * function.
 */
#include "base/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace lumenor {
namespace {

// The cases hold both ends of the range, years 1 and 9999, with the years just outside. They also
// hold the leap year rule: 29 February exists in 2000 but not in 1900.
TEST(DateTime, EncodeDateKnownDays) {
    const struct {
        int y, m, d;
        double value;  // 0 = not a valid date
    } cases[] = {
        {1899, 12, 30, 0},      {1899, 12, 31, 1},       {1900, 1, 1, 2},         {2000, 1, 1, 36526},
        {2000, 2, 29, 36585},   {2012, 2, 29, 40968},    {2014, 3, 7, 41705},     {1, 1, 1, -693593},
        {9999, 12, 31, 2958465},
        {2014, 2, 30, 0},       {2013, 2, 29, 0},        {1900, 2, 29, 0},        {2014, 4, 31, 0},
        {2014, 13, 1, 0},       {2014, 0, 1, 0},         {2014, 1, 0, 0},         {2014, 1, 32, 0},
        {0, 1, 1, 0},           {10000, 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.d) + "." + std::to_string(c.m) + "." + std::to_string(c.y));
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.value);
        // No case has the value 12345, so a valid date must really have been written to out.
        TDateTime out = 12345;
        // The value 0 alone cannot tell a bad date from 30.12.1899, which is day 0. So a case is
        // invalid when its value is 0 and its date is not that day: 30.2.2014 gives false,
        // 30.12.1899 gives true.
        const bool valid = !(c.value == 0 && !(c.y == 1899 && c.m == 12 && c.d == 30));
        EXPECT_EQ(TryEncodeDate(c.y, c.m, c.d, out), valid);
        if (valid) {
            EXPECT_EQ(out, c.value);
        }
    }
}

TEST(DateTime, EncodeDateTimeAddsTheTimeOfDay) {
    EXPECT_EQ(EncodeDateTime(2014, 3, 7, 12, 0, 0), 41705.5);
    EXPECT_EQ(EncodeDateTime(2014, 3, 7, 6, 0, 0), 41705.25);
    // Half an hour is 1/48 of a day, which has no exact binary form, so this comparison allows for
    // rounding. The halves and quarters around it are exact.
    EXPECT_DOUBLE_EQ(EncodeDateTime(2014, 3, 7, 0, 30, 0), 41705 + HalfHour);
    EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0), -1.25);  // before day 0 the time still counts forward
    // Each entry has one part out of range and the others valid, so no check can hide behind
    // another.
    for (const auto& bad : {DateTimeParts{2014, 3, 7, 24, 0, 0, 0}, DateTimeParts{2014, 3, 7, 12, 60, 0, 0},
                            DateTimeParts{2014, 3, 7, 12, 0, 60, 0}, DateTimeParts{2014, 3, 7, 12, 0, 0, 1000},
                            DateTimeParts{2014, 3, 7, -1, 0, 0, 0}, DateTimeParts{2014, 2, 30, 12, 0, 0, 0}}) {
        EXPECT_EQ(EncodeDateTime(bad.year, bad.month, bad.day, bad.hour, bad.minute, bad.second, bad.msec), 0)
            << bad.hour << ":" << bad.minute << ":" << bad.second << "." << bad.msec;
    }
}

// The last millisecond of 9999 is the hardest case: at that size neighbouring doubles are about
// 0.04 ms apart, still fine enough to give back the exact millisecond.
TEST(DateTime, DecodeRoundTrip) {
    const DateTimeParts cases[] = {
        {1899, 12, 30, 0, 0, 0, 0},      {1900, 1, 1, 18, 0, 0, 0},      {2000, 2, 29, 23, 59, 59, 999},
        {2012, 2, 29, 0, 0, 0, 1},       {2014, 3, 7, 12, 0, 0, 45},     {2063, 12, 31, 23, 59, 58, 500},
        {1899, 12, 29, 6, 0, 0, 0},      {1, 1, 1, 0, 0, 0, 0},          {9999, 12, 31, 23, 59, 59, 999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.day) + "." + std::to_string(c.month) + "." + std::to_string(c.year) + " " +
                     std::to_string(c.hour) + ":" + std::to_string(c.minute) + ":" + std::to_string(c.second) +
                     "." + std::to_string(c.msec));
        TDateTime v = 0;
        ASSERT_TRUE(TryEncodeDateTime(c, v));
        DateTimeParts p;
        ASSERT_TRUE(DecodeDateTime(v, p));
        EXPECT_EQ(p.year, c.year);
        EXPECT_EQ(p.month, c.month);
        EXPECT_EQ(p.day, c.day);
        EXPECT_EQ(p.hour, c.hour);
        EXPECT_EQ(p.minute, c.minute);
        EXPECT_EQ(p.second, c.second);
        EXPECT_EQ(p.msec, c.msec);
    }
}

TEST(DateTime, DecodeRoundsToTheNearestMillisecond) {
    const TDateTime day = EncodeDate(2014, 3, 7);
    const double ms = 1.0 / MSecsPerDay;
    // Rounding has to carry through all the fields. 999.6 ms becomes second 1 with msec 0, and 0.4
    // ms before midnight becomes the 8th at 00:00, so rounding the milliseconds after splitting
    // off the day would give a wrong date.
    const struct {
        double value;
        int dayOfMonth, hour, minute, second, msec;
    } cases[] = {
        {day + (45 + 0.4) * ms, 7, 0, 0, 0, 45},
        {day + (45 + 0.6) * ms, 7, 0, 0, 0, 46},
        {day + (999 + 0.6) * ms, 7, 0, 0, 1, 0},
        {day + 1 - 0.4 * ms, 8, 0, 0, 0, 0},  // rounds up into the next day
        {day + 1 - 0.6 * ms, 7, 23, 59, 59, 999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        DateTimeParts p;
        ASSERT_TRUE(DecodeDateTime(c.value, p));
        EXPECT_EQ(p.day, c.dayOfMonth);
        EXPECT_EQ(p.hour, c.hour);
        EXPECT_EQ(p.minute, c.minute);
        EXPECT_EQ(p.second, c.second);
        EXPECT_EQ(p.msec, c.msec);
    }
}

TEST(DateTime, DecodeRejectsValuesThatAreNoDate) {
    DateTimeParts p;
    // 2958466 is the day after 31.12.9999 and -693594 the day before 1.1.1, so both limits are
    // tested one step outside. NaN and the infinities need a check before any conversion to an
    // integer, which C++ leaves undefined for them.
    for (double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity(), 2958466.0, 1e12, -693594.0, -1e12}) {
        EXPECT_FALSE(DecodeDateTime(v, p)) << v;
        EXPECT_EQ(FormatDateTime("dd.mm.yyyy", v), "") << v;
    }
}

// Day 0 is a Saturday, number 5, so the weekday is (day + 5) mod 7. For 7.3.2014 that is 41710 mod
// 7 = 4, a Friday.
TEST(DateTime, DayOfWeekMondayIsZero) {
    const struct {
        TDateTime value;
        int dow;
    } cases[] = {
        {0, 5},                                              // 30.12.1899, Saturday
        {EncodeDate(2001, 1, 1), 0},                         // Monday
        {EncodeDate(2014, 3, 7), 4},                         // Friday
        {EncodeDate(2014, 3, 9), 6},                         // Sunday
        {EncodeDate(2014, 3, 10), 0},                        // Monday
        {EncodeDateTime(2014, 3, 9, 23, 59, 59, 999), 6},    // late in the day: still Sunday
        {EncodeDate(2012, 2, 29), 2},                        // Wednesday
    };
    for (const auto& c : cases) EXPECT_EQ(DayOfWeekMonday0(c.value), c.dow) << c.value;
}

// Before 30.12.1899 the value -1.25 is 29.12.1899 06:00, a Friday, for EncodeDateTime and
// DecodeDateTime; the weekday must not be taken from the day before (rounding down).
TEST(DateTime, DayOfWeekAgreesWithTheDecodedDateBeforeDayZero) {
    const TDateTime v = EncodeDateTime(1899, 12, 29, 6, 0, 0);
    ASSERT_EQ(v, -1.25);
    // Day -1 gives (-1 + 5) mod 7 = 4. Rounding -1.25 down to -2 would give 3, a Thursday.
    EXPECT_EQ(DayOfWeekMonday0(v), 4);
}

TEST(DateTime, DateOfAndTimeOf) {
    const TDateTime v = EncodeDateTime(2014, 3, 7, 18, 0, 0);
    EXPECT_EQ(DateOf(v), 41705);
    EXPECT_EQ(TimeOf(v), 0.75);
    EXPECT_EQ(DateOf(-1.25), -1);
    EXPECT_EQ(TimeOf(-1.25), 0.25);
}

// Months are m and minutes are n, so the two never depend on their place in the pattern. A doubled
// letter pads with a zero and a single one does not; capitals work as well, and other text passes
// through.
TEST(DateTime, FormatPatterns) {
    const TDateTime v = EncodeDateTime(2014, 3, 7, 9, 5, 2, 7);
    const struct {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"dd.mm.yyyy hh:nn:ss", "07.03.2014 09:05:02"},
        {"dd.mm.yyyy", "07.03.2014"},
        {"hh:nn", "09:05"},
        {"d.m.yy h:n:s", "7.3.14 9:5:2"},
        {"hh:nn:ss.zzz", "09:05:02.007"},
        {"DD.MM.YYYY", "07.03.2014"},
        {"yyyy-mm-dd", "2014-03-07"},
        {"Дата: dd.mm", "Дата: 07.03"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.pattern, v), c.text) << c.pattern;
    EXPECT_EQ(FormatDateTime("dd.mm.yyyy hh:nn:ss", EncodeDateTime(2013, 12, 31, 23, 59, 58)),
              "31.12.2013 23:59:58");
    // The value 0 is a real date and is formatted as one, not treated as empty.
    EXPECT_EQ(FormatDateTime("dd.mm.yyyy hh:nn:ss", 0), "30.12.1899 00:00:00");
}

}  // namespace
}  // namespace lumenor
