// The tariff schedule as the report lists it: holidays with their zones, then every month's three
// day types.
#include "pages/PageFormat.h"
#include "report/ReportLines.h"

namespace lumenor {
namespace {

// The leading space belongs to each name, so a day with an unknown month prints as the bare number
// without a trailing space.
constexpr const char* MonthsGenitive[] = {" января", " февраля", " марта",    " апреля",  " мая",    " июня",
                                          " июля",   " августа", " сентября", " октября", " ноября", " декабря"};
constexpr const char* MonthNames[] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                      "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};

// Guards both tables, which are indexed with month - 1.
bool KnownMonth(int month) { return month >= 1 && month <= 12; }

// Prints one line per zone in the order held, without sorting; hour 7, minute 0, tariff 2 gives
// "07:00", a TAB and " тариф 2". An empty list adds nothing.
void AddZones(ReportLines& out, const TZoneList& zones) {
    for (int i = 0; i < std::min(zones.Count, TZoneList::Capacity); ++i) {
        const TZoneItem& z = zones.Zone[static_cast<std::size_t>(i)];
        out.push_back(TwoDigits(z.Hour) + ":" + TwoDigits(z.Min) + "\t тариф " + std::to_string(z.Tarif));
    }
}

}  // namespace

void AddScheduleLines(ReportLines& out, const TTariffList& t) {
    out.insert(out.end(), {"", "Тарифное расписание. Даты праздничных дней."});
    for (int i = 0; i < std::min(t.CelebCount, TTariffList::CelebCapacity); ++i) {
        const TCelebItem& c = t.Celeb[static_cast<std::size_t>(i)];
        // Day 9 of month 5 gives "9 мая".
        out.push_back(std::to_string(c.Day) + (KnownMonth(c.Month) ? MonthsGenitive[c.Month - 1] : ""));
        AddZones(out, c.Zones);
    }
    out.insert(out.end(), {"", "Тарифные зоны рабочих, субботних и воскресных дней."});
    // At most twelve month blocks are listed, whatever count the record holds.
    for (int i = 0; i < std::min(t.SeasonCount, 12); ++i) {
        const TSeasonItem& s = t.Season[static_cast<std::size_t>(i)];
        // An unknown month leaves an empty line as the block's title; its day types still follow.
        out.push_back(KnownMonth(s.Month) ? MonthNames[s.Month - 1] : "");
        out.push_back("Рабочие дни:");
        AddZones(out, s.Work);
        out.push_back("Субботние дни:");
        AddZones(out, s.Sat);
        out.push_back("Воскресные дни:");
        AddZones(out, s.Sun);
    }
}

// Returns an empty text, not null, for a number outside 1 to 12, so callers can use the result
// directly.
const char* MonthName(int month) { return KnownMonth(month) ? MonthNames[month - 1] : ""; }

}  // namespace lumenor
