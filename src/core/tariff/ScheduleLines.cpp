/*
 * Renders a schedule as tab-separated text lines, first the holidays and then three lines for each
 * month entry. ScheduleLines builds the date and day-type columns and leaves the last column to
 * ZonesText. Both hold the stored counts to the array sizes, so an oversized count is cut short.
 */
#include "tariff/ScheduleLines.h"

#include <algorithm>

#include "base/MonthNames.h"
#include "tariff/ScheduleTexts.h"

namespace lumenor {
namespace {

std::string TwoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

std::string ZonesText(const TZoneList& zones) {
    std::string text;
    const int count = std::clamp(zones.Count, 0, TZoneList::Capacity);
    for (int i = 0; i < count; ++i) {
        const TZoneItem& z = zones.Zone[static_cast<std::size_t>(i)];
        if (i > 0) text += "  ";
        // Minutes show as the half hour: a zone stored as 07:15 with tariff 2 prints as "07:30
        // Т2".
        text += HourCellText(z.Hour) + ":" + MinuteCellText(z.Min) + " Т" + TariffCellText(z.Tarif);
    }
    return text;
}

std::vector<std::string> ScheduleLines(const TTariffList& schedule) {
    std::vector<std::string> lines;
    const int celebs = std::clamp(schedule.CelebCount, 0, TTariffList::CelebCapacity);
    for (int i = 0; i < celebs; ++i) {
        const TCelebItem& c = schedule.Celeb[static_cast<std::size_t>(i)];
        const std::string_view month = MonthNameGenitive(c.Month);
        // A month without a name falls back to numbers, so day 7 of month 13 prints as "07.13".
        const std::string date = month.empty() ? TwoDigits(c.Day) + "." + TwoDigits(c.Month)
                                               : TwoDigits(c.Day) + " " + std::string(month);
        lines.push_back(date + "\t" + ZonesText(c.Zones));
    }
    const int seasons = std::clamp(schedule.SeasonCount, 0, static_cast<int>(schedule.Season.size()));
    for (int i = 0; i < seasons; ++i) {
        const TSeasonItem& s = schedule.Season[static_cast<std::size_t>(i)];
        // The name comes from the entry's own Month field, not from its position in the list.
        const std::string month = MonthCellText(s.Month);
        lines.push_back(month + "\tРабочие дни\t" + ZonesText(s.Work));
        lines.push_back(month + "\tСубботы\t" + ZonesText(s.Sat));
        lines.push_back(month + "\tВоскресенья\t" + ZonesText(s.Sun));
    }
    return lines;
}

}  // namespace lumenor
