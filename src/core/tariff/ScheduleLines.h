#pragma once
// The schedule as plain text for a terminal: one line per holiday and per day type of every month,
// each with its zones.
#include <string>
#include <vector>

#include "meter/Records.h"

namespace lumenor {

// "07 января<TAB>00:00 Т1  08:00 Т2", "Январь<TAB>Рабочие дни<TAB>00:00 Т1  07:00 Т2  23:00 Т1".
std::vector<std::string> ScheduleLines(const TTariffList& schedule);
// "00:00 Т1  07:00 Т2": the zones in list order, two blanks apart.
std::string ZonesText(const TZoneList& zones);

}  // namespace lumenor
