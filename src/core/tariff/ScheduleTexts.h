#pragma once
// The texts the tariff page shows for the schedule's numbers: month names, zone times, the title
// over the month's zone lists.
#include <string>

namespace lumenor {

// "Январь" … "Декабрь" for 1 … 12; any other value as its number.
std::string MonthCellText(int month);
// An hour of one digit gets a leading "0": 7 shows as "07".
std::string HourCellText(int hour);
// "00" for 0, "30" for anything else (a template file may hold 15: it is the half hour).
std::string MinuteCellText(int minute);
std::string TariffCellText(int tariff);
// The title over the three zone lists for the month list's row: row 0 is " Январь".
std::string ZonePanelText(int monthRow);

}  // namespace lumenor
