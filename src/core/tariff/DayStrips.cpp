/*
 * Turns the zone lists of one month and one holiday into labelled half-hour strips. ZoneListAt
 * finds each list and SlotsFromZoneList spreads it over the day; a null lookup simply leaves its
 * strip out.
 */
#include "tariff/DayStrips.h"

#include <cstdio>

#include "tariff/ScheduleEdits.h"

namespace lumenor {
namespace {

struct DayType {
    ZoneListKind Kind;
    const char* Label;
};

constexpr DayType MonthDays[] = {
    {ZoneListKind::Work, "Рабочие"},
    {ZoneListKind::Sat, "Суббота"},
    {ZoneListKind::Sun, "Воскресенье"},
};

std::string CelebLabel(const TCelebItem& celeb) {
    char text[32];
    std::snprintf(text, sizeof text, "Праздник %02d.%02d", celeb.Day, celeb.Month);
    return text;
}

}  // namespace

std::vector<DayStrip> DayStrips(const TTariffList& list, int monthRow, int celebRow) {
    std::vector<DayStrip> strips;
    for (const DayType& day : MonthDays)
        if (const TZoneList* zones = ZoneListAt(list, day.Kind, monthRow))
            strips.push_back({day.Label, SlotsFromZoneList(*zones)});
    // A non-null result means celebRow lies within the used holidays, so indexing Celeb with it
    // below stays in range.
    if (const TZoneList* zones = ZoneListAt(list, ZoneListKind::Celeb, celebRow))
        strips.push_back({CelebLabel(list.Celeb[static_cast<std::size_t>(celebRow)]), SlotsFromZoneList(*zones)});
    return strips;
}

std::string TariffLegendText(int tariff) { return "Т" + std::to_string(tariff); }

}  // namespace lumenor
