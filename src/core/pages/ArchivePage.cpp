/*
 * Reads the meter's monthly and half-hour archives and turns them into the rows and cell texts of
 * the archive page. ReadArchive fills the session's archive data, UpdatePage6Rows flattens that
 * into rows of one common shape, and the remaining functions format a row's cells for display or
 * hand out its values. Status bits in each row decide whether a value exists, so readers test
 * HasValue before they use a number.
 */
#include "pages/ArchivePage.h"

#include <cstdio>

#include "base/NumberFormat.h"
#include "meter/Encodings.h"
#include "pages/ArchiveReading.h"
#include "pages/PageFormat.h"

namespace lumenor {
namespace {

constexpr Byte FirstArchiveMonth = 1;
constexpr Byte FirstArchiveYear = 12;
constexpr Byte SlicesPerDay = 48;
// A slice holding this value has no reading; SliceRow clears its status bit, so 65.535 is never
// shown for it.
constexpr Word NoValue = 0xFFFF;
constexpr char Missing[] = "--";

// Date packs day, month and year since 2000 into one byte each: 15 March 2024 is 15 * 65536 + 3 *
// 256 + 24 = 983832.
int DayOf(const ArchiveRow& r) { return r.Date >> 16 & 0xFF; }
int MonthOf(const ArchiveRow& r) { return r.Date >> 8 & 0xFF; }
int YearOf(const ArchiveRow& r) { return (r.Date & 0xFF) + 2000; }

std::string FourDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", v);
    return buf;
}

// The sum is flagged by the lowest bit of Status2, the tariffs by the bits of Status1 counted from
// T1: two columns after T1 tests bit 2.
bool HasValue(const ArchiveRow& row, ArchiveColumn column) {
    if (column == ArchiveColumn::Sum) return row.Status2 & 1;
    const int tariff = static_cast<int>(column) - static_cast<int>(ArchiveColumn::T1);
    return row.Status1 >> tariff & 1;
}

double ValueOf(const ArchiveRow& row, ArchiveColumn column) {
    if (column == ArchiveColumn::Sum) return row.Sum;
    return row.T[static_cast<std::size_t>(static_cast<int>(column) - static_cast<int>(ArchiveColumn::T1))];
}

// Relies on the enum keeping the value columns after all the others.
bool IsValueColumn(ArchiveColumn column) { return column >= ArchiveColumn::T1; }

ArchiveRow MonthRow(const TCounterReadingsMonths& months, const TCounterReadings& item) {
    ArchiveRow row;
    row.Type = ArchiveRow::Month;
    // The status bytes belong to the whole month block, so every month row carries the same ones.
    row.Status1 = months.Status1;
    row.Status2 = months.Status2;
    // The item's own two status bytes hold the month and the year, which leaves the day byte at 0.
    row.Date = item.Status1 * 256 + item.Status2;
    for (int i = 0; i < 8; ++i) row.T[static_cast<std::size_t>(i)] = GetBCDValueDW(item.Cntr[static_cast<std::size_t>(i)]);
    row.Sum = GetBCDValueDW(item.Sum);
    return row;
}

ArchiveRow SliceRow(const THalfHourValue& slice, int index) {
    ArchiveRow row;
    row.Type = ArchiveRow::Day;
    row.Slice = index;
    row.Status2 = slice.Value == NoValue ? 0 : 1;
    DateTimeParts p;
    // If the slice's time cannot be decoded, Date keeps its initial value.
    if (DecodeDateTime(slice.DT, p)) row.Date = p.day * 65536 + p.month * 256 + (p.year - 2000);
    row.Time = TimeOf(slice.DT);
    // Raw slice values are thousandths: 1234 becomes 1.234.
    row.Sum = slice.Value / 1000.0;
    return row;
}

}  // namespace

