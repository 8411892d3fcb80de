/*
 * Applies single edits to the holiday list and to the zone lists, keeping both sorted and free of
 * duplicate dates or start half hours among the entries it adds or changes. ZoneListAt picks the
 * list, and the add, edit and delete functions then work on it in place. Each edit makes its
 * checks before it touches the data, so a refused edit leaves the list as it was.
 */
#include "tariff/ScheduleEdits.h"

#include <algorithm>

#include "tariff/Schedule.h"

namespace lumenor {
namespace {

bool InRange(int row, int count) { return row >= 0 && row < count; }

// Counts held to the record's room, whatever a template file said.
int Used(const TTariffList& list) { return std::clamp(list.CelebCount, 0, TTariffList::CelebCapacity); }
// Loops and row checks go through these clamped counts, so a count larger than the array cannot
// lead them past its end.
int Used(const TZoneList& zones) { return std::clamp(zones.Count, 0, TZoneList::Capacity); }

TCelebItem& CelebAt(TTariffList& list, int row) { return list.Celeb[static_cast<std::size_t>(row)]; }
TZoneItem& ZoneAt(TZoneList& zones, int row) { return zones.Zone[static_cast<std::size_t>(row)]; }

// Another holiday than skip has this date.
bool DateTaken(const TTariffList& list, int day, int month, int skip) {
    for (int i = 0; i < Used(list); ++i) {
        const TCelebItem& c = list.Celeb[static_cast<std::size_t>(i)];
        if (i != skip && c.Day == day && c.Month == month) return true;
    }
    return false;
}

// The half hour a zone starts in, as the list shows it: any minute past the hour is the half hour.
int HalfHour(const TZoneItem& zone) { return zone.Hour * 2 + (zone.Min > 0 ? 1 : 0); }
// Needs exactly 00:00. A zone at 00:15 starts in half hour 1 and is not held by the midnight
// rules.
bool AtMidnight(const TZoneItem& zone) { return zone.Hour == 0 && zone.Min == 0; }

// Another zone than skip starts in the same half hour.
bool TimeTaken(const TZoneList& zones, const TZoneItem& zone, int skip) {
    for (int i = 0; i < Used(zones); ++i)
        if (i != skip && HalfHour(zones.Zone[static_cast<std::size_t>(i)]) == HalfHour(zone)) return true;
    return false;
}

// The empty result means nothing changed and the selected row stays.
EditResult Refused(UserInterface& ui, const char* text) {
    ui.ShowError(text);
    return {};
}

TZoneList OneZone() {
    TZoneList zones;
    zones.Count = 1;
    zones.Zone[0] = {0, 0, 1};
    return zones;
}

// For the schedule and its const view alike.
template <class List>
auto ZoneListOf(List& list, ZoneListKind kind, int owner) -> decltype(&list.Celeb[0].Zones) {
    // The schedule's validity is tested before the owner row, so an invalid schedule gives null
    // for every kind.
    if (!list.Valid) return nullptr;
    if (kind == ZoneListKind::Celeb)
        return InRange(owner, Used(list)) ? &list.Celeb[static_cast<std::size_t>(owner)].Zones : nullptr;
    if (!InRange(owner, std::min(list.SeasonCount, static_cast<int>(list.Season.size())))) return nullptr;
    auto& season = list.Season[static_cast<std::size_t>(owner)];
    switch (kind) {
    case ZoneListKind::Work: return &season.Work;
    case ZoneListKind::Sat: return &season.Sat;
    // Only Sun is left here, since Celeb has returned above.
    default: return &season.Sun;
    }
}

}  // namespace

bool CelebAddEnabled(const TTariffList& list) { return list.Valid; }
// Tests the stored count, not the clamped one: 48 passes, 49 does not, and a negative count fails
// too. AddCeleb relies on this to use the count directly as an index.
bool CelebAddAllowed(const TTariffList& list) { return list.Valid && InRange(list.CelebCount, MaxCelebsAdded); }
bool CelebDelEnabled(const TTariffList& list) { return list.Valid && list.CelebCount > 1; }
bool SeasonDelEnabled(const TTariffList& list) { return list.Valid && list.SeasonCount > 1; }
bool ZoneAddAllowed(const TZoneList& zones) { return InRange(zones.Count, MaxZonesAdded); }
bool ZoneDelEnabled(const TZoneList& zones) { return zones.Count > 1; }

EditResult AddCeleb(TTariffList& list, UserInterface& ui, int day, int month) {
    if (!CelebAddAllowed(list)) return {};
    if (DateTaken(list, day, month, -1)) return Refused(ui, DateExistsMessage);
    TCelebItem& added = CelebAt(list, list.CelebCount);
    // Clears whatever an earlier use of this entry left behind before the date and zones are set.
    added = TCelebItem{};
    added.Day = static_cast<Byte>(day);
    added.Month = static_cast<Byte>(month);
    // The count has not grown yet, so zero means that no holiday exists to copy from. The copy
    // must come before the sort, while the added reference still names the new entry.
    added.Zones = list.CelebCount == 0 ? OneZone() : list.Celeb[0].Zones;
    ++list.CelebCount;
    SortCelebs(list);
    // Equality, not "greater than", so the notice appears on the step from 20 to 21 holidays and
    // not on each later add.
    if (list.CelebCount == TTariffList::MeterCelebSlots + 1) ui.ShowInfo(CelebPastMeterMessage);
    // The new date was appended: the page has always selected the end of the list afterwards.
    return {true, list.CelebCount - 1};
}

EditResult EditCeleb(TTariffList& list, UserInterface& ui, int row, int day, int month) {
    if (!list.Valid || !InRange(row, Used(list))) return {};
    // The row itself is skipped, so confirming a holiday's unchanged date is not taken as a clash.
    if (DateTaken(list, day, month, row)) return Refused(ui, DateExistsMessage);
    CelebAt(list, row).Day = static_cast<Byte>(day);
    CelebAt(list, row).Month = static_cast<Byte>(month);
    SortCelebs(list);
    return {true, EditResult::KeepRow};
}

EditResult DeleteCeleb(TTariffList& list, UserInterface& ui, int row) {
    if (!list.Valid) return {};
    // Comes before the row check, so a list with one holiday gives the message whatever row is
    // passed.
    if (list.CelebCount <= 1) return Refused(ui, LastCelebMessage);
    if (!InRange(row, Used(list))) return {};
    // Taken before the count drops, so that used - 1 still names the entry freed by the rotation.
    const auto used = list.Celeb.begin() + Used(list);
    // Moves the deleted entry behind the others and keeps their order: deleting row 1 of A B C D
    // gives A C D B, and B is then reset.
    std::rotate(list.Celeb.begin() + row, list.Celeb.begin() + row + 1, used);
    // Starting from the clamped count also mends an oversized one: a stored 60 is held to 50 and
    // becomes 49.
    list.CelebCount = Used(list) - 1;
    *(used - 1) = TCelebItem{};
    return {true, EditResult::KeepRow};
}

TZoneList* ZoneListAt(TTariffList& list, ZoneListKind kind, int owner) { return ZoneListOf(list, kind, owner); }
const TZoneList* ZoneListAt(const TTariffList& list, ZoneListKind kind, int owner) {
    return ZoneListOf(list, kind, owner);
}

EditResult AddZone(TZoneList& zones, UserInterface& ui, TZoneItem zone) {
    if (!ZoneAddAllowed(zones)) return {};
    if (TimeTaken(zones, zone, -1)) return Refused(ui, TimeExistsMessage);
    // The old count is the index of the new entry. ZoneAddAllowed has already shown that it lies
    // inside the array.
    ZoneAt(zones, zones.Count++) = zone;
    SortZoneList(zones);
    return {true, zones.Count - 1};
}

EditResult EditZone(TZoneList& zones, UserInterface& ui, int row, TZoneItem zone) {
    if (!InRange(row, Used(zones))) return {};
    TZoneItem& old = ZoneAt(zones, row);
    // Tested before the clash, so moving the 00:00 zone to an occupied time reports the fixed
    // time. Midnight to midnight passes, which lets the tariff change.
    if (AtMidnight(old) && !AtMidnight(zone)) return Refused(ui, TimeFixedMessage);
    if (TimeTaken(zones, zone, row)) return Refused(ui, TimeExistsMessage);
    old = zone;
    SortZoneList(zones);
    return {true, EditResult::KeepRow};
}

EditResult DeleteZone(TZoneList& zones, UserInterface& ui, int row) {
    if (zones.Count <= 1) return Refused(ui, LastZoneMessage);
    if (!InRange(row, Used(zones))) return {};
    if (AtMidnight(ZoneAt(zones, row))) return Refused(ui, TimeKeptMessage);
    // The same removal as in DeleteCeleb: the end is fixed first, the row is rotated to it, the
    // count falls and the freed entry is reset.
    const auto used = zones.Zone.begin() + Used(zones);
    std::rotate(zones.Zone.begin() + row, zones.Zone.begin() + row + 1, used);
    zones.Count = Used(zones) - 1;
    *(used - 1) = TZoneItem{};
    return {true, EditResult::KeepRow};
}

}  // namespace lumenor
