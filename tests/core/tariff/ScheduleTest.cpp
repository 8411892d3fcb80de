/*
 * Checks the conversions between zone lists, which name the times a tariff starts, and the meter's
 * 48 half-hour slots, along with the sorting and the exchange with the meter's tables. Zone lists
 * are turned into slots and back to show what survives the trip. A schedule filled as if read from
 * the meter is then rebuilt into holidays and months, and from those the records for writing are
 * produced.
 */
#include "tariff/Schedule.h"

#include <gtest/gtest.h>

#include "ZoneLists.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace lumenor {
namespace {

using test::Zones;

// "k..l=t" runs, easier to read in a failure than 48 numbers.
std::string Runs(const TariffSlots& slots) {
    std::string text;
    for (std::size_t k = 0; k < slots.size();) {
        // Finds the last slot of the run, then prints both ends counted from 1. Fourteen leading
        // slots of tariff 2 become "1..14=2 ", and a run of one slot prints a single number.
        std::size_t end = k;
        while (end + 1 < slots.size() && slots[end + 1] == slots[k]) ++end;
        text += std::to_string(k + 1) + (end > k ? ".." + std::to_string(end + 1) : "") + "=" +
                std::to_string(slots[k]) + " ";
        k = end + 1;
    }
    return text;
}

std::vector<std::vector<int>> AsRows(const TZoneList& zones) {
    std::vector<std::vector<int>> rows;
    for (int i = 0; i < zones.Count; ++i) {
        const TZoneItem& z = zones.Zone[static_cast<std::size_t>(i)];
        rows.push_back({z.Hour, z.Min, z.Tarif});
    }
    return rows;
}

// Slot k, counted from 1, starts (k - 1) half hours after midnight, so a zone at 07:00 begins at
// slot 15 and one at 07:15 at slot 16. 07:45 also falls into slot 16, which is why it competes
// with 07:30 in the same-half-hour case.
TEST(Schedule, SlotsFromZoneList) {
    const struct {
        const char* name;
        TZoneList zones;
        const char* runs;
    } cases[] = {
        {"empty list", Zones({}), "1..48=1 "},
        {"three zones", Zones({{0, 0, 2}, {7, 0, 1}, {23, 30, 3}}), "1..14=2 15..47=1 48=3 "},
        {"no zone at 00:00", Zones({{7, 0, 5}, {12, 0, 2}}), "1..24=5 25..48=2 "},
        {"07:15 counts as 07:30", Zones({{0, 0, 1}, {7, 15, 4}}), "1..15=1 16..48=4 "},
        // Lists only a hand-edited template can hold: never past slot 48, never out of step.
        {"descending", Zones({{12, 0, 2}, {7, 0, 3}, {0, 0, 1}}), "1..14=1 15..24=3 25..48=2 "},
        {"same half hour: the later wins", Zones({{0, 0, 1}, {7, 30, 2}, {7, 45, 6}}), "1..15=1 16..48=6 "},
        {"hours past the day", Zones({{0, 0, 3}, {30, 0, 4}, {255, 59, 5}}), "1..48=3 "},
        {"tariffs held to 1..8", Zones({{0, 0, 0}, {12, 0, 200}}), "1..24=1 25..48=8 "},
    };
    for (const auto& c : cases) EXPECT_EQ(Runs(SlotsFromZoneList(c.zones)), c.runs) << c.name;
}

TEST(Schedule, SlotsFromEveryHalfHourAndMoreZonesThanTheDayHas) {
    TZoneList zones;
    zones.Count = TZoneList::Capacity;  // 256 zones walking past midnight
    // Zone i starts at half hour i, so zones 48 to 255 lie at hours 24 to 127 and must not affect
    // the day.
    for (int i = 0; i < zones.Count; ++i)
        zones.Zone[static_cast<std::size_t>(i)] = {Byte(i / 2), Byte(i % 2 * 30), Byte(i % 8 + 1)};
    const TariffSlots slots = SlotsFromZoneList(zones);
    for (int k = 0; k < 48; ++k) EXPECT_EQ(slots[static_cast<std::size_t>(k)], k % 8 + 1) << k;

    zones.Count = 100000;  // a count beyond the record reads as the record's capacity
    EXPECT_EQ(SlotsFromZoneList(zones), slots);
}

TEST(Schedule, ZoneListFromSlots) {
    TariffSlots slots;
    slots.fill(1);
    // Slots 0 to 13 cover midnight to 07:00, so the change at slot 14 must come back as a zone at
    // 07:00, and slot 47 as one at 23:30.
    for (int k = 0; k < 14; ++k) slots[static_cast<std::size_t>(k)] = 2;
    slots[47] = 3;
    TZoneList zones;
    ZoneListFromSlots(slots, zones);
    EXPECT_EQ(AsRows(zones), (std::vector<std::vector<int>>{{0, 0, 2}, {7, 0, 1}, {23, 30, 3}}));
    EXPECT_EQ(SlotsFromZoneList(zones), slots);

    // Out-of-range slot values; 0 next to 1 is no change of tariff.
    slots.fill(0);
    slots[1] = 1;
    // These values run from 33 to 56 and all count as 8. They have to be limited before neighbours
    // are compared, or each slot would start a zone of its own instead of the single one at 12:00.
    for (int k = 24; k < 48; ++k) slots[static_cast<std::size_t>(k)] = static_cast<Byte>(9 + k);
    ZoneListFromSlots(slots, zones);
    EXPECT_EQ(AsRows(zones), (std::vector<std::vector<int>>{{0, 0, 1}, {12, 0, 8}}));

    for (int k = 0; k < 48; ++k) slots[static_cast<std::size_t>(k)] = static_cast<Byte>(k % 2 + 1);
    // Alternating tariffs give the longest possible list, one zone per half hour. The list is
    // reused from above, so its old content must be replaced and not added to.
    ZoneListFromSlots(slots, zones);
    ASSERT_EQ(zones.Count, 48);
    EXPECT_EQ(AsRows(zones)[47], (std::vector<int>{23, 30, 2}));
    EXPECT_EQ(SlotsFromZoneList(zones), slots);
}

TEST(Schedule, ZonesWithoutMidnightComeBackFromMidnight) {
    TZoneList zones;
    // Slots before the first zone take its tariff, so 07:00 tariff 5 returns as 00:00 tariff 5.
    // The list differs but describes the same day.
    ZoneListFromSlots(SlotsFromZoneList(Zones({{7, 0, 5}, {12, 0, 2}})), zones);
    EXPECT_EQ(AsRows(zones), (std::vector<std::vector<int>>{{0, 0, 5}, {12, 0, 2}}));
}

TEST(Schedule, SortsKeepCalendarAndTimeOrder) {
    TTariffList list;
    // 31 February and month 13 are deliberate: the order is by month and then day as plain
    // numbers, whether or not the date exists.
    const std::pair<int, int> dates[] = {{1, 5}, {7, 1}, {31, 2}, {29, 2}, {1, 3}, {5, 13}};
    for (const auto& [day, month] : dates) {
        TCelebItem& c = list.Celeb[static_cast<std::size_t>(list.CelebCount++)];
        c.Day = static_cast<Byte>(day);
        c.Month = static_cast<Byte>(month);
        c.Zones = Zones({{0, 0, static_cast<Byte>(day % 8 + 1)}});  // travels with its holiday
    }
    SortCelebs(list);
    std::vector<std::pair<int, int>> sorted;
    for (int i = 0; i < list.CelebCount; ++i) {
        const TCelebItem& c = list.Celeb[static_cast<std::size_t>(i)];
        sorted.emplace_back(c.Day, c.Month);
        EXPECT_EQ(c.Zones.Zone[0].Tarif, c.Day % 8 + 1);
    }
    EXPECT_EQ(sorted, (std::vector<std::pair<int, int>>{{7, 1}, {29, 2}, {31, 2}, {1, 3}, {1, 5}, {5, 13}}));

    // The two 07:30 zones come out in reverse: tariff 2 stood before tariff 4 and ends up after
    // it. The expected list fixes this, so a stable sort would fail here.
    TZoneList zones = Zones({{12, 0, 1}, {7, 30, 2}, {0, 0, 3}, {7, 30, 4}, {7, 0, 5}});
    SortZoneList(zones);
    EXPECT_EQ(AsRows(zones), (std::vector<std::vector<int>>{{0, 0, 3}, {7, 0, 5}, {7, 30, 4}, {7, 30, 2}, {12, 0, 1}}));
}

// Builds a schedule whose raw tables are filled but whose holidays and months are not yet rebuilt
// from them.
TTariffList ReadFromMeter() {
    TTariffList list;
    InitTariffList(list);
    list.Valid1 = list.Valid2 = list.Valid3 = true;
    list.CDates.Items.fill(0xFFFF);
    // The low five bits hold the day and the next four the month: 0x0181 is 12 * 32 + 1. Bit 10 or
    // bit 15 marks a slot as empty, as in the words below.
    list.CDates.Items[0] = 0x0181;  // 1 December
    list.CDates.Items[1] = 0x0400;  // empty
    list.CDates.Items[2] = 0x0021;  // 1 January, table with DayNum 0
    list.CDates.Items[3] = 0x8021;  // empty
    list.CDates.Items[4] = 0x02E7;  // bit 9 ignored: 7 July
    for (std::size_t s = 0; s < 20; ++s) {
        list.CTarifs[s].DayNum = static_cast<Byte>(s + 1);
        list.CTarifs[s].Celeb.fill(static_cast<Byte>(s % 8 + 1));
    }
    // Has to follow the loop, which gives every table a nonzero DayNum.
    list.CTarifs[2].DayNum = 0;
    list.WTarifs[1].Month = 2;
    list.WTarifs[1].Work.fill(4);
    list.WTarifs[1].Sat.fill(5);
    list.WTarifs[1].Sun.fill(6);
    return list;
}

TEST(Schedule, RebuildFromMeterTables) {
    TTariffList list = ReadFromMeter();
    RebuildFromMeterTables(list);
    ASSERT_EQ(list.CelebCount, 3);
    const struct {
        // Idx is the meter slot counted from 1, so skipping the empty slots leaves 1, 3 and 5. The
        // holidays keep slot order here, with 1 December ahead of 1 January.
        int idx, day, month, zones, tarif;
    } expected[] = {{1, 1, 12, 1, 1}, {3, 1, 1, 0, 0}, {5, 7, 7, 1, 5}};
    for (int i = 0; i < 3; ++i) {
        const TCelebItem& c = list.Celeb[static_cast<std::size_t>(i)];
        const auto& e = expected[i];
        EXPECT_EQ(std::vector<int>({c.Idx, c.Day, c.Month, c.Zones.Count}), std::vector<int>({e.idx, e.day, e.month, e.zones}));
        // A holiday whose table had DayNum 0 has no zones, so there is no first tariff to compare.
        if (e.zones) {
            EXPECT_EQ(c.Zones.Zone[0].Tarif, e.tarif);
        }
    }
    EXPECT_EQ(AsRows(list.Season[1].Work), (std::vector<std::vector<int>>{{0, 0, 4}}));
    EXPECT_EQ(AsRows(list.Season[1].Sun), (std::vector<std::vector<int>>{{0, 0, 6}}));
    EXPECT_EQ(list.Season[1].Month, 2);
    // A month record with Month 0 leaves that month as it was.
    EXPECT_EQ(AsRows(list.Season[0].Work), (std::vector<std::vector<int>>{{0, 0, 1}}));

    // The holiday whose table had DayNum 0 is written back as tariff 1 all day, to slot 2 (its place).
    const TCounterCelebTarif table = CelebTableForWriting(list, 1);
    // The number comes from the position in the list, index 1 plus 1, and not from Idx, which is 3
    // for this holiday.
    EXPECT_EQ(table.DayNum, 2);
    EXPECT_EQ(Runs(table.Celeb), "1..48=1 ");
    EXPECT_EQ(CelebDateWord(list.Celeb[0]), 0x0181);
    // The word is built anew from day and month, 7 * 32 + 7, so bit 9 of the word read, 0x02E7, is
    // not carried over.
    EXPECT_EQ(CelebDateWord(list.Celeb[2]), 0x00E7);
}

TEST(Schedule, RebuildNeedsTheTablesItRebuildsFrom) {
    TTariffList list = ReadFromMeter();
    list.Valid2 = false;
    list.Valid3 = false;
    // A leftover count must be reset to 0 even though the holiday tables are not used.
    list.CelebCount = 4;
    RebuildFromMeterTables(list);
    EXPECT_EQ(list.CelebCount, 0);
    // The raw month record holds tariff 4, but the month keeps its initial tariff 1.
    EXPECT_EQ(AsRows(list.Season[1].Work), (std::vector<std::vector<int>>{{0, 0, 1}}));
}

TEST(Schedule, MonthTableForWriting) {
    TTariffList list;
    InitTariffList(list);
    list.Season[4].Sat = Zones({{0, 0, 2}, {7, 0, 1}, {23, 30, 3}});
    const TCounterWorkTarif table = MonthTableForWriting(list, 4);
    // The argument is an index from 0, while the record carries the month number from 1.
    EXPECT_EQ(table.Month, 5);
    EXPECT_EQ(Runs(table.Work), "1..48=1 ");
    EXPECT_EQ(Runs(table.Sat), "1..14=2 15..47=1 48=3 ");
    EXPECT_EQ(Runs(table.Sun), "1..48=1 ");
}

}  // namespace
}  // namespace lumenor
