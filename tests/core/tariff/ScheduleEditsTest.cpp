// The tariff page's edits of the schedule: what each add, edit and delete does, what it refuses
// with which box, and which row the page selects afterwards.
#include "tariff/ScheduleEdits.h"

#include <gtest/gtest.h>

#include "ZoneLists.h"

#include <functional>
#include <memory>
#include <string>

#include "support/RecordingUi.h"
#include "tariff/DayStrips.h"
#include "tariff/ScheduleTexts.h"

namespace lumenor {
namespace {

using test::Zones;

using test::RecordingUi;

// Renders each zone as "hour:min=tariff" without zero padding, so 00:00 tariff 1 followed by 07:00
// tariff 2 gives "0:0=1 7:0=2". An empty list gives an empty string. The count is taken as it
// stands, so it must not exceed the zone array.
std::string Describe(const TZoneList& zones) {
    std::string text;
    for (int i = 0; i < zones.Count; ++i) {
        const TZoneItem& z = zones.Zone[static_cast<std::size_t>(i)];
        text += (text.empty() ? "" : " ") + std::to_string(z.Hour) + ":" + std::to_string(z.Min) + "=" +
                std::to_string(z.Tarif);
    }
    return text;
}

// "day.month[zones]" per holiday, then the first month's day types.
std::string Describe(const TTariffList& t) {
    std::string text;
    for (int i = 0; i < t.CelebCount; ++i) {
        const TCelebItem& c = t.Celeb[static_cast<std::size_t>(i)];
        text += std::to_string(c.Day) + "." + std::to_string(c.Month) + "[" + Describe(c.Zones) + "] ";
    }
    // Only month 0 is rendered. A change to another month would pass unnoticed in the comparisons
    // built on this text.
    const TSeasonItem& m = t.Season[0];
    return text + "| " + Describe(m.Work) + " | " + Describe(m.Sat) + " | " + Describe(m.Sun);
}

// Only the holidays.
std::string Celebs(const TTariffList& t) {
    // The bar is written even when there are no holidays, so the search finds it. The space after
    // the last "]" stays in the result, which is why the expected strings end in one.
    const std::string text = Describe(t);
    return text.substr(0, text.find('|'));
}

// GoogleTest builds a new fixture for each test, so the schedule and the recorded boxes start
// afresh every time.
class ScheduleEdits : public ::testing::Test {
protected:
    void SetUp() override { InitTariffList(t); }
    // Appends a holiday directly, without the sorting, the duplicate check and the boxes of
    // AddCeleb. Callers therefore pass dates already in calendar order, and the rows can be
    // addressed by their position.
    void Celeb(int day, int month, TZoneList zones) {
        TCelebItem& c = t.Celeb[static_cast<std::size_t>(t.CelebCount++)];
        c.Day = static_cast<Byte>(day), c.Month = static_cast<Byte>(month), c.Zones = zones;
    }
    // Returns a reference into the schedule, so tests can assign to the list or hand it to an
    // edit.
    TZoneList& Work() { return t.Season[0].Work; }

