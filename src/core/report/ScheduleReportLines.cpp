// The tariff schedule as the report lists it: holidays with their zones, then every month's three
// day types.
#include "base/MonthNames.h"
#include "pages/PageFormat.h"
#include "report/ReportLines.h"

namespace lumenor {
namespace {

// Adds the zones below whatever title the caller has just pushed; the count is capped so that it
// cannot index past the array.
void AddZones(ReportLines& out, const TZoneList& zones) {
    for (int i = 0; i < std::min(zones.Count, TZoneList::Capacity); ++i) {
        const TZoneItem& z = zones.Zone[static_cast<std::size_t>(i)];
        out.push_back(TwoDigits(z.Hour) + ":" + TwoDigits(z.Min) + "\t тариф " + std::to_string(z.Tarif));
    }
}

}  // namespace

// The caller must have rebuilt the schedule from the meter's tables first, as the Schedule step
// does; this only reads the lists.
void AddScheduleLines(ReportLines& out, const TTariffList& t) {
    out.insert(out.end(), {"", "Тарифное расписание. Даты праздничных дней."});
    for (int i = 0; i < std::min(t.CelebCount, TTariffList::CelebCapacity); ++i) {
        const TCelebItem& c = t.Celeb[static_cast<std::size_t>(i)];
        const std::string_view month = MonthNameGenitive(c.Month);
        // The separating space is added only together with a name, so an unknown month leaves the
        // day number alone.
        out.push_back(std::to_string(c.Day) + (month.empty() ? "" : " " + std::string(month)));
        AddZones(out, c.Zones);
    }
    out.insert(out.end(), {"", "Тарифные зоны рабочих, субботних и воскресных дней."});
    // The cap of 12 bounds the index into the seasons, one block for each entry.
    for (int i = 0; i < std::min(t.SeasonCount, 12); ++i) {
        const TSeasonItem& s = t.Season[static_cast<std::size_t>(i)];
        // The title line is pushed even when the name is empty, which keeps every block the same
        // length in headings.
        out.push_back(std::string(MonthName(s.Month)));
        out.push_back("Рабочие дни:");
        AddZones(out, s.Work);
        out.push_back("Субботние дни:");
        AddZones(out, s.Sat);
        out.push_back("Воскресные дни:");
        AddZones(out, s.Sun);
    }
}

}  // namespace lumenor
