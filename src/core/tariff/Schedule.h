#pragma once
// The tariff schedule as people edit it (zone lists) and as the meter keeps it (48 half-hour
// tariff numbers per day type): the sort rules and the conversions both ways.
#include <array>
#include <span>

#include "meter/Records.h"

namespace lumenor {

using TariffSlots = std::array<Byte, 48>;

// Holidays in calendar order by (month, day); a day that does not exist in its month (31 February)
// sorts after the month's last real day, an out-of-range month after December.
void SortCelebs(TTariffList& list);
// Zones by start time, Hour * 60 + Min.
void SortZoneList(TZoneList& zones);

// One zone per run of equal tariffs, the first at 00:00; slot values below 1 read as 1, above 8 as 8.
void ZoneListFromSlots(std::span<const Byte, 48> slots, TZoneList& zones);
// Each zone covers the half hours from its start (a minute past the hour counts as the half hour)
// to the next zone's start, the first zone is taken from 00:00 and the last runs to midnight; an
// empty list gives tariff 1 all day. A list out of order (possible from a hand-edited template) is
// read as if sorted, a zone starting in the half hour of a later one in the list gives way to it,
// zones from 24:00 on are ignored, and tariffs are held to 1..8: never more than 48 slots.
TariffSlots SlotsFromZoneList(const TZoneList& zones);

// The holiday list and month entries from CDates, CTarifs and WTarifs after a read from the meter.
void RebuildFromMeterTables(TTariffList& list);

// The tables to write: holiday i (0-based position in the list, written to slot i + 1) and its date
// word, and month i (0-based).
TCounterCelebTarif CelebTableForWriting(const TTariffList& list, int i);
Word CelebDateWord(const TCelebItem& celeb);
TCounterWorkTarif MonthTableForWriting(const TTariffList& list, int i);

}  // namespace lumenor
