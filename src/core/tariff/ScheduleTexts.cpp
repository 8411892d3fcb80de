#include "tariff/ScheduleTexts.h"

#include <array>

namespace lumenor {
namespace {

constexpr std::array<const char*, 12> MonthNames = {
    "Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
    "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь",
};

}  // namespace

std::string MonthCellText(int month) {
    if (month >= 1 && month <= 12) return MonthNames[static_cast<std::size_t>(month - 1)];
    return std::to_string(month);
}

std::string HourCellText(int hour) {
    std::string text = std::to_string(hour);
    return text.size() == 1 ? "0" + text : text;
}

std::string MinuteCellText(int minute) { return minute == 0 ? "00" : "30"; }

std::string TariffCellText(int tariff) { return std::to_string(tariff); }

std::string ZonePanelText(int monthRow) { return " " + MonthCellText(monthRow + 1); }

}  // namespace lumenor
