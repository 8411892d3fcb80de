#pragma once
// The schedule at a glance: the tariff of every half hour of the day for each day type of a month
// and for a holiday, as the meter will apply them.
#include <string>
#include <vector>

#include "tariff/Schedule.h"

namespace lumenor {

struct DayStrip {
    std::string Label;
    TariffSlots Slots{};  // slot k: the half hour from k * 30 minutes after midnight
};

// Working days, Saturdays and Sundays of the month entry at monthRow, then the holiday at
// celebRow; a row that does not exist gives no strips.
std::vector<DayStrip> DayStrips(const TTariffList& list, int monthRow, int celebRow);

// The legend's caption of a tariff: "Т1" … "Т8", with the Cyrillic Т of the readings.
std::string TariffLegendText(int tariff);

}  // namespace lumenor
