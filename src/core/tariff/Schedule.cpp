#include "tariff/Schedule.h"

#include <algorithm>
#include <utility>

#include "meter/Encodings.h"

namespace lumenor {
namespace {

constexpr int SlotsPerDay = 48;

// The selection sort the page's lists have always used: among equal keys the first found is taken.
template <typename Item, typename Key>
void SelectionSort(std::span<Item> items, Key key) {
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        std::size_t m = i;
        for (std::size_t j = i + 1; j < items.size(); ++j)
            if (key(items[j]) < key(items[m])) m = j;
        std::swap(items[i], items[m]);
    }
}

template <typename Item, std::size_t N>
std::span<Item> Used(std::array<Item, N>& items, int count) {
    return std::span<Item>(items).first(static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(N))));
}

Byte HeldTariff(int t) { return static_cast<Byte>(std::clamp(t, 1, 8)); }

// The half hour a zone begins in: a minute past the hour counts as the half hour.
int StartSlot(const TZoneItem& zone) { return zone.Hour * 2 + (zone.Min > 0 ? 1 : 0); }

}  // namespace

void SortCelebs(TTariffList& list) {
    SelectionSort(Used(list.Celeb, list.CelebCount), [](const TCelebItem& c) { return c.Month * 256 + c.Day; });
}

void SortZoneList(TZoneList& zones) {
    SelectionSort(Used(zones.Zone, zones.Count), [](const TZoneItem& z) { return z.Hour * 60 + z.Min; });
}

void ZoneListFromSlots(std::span<const Byte, 48> slots, TZoneList& zones) {
    zones.Count = 0;
    Byte previous = 0;
    for (int k = 0; k < SlotsPerDay; ++k) {
        const Byte t = HeldTariff(slots[static_cast<std::size_t>(k)]);
        if (t != previous) zones.Zone[static_cast<std::size_t>(zones.Count++)] = {Byte(k / 2), Byte(k % 2 * 30), t};
        previous = t;
    }
}

TariffSlots SlotsFromZoneList(const TZoneList& zones) {
    TariffSlots slots;
    slots.fill(1);
    const auto used = std::span<const TZoneItem>(zones.Zone).first(
        static_cast<std::size_t>(std::clamp(zones.Count, 0, TZoneList::Capacity)));
    if (used.empty()) return slots;
    // Zones in order of their start half hour; stable, so of two in one half hour the later wins.
    std::array<const TZoneItem*, TZoneList::Capacity> order{};
    std::size_t n = 0;
    for (const TZoneItem& z : used) order[n++] = &z;
    std::stable_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n),
                     [](const TZoneItem* a, const TZoneItem* b) { return StartSlot(*a) < StartSlot(*b); });
    for (std::size_t i = 0; i < n; ++i) {
        // The earliest zone covers the day from 00:00 whatever its stored time.
        const int from = i == 0 ? 0 : StartSlot(*order[i]);
        if (from >= SlotsPerDay) break;
        std::fill(slots.begin() + from, slots.end(), HeldTariff(order[i]->Tarif));
    }
    return slots;
}

void RebuildFromMeterTables(TTariffList& list) {
    list.CelebCount = 0;
    if (list.Valid1 && list.Valid2) {
        for (int s = 0; s < 20; ++s) {
            const Word w = list.CDates.Items[static_cast<std::size_t>(s)];
            if (IsEmptyHolidaySlot(w)) continue;
            const HolidayDate date = DecodeHolidayDate(w);
            TCelebItem& celeb = list.Celeb[static_cast<std::size_t>(list.CelebCount++)];
            celeb = TCelebItem{};
            celeb.Idx = static_cast<Byte>(s + 1);
            celeb.Day = static_cast<Byte>(date.Day);
            celeb.Month = static_cast<Byte>(date.Month);
            const TCounterCelebTarif& table = list.CTarifs[static_cast<std::size_t>(s)];
            if (table.DayNum != 0) ZoneListFromSlots(table.Celeb, celeb.Zones);
        }
    }
    if (list.Valid3) {
        for (std::size_t i = 0; i < 12; ++i) {
            const TCounterWorkTarif& month = list.WTarifs[i];
            if (month.Month == 0) continue;
            TSeasonItem& season = list.Season[i];
            ZoneListFromSlots(month.Work, season.Work);
            ZoneListFromSlots(month.Sat, season.Sat);
            ZoneListFromSlots(month.Sun, season.Sun);
        }
    }
}

TCounterCelebTarif CelebTableForWriting(const TTariffList& list, int i) {
    TCounterCelebTarif table;
    table.DayNum = static_cast<Byte>(i + 1);
    table.Celeb = SlotsFromZoneList(list.Celeb.at(static_cast<std::size_t>(i)).Zones);
    return table;
}

// Day and month fit their bits: the editors offer days 1...31 and months 1...12, and a template
// with a day past 31 or a month past 15 is refused, since its word would name another date.
Word CelebDateWord(const TCelebItem& celeb) { return static_cast<Word>((celeb.Month << 5) | (celeb.Day & 0x1F)); }

TCounterWorkTarif MonthTableForWriting(const TTariffList& list, int i) {
    const TSeasonItem& season = list.Season.at(static_cast<std::size_t>(i));
    TCounterWorkTarif table;
    table.Month = static_cast<Byte>(i + 1);
    table.Work = SlotsFromZoneList(season.Work);
    table.Sat = SlotsFromZoneList(season.Sat);
    table.Sun = SlotsFromZoneList(season.Sun);
    return table;
}

}  // namespace lumenor
