#include "pages/ArchiveReading.h"

#include <algorithm>
#include <cmath>

#include "pages/ReadingNotice.h"

namespace lumenor {
namespace {

constexpr char MonthsWait[] = "Считать показания счетчиков электроэнергии для пред. месяцев...";
constexpr char SlicesWait[] = "Считать 30-мин. срезы электроэнергии для пред. 64 суток...";
constexpr Byte AllTariffs = 0xFF;
constexpr Byte WithSum = 0x01;
constexpr Byte MoreMonths = 0x80;

// Months counted from January of the year 2000, so "the month after" and "before" are plain
// integer arithmetic.
int MonthIndex(int month, int year) { return year * 12 + month - 1; }

// Half hours counted from the date-time origin. Slice times are kept as this whole number and
// turned into a date-time only when stored, so 48 steps from 00:00 land exactly on 24:00.
using HalfHours = long long;
HalfHours HalfHourOf(TDateTime t) { return static_cast<HalfHours>(std::floor(t * 48.0 + 1e-7)); }
TDateTime TimeOfHalfHour(HalfHours h) { return static_cast<double>(h) / 48.0; }

// The start of an answer's first slice, on the half hour; none when the meter's fields do not form
// a date-time.
bool FirstSliceOf(const TCounterReadings30Mins& r, HalfHours& start) {
    TDateTime t = 0;
    if (!TryEncodeDateTime({r.Year + 2000, r.Month, r.Day, r.Hour, r.Min, 0, 0}, t)) return false;
    start = HalfHourOf(t);
    return true;
}

}  // namespace

void ClearMonthArchive(TArchiveData& a) {
    a.Valid1 = false;
    a.Months.Status1 = a.Months.Status2 = 0;
    a.Months.Count = 0;
}

void ClearSliceArchive(TArchiveData& a) {
    a.Valid2 = false;
    a.MinCount = 0;
}

bool ReadMonthArchive(OperationContext& c, TArchiveData& a, Byte firstMonth, Byte firstYear, Byte lastMonth,
                      Byte lastYear, bool includeLast) {
    const int last = MonthIndex(lastMonth, lastYear);
    Byte month = firstMonth, year = firstYear;
    for (;;) {
        TCounterReadingsMonths answer;
        Byte m2 = lastMonth, y2 = lastYear;
        if (!c.Step(MonthsWait, [&] {
                return c.S.Commands.ReadCounterReadingsPrevMonths(c.Target, AllTariffs, WithSum, month, year, m2, y2,
                                                                  answer);
            }))
            return false;
        if (answer.Count == 0) return true;
        a.Valid1 = true;
        a.Months.Status1 = answer.Status1;
        a.Months.Status2 = answer.Status2;
        // Months before the first one asked for came with an earlier answer (a meter repeating
        // itself or answering out of order): they are not stored twice. The next request starts
        // after the latest month of the answer, which for a meter answering in order is its last.
        const int asked = MonthIndex(month, year);
        int latest = -1;
        for (int i = 0; i < answer.Count; ++i) {
            const TCounterReadings& record = answer.Items[i];
            const int index = MonthIndex(record.Status1, record.Status2);
            latest = std::max(latest, index);
            if (index >= asked && a.Months.Count < TCounterReadingsMonths::Capacity)
                a.Months.Items[a.Months.Count++] = record;
        }
        const int next = latest + 1;
        const bool more = answer.Status2 & MoreMonths;
        const bool inRange = includeLast ? next <= last : next < last;
        // A meter that answers months before the ones asked for would be asked the same again
        // without end: the archive ends when the next first month does not move forward.
        if (more && inRange && next <= asked) c.S.Notice(NoNewRecordsNotice);
        if (!more || next <= asked || !inRange) return true;
        month = static_cast<Byte>(next % 12 + 1);
        year = static_cast<Byte>(next / 12);
    }
}

bool ReadSliceArchive(OperationContext& c, TArchiveData& a, TDateTime firstDay, TDateTime endOfRange, Byte count) {
    const HalfHours end = HalfHourOf(endOfRange);
    HalfHours t = HalfHourOf(DateOf(firstDay));
    for (bool first = true; t < end; first = false) {
        TCounterReadings30Mins answer;
        const TDateTime asked = TimeOfHalfHour(t);
        if (!c.Step(SlicesWait,
                    [&] { return c.S.Commands.ReadCounterReadingsPrev30Mins(c.Target, asked, count, answer); }))
            return false;
        if (answer.Count == 0) return true;
        a.Valid2 = true;
        const HalfHours before = t;
        FirstSliceOf(answer, t);  // an impossible start keeps the time asked for
        // Half hours before the time asked for came with an earlier answer: not stored twice.
        for (int i = 0; i < answer.Count && t < end; ++i, ++t)
            if (a.MinCount < static_cast<int>(a.Mins.size()) && (first || t >= before))
                a.Mins[a.MinCount++] = {TimeOfHalfHour(t), answer.Items[i]};
        // A meter that starts its answer before the time asked for could otherwise be asked the
        // same half hours again and again.
        if (t <= before) {
            c.S.Notice(NoNewRecordsNotice);
            return true;
        }
        if (a.MinCount == static_cast<int>(a.Mins.size()) && t < end) {
            c.S.Notice(SliceTableFullNotice);
            return true;
        }
    }
    return true;
}

}  // namespace lumenor
