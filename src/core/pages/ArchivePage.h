#pragma once
// "Архивные данные": the read of both archives for one chosen day, and the rows and cell texts of
// the archive list.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Session.h"

namespace lumenor {

inline constexpr char NoSliceDateMessage[] = "Введите дату для суточных срезов";

// The month archive from January 2012 up to the current month and the 48 half hours of the date of
// day; the date check comes first and sends nothing when it fails.
OperationResult ReadArchive(Session& s, TDateTime day, const std::function<void()>& refresh = {});

struct ArchiveRow {
    enum Kind { Month = 1, Day = 2 };
    int Type = 0;
    Byte Status1 = 0;    // tariffs the row carries, bit t - 1 for tariff t
    Byte Status2 = 0;    // bit 0: the row carries a sum
    int Date = 0;        // (day << 16) + (month << 8) + year - 2000; no day for months
    TDateTime Time = 0;  // the time of day a slice starts
    std::array<double, 8> T{};  // kWh
    double Sum = 0;             // kWh
    int Slice = -1;             // a slice row's place among the slices (and the load chart's bars)
};

// One row per month, then one per slice, in archive order.
std::vector<ArchiveRow> UpdatePage6Rows(const TArchiveData& a);

// The list's columns, in order.
enum class ArchiveColumn { Type, Status1, Status2, Date, Time, T1, T2, T3, T4, T5, T6, T7, T8, Sum };
inline constexpr int ArchiveColumnCount = 14;

std::string ArchiveCellText(const ArchiveRow& row, ArchiveColumn column);
// The widest text a value column (T1 ... T8, Sum) can show: a register of eight BCD digits all 9.
std::string ArchiveWidestValueText();
// The texts of the visible columns (all but the two status columns), left to right.
std::vector<std::string> ArchiveRowTexts(const ArchiveRow& row);
// The Date column in ISO 8601: "2013-03" for a month, "2013-03-05" for a slice.
std::string ArchiveIsoDate(const ArchiveRow& row);
// Values as numbers for machines: the cell text, or empty where the list shows "--".
std::string ArchiveValueText(const ArchiveRow& row, ArchiveColumn column);
// A value column's number, or nothing where the list shows "--".
std::optional<double> ArchiveValue(const ArchiveRow& row, ArchiveColumn column);

}  // namespace lumenor
