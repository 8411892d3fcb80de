// The month-end archive and the half-hour slices as the report lists them.
#include "base/MonthNames.h"
#include "base/NumberFormat.h"
#include "meter/Encodings.h"
#include "report/ReportLines.h"

namespace lumenor {
namespace {

// A half hour without a reading; as a number it would be listed as 65.535 kWh.
constexpr Word NoSliceValue = 0xFFFF;

// Two dashes keep a missing value distinct from a real zero, which is shown as "0.0".
std::string Energy(bool present, double kwh) { return present ? FormatFloat("0.0##", kwh) : "--"; }

std::string MonthLine(const TCounterReadingsMonths& months, const TCounterReadings& item) {
    // An archive item keeps its month in Status1 and its year in Status2.
    std::string line(MonthName(item.Status1));
    line += ", " + std::to_string(item.Status2 + 2000);
    // Whether a tariff is present is taken from the status of the whole archive, one bit per
    // tariff, not from the item, whose status fields hold the date. With Status1 = 0x03, T1 and T2
    // show values and T3 to T8 show dashes.
    for (int n = 1; n <= 8; ++n)
        line += "\tT" + std::to_string(n) + ": " +
                Energy(months.Status1 & (1u << (n - 1)), GetBCDValueDW(item.Cntr[static_cast<std::size_t>(n - 1)]));
    return line + "\t Сумма: " + Energy(months.Status2 & 1, GetBCDValueDW(item.Sum));
}

}  // namespace

void AddMonthArchiveLines(ReportLines& out, const TArchiveData& a) {
    // The count is capped at the capacity before it is used as a loop bound. An invalid or empty
    // archive adds nothing, not even the heading.
    const int count = std::min(a.Months.Count, TCounterReadingsMonths::Capacity);
    if (!a.Valid1 || count <= 0) return;
    out.insert(out.end(), {"", "Показания счетчиков электроэнергии для пред. месяцев"});
    for (int i = 0; i < count; ++i) out.push_back(MonthLine(a.Months, a.Months.Items[static_cast<std::size_t>(i)]));
}

void AddSliceLines(ReportLines& out, const TArchiveData& a) {
    const int count = std::min(a.MinCount, static_cast<int>(a.Mins.size()));
    if (!a.Valid2 || count <= 0) return;
    out.insert(out.end(), {"", "30-мин. срезы электроэнергии для пред. 64 суток"});
    for (int i = 0; i < count; ++i) {
        const THalfHourValue& m = a.Mins[static_cast<std::size_t>(i)];
        // Slices are in watt-hours and the report is in kilowatt-hours: 1234 is listed as 1.234.
        out.push_back(FormatDateTime("dd.mm.yyyy hh:nn:ss", m.DT) + "\t Сумма: " +
                      Energy(m.Value != NoSliceValue, m.Value / 1000.0));
    }
}

}  // namespace lumenor
