/*
 * Formats single schedule numbers for display; values without a special form, such as a month that
 * has no name, come out as plain decimal text.
 */
#include "tariff/ScheduleTexts.h"

#include "base/MonthNames.h"

namespace lumenor {

std::string MonthCellText(int month) {
    const std::string_view name = MonthName(month);
    return name.empty() ? std::to_string(month) : std::string(name);
}

std::string HourCellText(int hour) {
    std::string text = std::to_string(hour);
    return text.size() == 1 ? "0" + text : text;
}

std::string MinuteCellText(int minute) { return minute == 0 ? "00" : "30"; }

std::string TariffCellText(int tariff) { return std::to_string(tariff); }

std::string ZonePanelText(int monthRow) { return " " + MonthCellText(monthRow + 1); }

}  // namespace lumenor