// A missing date is refused before the operation starts, so the archive read earlier stays as it
// was. After that both parts are cleared first, and a failed read cannot leave old rows beside new
// ones.
OperationResult ReadArchive(Session& s, TDateTime day, const std::function<void()>& refresh) {
    if (DateOf(day) == 0) {
        s.Ui.ShowError(NoSliceDateMessage);
        return OperationResult::RefusedField("Дата");
    }
    TArchiveData& a = s.Records->ArchData;
    return s.RunOperation(
        [&](OperationContext& c) {
            ClearMonthArchive(a);
            ClearSliceArchive(a);
            DateTimeParts now;
            DecodeDateTime(s.Ui.CurrentTime(), now);
            const auto month = static_cast<Byte>(now.month), year = static_cast<Byte>(now.year - 2000);
            // Years are counted from 2000 here, so the range runs from January 2012 to the current
            // month. If it fails, the slices are not read.
            if (!ReadMonthArchive(c, a, FirstArchiveMonth, FirstArchiveYear, month, year, false))
                return StepsEnd::Failed;
            const TDateTime first = DateOf(day);
            // The range is one day, from its midnight to the next, in 48 slices of half an hour.
            if (!ReadSliceArchive(c, a, first, first + 1, SlicesPerDay)) return StepsEnd::Failed;
            return StepsEnd::Close;
        },
        refresh);
}

// Months come first, then slices; a part whose valid flag is not set adds no rows.
std::vector<ArchiveRow> UpdatePage6Rows(const TArchiveData& a) {
    std::vector<ArchiveRow> rows;
    if (a.Valid1)
        for (int i = 0; i < a.Months.Count; ++i) rows.push_back(MonthRow(a.Months, a.Months.Items[static_cast<std::size_t>(i)]));
    if (a.Valid2)
        for (int i = 0; i < a.MinCount; ++i) rows.push_back(SliceRow(a.Mins[static_cast<std::size_t>(i)], i));
    return rows;
}

std::string ArchiveCellText(const ArchiveRow& row, ArchiveColumn column) {
    const bool day = row.Type == ArchiveRow::Day;
    switch (column) {
        case ArchiveColumn::Type:
            return row.Type == ArchiveRow::Month ? "М" : day ? "С" : "";
        case ArchiveColumn::Status1:
            return std::to_string(row.Status1);
        case ArchiveColumn::Status2:
            return std::to_string(row.Status2);
        case ArchiveColumn::Date:
            // A month row has no day, so its date is written as month and year only.
            return (day ? TwoDigits(DayOf(row)) + "." : std::string()) + TwoDigits(MonthOf(row)) + "." +
                   FourDigits(YearOf(row));
        case ArchiveColumn::Time:
            return day ? FormatDateTime("hh:nn:ss", row.Time) : std::string();
        default:
            return HasValue(row, column) ? FormatFloat("0.0##", ValueOf(row, column)) : Missing;
    }
}

// With every BCD digit at 9 this is the largest value a cell can hold, which gives the text to
// size a column by.
std::string ArchiveWidestValueText() { return FormatFloat("0.0##", GetBCDValueDW(0x99999999u)); }

std::vector<std::string> ArchiveRowTexts(const ArchiveRow& row) {
    std::vector<std::string> texts;
    for (int c = 0; c < ArchiveColumnCount; ++c) {
        const auto column = static_cast<ArchiveColumn>(c);
        // The status bytes are left out; they show only through the "--" of a value that is
        // absent.
        if (column == ArchiveColumn::Status1 || column == ArchiveColumn::Status2) continue;
        texts.push_back(ArchiveCellText(row, column));
    }
    return texts;
}

std::string ArchiveIsoDate(const ArchiveRow& row) {
    const std::string month = FourDigits(YearOf(row)) + "-" + TwoDigits(MonthOf(row));
    if (row.Type != ArchiveRow::Day) return month;
    return month + "-" + TwoDigits(DayOf(row));
}

// An absent value gives an empty text here, where ArchiveCellText gives "--".
std::string ArchiveValueText(const ArchiveRow& row, ArchiveColumn column) {
    if (IsValueColumn(column) && !HasValue(row, column)) return {};
    return ArchiveCellText(row, column);
}

// Returns the unrounded number; a column that holds no value, or a value flagged absent, gives
// nullopt rather than 0.
std::optional<double> ArchiveValue(const ArchiveRow& row, ArchiveColumn column) {
    if (!IsValueColumn(column) || !HasValue(row, column)) return std::nullopt;
    return ValueOf(row, column);
}

}  // namespace lumenor
