#pragma once
// Command arguments in the forms the command line takes them.
#include <optional>
#include <string>
#include <vector>

#include "base/DateTime.h"
#include "pages/GroupPage.h"
#include "pages/SetupPage.h"
#include "report/ReportOptions.h"

namespace lumenor::cli {

std::optional<TDateTime> ParseDate(const std::string& text);  // DD.MM.YYYY
std::optional<TDateTime> ParseTime(const std::string& text);  // hh:nn:ss
// DD.MM.HH, or "-" for a change that is not made.
struct DayMonthHour {
    int Day = 1, Month = 1, Hour = 1;
    bool Enabled = false;
};
std::optional<DayMonthHour> ParseChange(const std::string& text);
// YEAR:SUMMER:WINTER as a row of the setup page's date list.
std::optional<SummerWinterRow> ParseDateRow(const std::string& text);
// 2400, 4800, 9600 as the index of the pages' speed lists; -1 for anything else.
int SpeedIndex(const std::string& baud);
// A change as the group page's lists and box hold it.
ChangeChoice ChoiceOf(const DayMonthHour& change);
// report's options after its file (or with --serials its folder), args[0]; every box starts
// cleared and each option given checks its box with its values. False with error set when refused.
bool ParseReportOptions(const std::vector<std::string>& args, ReportOptions& o, std::string& error);

}  // namespace lumenor::cli