    TTariffList t;
    RecordingUi ui;
};

TEST_F(ScheduleEdits, NewHolidaysTakeTheZonesOfTheFirstAndTheLastRowIsSelected) {
    EditResult r = AddCeleb(t, ui, 5, 5);
    EXPECT_TRUE(r.Changed);
    EXPECT_EQ(r.Select, 0);
    EXPECT_EQ(Describe(t.Celeb[0].Zones), "0:0=1") << "the only holiday gets 00:00 tariff 1";

    // Two zones with other tariffs make a copy of holiday 1 distinguishable from the default 00:00
    // tariff 1.
    t.Celeb[0].Zones = Zones({{0, 0, 2}, {8, 30, 3}});
    r = AddCeleb(t, ui, 1, 3);
    // 1 March sorts before 5 May; the row selected is still the last one, 5 May.
    EXPECT_EQ(r.Select, 1);
    // Both rows hold the same zones here, so this check cannot tell which row was the source; the
    // next add, after row 0 gets tariff 7, can.
    EXPECT_EQ(Celebs(t), "1.3[0:0=2 8:30=3] 5.5[0:0=2 8:30=3] ");

    // Copies come from holiday 1 as the list stands: 1 March now.
    t.Celeb[0].Zones = Zones({{0, 0, 7}});
    AddCeleb(t, ui, 29, 2);
    EXPECT_EQ(Celebs(t), "29.2[0:0=7] 1.3[0:0=7] 5.5[0:0=2 8:30=3] ");
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(ScheduleEdits, EditsThatSucceed) {
    // The first holiday has a zone at 00:00 and the second has none, because the first zone may be
    // deleted only in the latter kind of list.
    Celeb(1, 5, Zones({{0, 0, 1}, {7, 0, 2}, {23, 0, 3}}));
    Celeb(9, 5, Zones({{6, 0, 4}, {9, 0, 5}}));
    // The lambdas reach the schedule through the fixture and run only when called, so each works
    // on the state restored just before it. In the added-zone case 12:30 lands at index 2, yet the
    // expected selection is 3, the row of 23:00.
    const struct {
        const char* name;
        std::function<EditResult()> edit;
        const char* after;
        int select;
    } cases[] = {
        {"a holiday's new date sorts it and keeps its zones", [&] { return EditCeleb(t, ui, 1, 2, 1); },
         "2.1[6:0=4 9:0=5] 1.5[0:0=1 7:0=2 23:0=3] |", EditResult::KeepRow},
        {"the following holidays move up", [&] { return DeleteCeleb(t, ui, 0); }, "9.5[6:0=4 9:0=5] |",
         EditResult::KeepRow},
        {"00:00 may change its tariff", [&] { return EditZone(t.Celeb[0].Zones, ui, 0, {0, 0, 5}); },
         "1.5[0:0=5 7:0=2 23:0=3]", EditResult::KeepRow},
        {"a zone may keep its time with a new tariff",
         [&] { return EditZone(t.Celeb[0].Zones, ui, 1, {7, 0, 8}); }, "1.5[0:0=1 7:0=8 23:0=3]",
         EditResult::KeepRow},
        {"a zone's new time sorts it", [&] { return EditZone(t.Celeb[0].Zones, ui, 2, {3, 30, 6}); },
         "1.5[0:0=1 3:30=6 7:0=2]", EditResult::KeepRow},
        {"an added zone sorts and the last row is selected",
         [&] { return AddZone(t.Celeb[0].Zones, ui, {12, 30, 7}); }, "1.5[0:0=1 7:0=2 12:30=7 23:0=3]", 3},
        {"a zone goes and the following move up", [&] { return DeleteZone(t.Celeb[0].Zones, ui, 1); },
         "1.5[0:0=1 23:0=3]", EditResult::KeepRow},
        {"a list without 00:00 may lose its first zone",
         [&] { return DeleteZone(t.Celeb[1].Zones, ui, 0); }, "1.5[0:0=1 7:0=2 23:0=3] 9.5[9:0=5]",
         EditResult::KeepRow},
    };
    // Every case starts from this copy. Without it the row numbers and expected texts would depend
    // on the cases run earlier.
    const TTariffList start = t;
    for (const auto& c : cases) {
        t = start;
        const EditResult r = c.edit();
        EXPECT_TRUE(r.Changed) << c.name;
        EXPECT_EQ(r.Select, c.select) << c.name;
        // Only as much text as the case gives is compared. An expectation ending in "|" also
        // proves that no further holiday follows; a shorter one leaves the rest unchecked.
        EXPECT_EQ(Describe(t).substr(0, std::string(c.after).size()), c.after) << c.name;
    }
    // Nothing clears the events between cases, so this one check covers all the successful edits.
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(ScheduleEdits, RefusalsShowTheirBoxAndChangeNothing) {
    Celeb(1, 5, Zones({{0, 0, 1}, {7, 0, 2}, {23, 0, 3}}));
    Celeb(9, 5, Zones({{7, 15, 4}}));  // a quarter past, as a template file may hold it
    // This single zone is both the last one and at 00:00. Deleting it must show LastZoneMessage
    // rather than TimeKeptMessage, which fixes which of the two rules takes precedence.
    Work() = Zones({{0, 0, 1}});
    const struct {
        const char* name;
        std::function<EditResult()> edit;
        const char* box;
    } cases[] = {
        {"add an existing date", [&] { return AddCeleb(t, ui, 9, 5); }, DateExistsMessage},
        {"move a date onto another", [&] { return EditCeleb(t, ui, 0, 9, 5); }, DateExistsMessage},
        {"add an existing time", [&] { return AddZone(t.Celeb[0].Zones, ui, {7, 0, 5}); }, TimeExistsMessage},
        {"add the half hour a 07:15 zone holds", [&] { return AddZone(t.Celeb[1].Zones, ui, {7, 30, 5}); },
         TimeExistsMessage},
        {"move a zone onto another", [&] { return EditZone(t.Celeb[0].Zones, ui, 2, {7, 0, 3}); },
         TimeExistsMessage},
        {"move 00:00", [&] { return EditZone(t.Celeb[0].Zones, ui, 0, {6, 0, 1}); }, TimeFixedMessage},
        {"delete 00:00", [&] { return DeleteZone(t.Celeb[0].Zones, ui, 0); }, TimeKeptMessage},
        {"delete the only zone", [&] { return DeleteZone(Work(), ui, 0); }, LastZoneMessage},
        {"delete the only zone of a list without 00:00", [&] { return DeleteZone(t.Celeb[1].Zones, ui, 0); },
         LastZoneMessage},
    };
    // One snapshot serves all cases, since a refused edit must leave the schedule as it was. If a
    // case did change something, the later ones would fail along with it.
    const std::string before = Describe(t);
    for (const auto& c : cases) {
        // Clearing first lets the comparison below demand exactly one box, the one belonging to
        // this case.
        ui.Events.clear();
        EXPECT_FALSE(c.edit().Changed) << c.name;
        EXPECT_EQ(ui.Boxes(), std::vector<std::string>{"error: " + std::string(c.box)}) << c.name;
        EXPECT_EQ(Describe(t), before) << c.name;
    }

    // A separate schedule is needed because the fixture's already holds two holidays, and the
    // refusal applies to the only one left.
    TTariffList one;
    InitTariffList(one);
    AddCeleb(one, ui, 1, 1);
    // Drops whatever the preparing add recorded, so that only the refused delete is judged.
    ui.Events.clear();
    EXPECT_FALSE(DeleteCeleb(one, ui, 0).Changed);
    EXPECT_EQ(ui.Boxes(), std::vector<std::string>{"error: " + std::string(LastCelebMessage)});
    EXPECT_EQ(one.CelebCount, 1);
}

TEST_F(ScheduleEdits, LimitsOf49HolidaysAnd255ZonesAddNothingAndSayNothing) {
    // Gives 48 distinct dates in ascending order: i = 27 is 28 January, i = 28 is 1 February and i
    // = 47 is 20 February. A repeated date would be refused and stop the test.
    for (int i = 0; i < 48; ++i) {
        ASSERT_TRUE(AddCeleb(t, ui, 1 + i % 28, 1 + i / 28).Changed) << i;
        // The holiday past the meter's 20 slots is added, with a word that it cannot be written.
        const bool past = t.CelebCount > TTariffList::MeterCelebSlots;
        // The boxes are not cleared inside the loop, so expecting a single one from the 21st
        // holiday onwards also proves that the later adds do not repeat the message.
        EXPECT_EQ(ui.Boxes(), past ? std::vector<std::string>{"info: " + std::string(CelebPastMeterMessage)}
                                   : std::vector<std::string>{})
            << t.CelebCount;
    }
    // Removes the message about the meter's slots, so that the final check for no boxes speaks for
    // the steps at the limits alone.
    ui.Events.clear();
    // With 48 holidays one more is still allowed; the 49th closes the list.
    EXPECT_TRUE(CelebAddAllowed(t));
    EXPECT_TRUE(AddCeleb(t, ui, 31, 12).Changed);
    EXPECT_FALSE(CelebAddAllowed(t));
    EXPECT_TRUE(CelebAddEnabled(t)) << "the button stays enabled; a press does nothing";
    EXPECT_FALSE(AddCeleb(t, ui, 30, 12).Changed);
    EXPECT_EQ(t.CelebCount, MaxCelebsAdded);

    // 255 zones only come from a template file (a day has 48 half hours); the add does nothing.
    TZoneList& zones = Work();
    // Raising the count alone is enough to reach the limit; the entries behind it are not filled
    // in.
    zones.Count = MaxZonesAdded;
    EXPECT_FALSE(ZoneAddAllowed(zones));
    EXPECT_FALSE(AddZone(zones, ui, {12, 0, 2}).Changed);
    EXPECT_EQ(zones.Count, MaxZonesAdded);
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(ScheduleEdits, ZoneListsOfTheSelectedRowsAndTheButtonsTheyEnable) {
    Celeb(1, 5, Zones({{0, 0, 3}}));
    // The result is the address of the list inside the schedule, not a copy, so an edit made
    // through it changes the schedule itself.
    EXPECT_EQ(ZoneListAt(t, ZoneListKind::Celeb, 0), &t.Celeb[0].Zones);
    // Slot 1 exists in the array but lies beyond the holiday count, so it is no row. Months are
    // bounded by 12 in the same way.
    EXPECT_EQ(ZoneListAt(t, ZoneListKind::Celeb, 1), nullptr);
    EXPECT_EQ(ZoneListAt(t, ZoneListKind::Celeb, -1), nullptr);
    EXPECT_EQ(ZoneListAt(t, ZoneListKind::Work, 11), &t.Season[11].Work);
    EXPECT_EQ(ZoneListAt(t, ZoneListKind::Sat, 3), &t.Season[3].Sat);
    EXPECT_EQ(ZoneListAt(t, ZoneListKind::Sun, 0), &t.Season[0].Sun);
    EXPECT_EQ(ZoneListAt(t, ZoneListKind::Sun, 12), nullptr);
    // Deleting needs at least two holidays, matching the refusal to delete the last one. Adding a
    // second turns the button on.
    EXPECT_FALSE(CelebDelEnabled(t));
    AddCeleb(t, ui, 2, 5);
    EXPECT_TRUE(CelebDelEnabled(t));
    EXPECT_FALSE(ZoneDelEnabled(Work()));

    // A holiday read from the meter without a table has no zones; the first added may start late.
    t.Celeb[0].Zones = {};
    EXPECT_FALSE(ZoneDelEnabled(t.Celeb[0].Zones));
    // The list was empty, so the new zone is also the last row, index 0. No 00:00 zone is put in
    // front of it.
    EXPECT_EQ(AddZone(t.Celeb[0].Zones, ui, {9, 30, 4}).Select, 0);
    EXPECT_EQ(Describe(t.Celeb[0].Zones), "9:30=4");

    // The holidays and zones are still in the record, but without Valid no list is handed out and
    // adding is off.
    t.Valid = false;
    EXPECT_EQ(ZoneListAt(t, ZoneListKind::Work, 0), nullptr);
    EXPECT_FALSE(AddCeleb(t, ui, 3, 5).Changed);
    EXPECT_FALSE(CelebAddEnabled(t));
}

TEST(ScheduleTexts, CellsAndTheZoneTitle) {
    EXPECT_EQ(MonthCellText(1), "Январь");
    EXPECT_EQ(MonthCellText(12), "Декабрь");
    // A month outside 1 to 12 has no name and is shown as its number.
    EXPECT_EQ(MonthCellText(0), "0");
    EXPECT_EQ(MonthCellText(13), "13");
    EXPECT_EQ(HourCellText(7), "07");
    EXPECT_EQ(HourCellText(0), "00");
    EXPECT_EQ(HourCellText(23), "23");
    EXPECT_EQ(MinuteCellText(0), "00");
    EXPECT_EQ(MinuteCellText(30), "30");
    // A quarter past is displayed as the half hour it counts as, in line with 07:15 occupying
    // 07:30.
    EXPECT_EQ(MinuteCellText(15), "30");
    EXPECT_EQ(TariffCellText(8), "8");
    // Takes a month index from 0, whereas MonthCellText takes a month number from 1: 0 here and 1
    // there both give January. The leading space is part of the text.
    EXPECT_EQ(ZonePanelText(0), " Январь");
    EXPECT_EQ(ZonePanelText(11), " Декабрь");
}

TEST(DayStrips, TheMonthsDayTypesAndTheSelectedHoliday) {
    TTariffList t;
    InitTariffList(t);
    t.Season[2].Work = Zones({{0, 0, 2}, {7, 0, 1}, {23, 30, 3}});
    t.Season[2].Sun = Zones({{7, 0, 5}, {12, 0, 2}});
    TCelebItem& c = t.Celeb[static_cast<std::size_t>(t.CelebCount++)];
    c.Day = 8, c.Month = 3, c.Zones = Zones({{0, 0, 4}, {10, 0, 6}});

    const std::vector<DayStrip> strips = DayStrips(t, 2, 0);
    // The checks below index four strips, so a wrong size has to end the test here.
    ASSERT_EQ(strips.size(), 4u);
    const char* labels[] = {"Рабочие", "Суббота", "Воскресенье", "Праздник 08.03"};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(strips[i].Label, labels[i]);
    auto slot = [&](std::size_t strip, int hour, int minute) {
        // Two slots per hour: 06:30 is slot 13, 07:00 is slot 14 and 23:30 is slot 47, the last
        // one.
        return strips[strip].Slots[static_cast<std::size_t>(hour * 2 + minute / 30)];
    };
    EXPECT_EQ(slot(0, 6, 30), 2);
    EXPECT_EQ(slot(0, 7, 0), 1);
    EXPECT_EQ(slot(0, 23, 0), 1);
    EXPECT_EQ(slot(0, 23, 30), 3);
    // Saturday was not set above, so it still has tariff 1 all day from InitTariffList.
    EXPECT_EQ(slot(1, 12, 0), 1);
    EXPECT_EQ(slot(2, 0, 0), 5) << "before its first zone a day has the first zone's tariff";
    EXPECT_EQ(slot(2, 12, 0), 2);
    EXPECT_EQ(slot(3, 9, 30), 4);
    EXPECT_EQ(slot(3, 10, 0), 6);

    EXPECT_EQ(DayStrips(t, 2, -1).size(), 3u) << "no holiday selected";
    // Without a month its three day types drop out and only the holiday's strip remains.
    EXPECT_EQ(DayStrips(t, -1, 0).size(), 1u) << "no month selected";
    EXPECT_EQ(TariffLegendText(1), "Т1");
}

}  // namespace
}  // namespace lumenor
