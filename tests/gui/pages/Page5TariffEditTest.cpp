// The tariff page's editing through its handlers and dialogs: the rows it shows and selects, the
// boxes it refuses with, its limits, and the day strips below the month's lists.
#include <QLabel>

#include "Page5Support.h"
#include "ViewPagesSupport.h"
#include "pages/Page5Tariff.h"
#include "pages/ScheduleGlance.h"
#include "tariff/ScheduleEdits.h"

namespace lumenor::test {
namespace {

// Appends the items in the order given, with Count serving both as next index and as total.
// Nothing is sorted or checked here, so pass zones in time order and no more than the Zone array
// holds. An item reads hour, minute, tariff: {9, 0, 4} is painted "09 00 4".
TZoneList Zones(std::initializer_list<TZoneItem> items) {
    TZoneList zones;
    for (const TZoneItem& z : items) zones.Zone[static_cast<std::size_t>(zones.Count++)] = z;
    return zones;
}

// Runs the page without a meter. Both dialog hooks start out as failures, so a test must install
// its own answer before any action that opens a dialog, and a handler that should refuse
// beforehand is caught if it opens one.
class Page5Edit : public ::testing::Test {
protected:
    void SetUp() override {
        page = host.Add<TPage5Tariff>("Тарифное расписание");
        // ADD_FAILURE marks the test as failed but lets it go on; the false that follows stands
        // for a cancelled dialog, so the handler still has an answer to work with.
        page->ExecTariffDialog = [](TTariffEditDlg&) {
            ADD_FAILURE() << "no date dialog expected";
            return false;
        };
        page->ExecZoneDialog = [](TZoneEditDlg&) {
            ADD_FAILURE() << "no zone dialog expected";
            return false;
        };
        page->UpdatePage();
    }
    // This is the live record the page works on. Changing it directly bypasses the handlers, so a
    // test that does so calls UpdatePage afterwards to bring the lists into line.
    TTariffList& Schedule() { return host.session.Records->TariffList; }
    TBeListView* View(ZoneListKind kind) { return page->Zones(kind).View; }
    // The date hook stays installed afterwards, so a later date dialog in the same test gets this
    // same answer instead of failing.
    void AddHoliday(int day, int month) {
        page->ExecTariffDialog = ChooseDate(day, month);
        page->AddCelebBtnClick();
    }
    // A schedule with two holidays, a March of three zones on working days, and the page on it.
    void RealSchedule() {
        AddHoliday(1, 1);
        AddHoliday(8, 3);
        // Holidays are kept sorted by month and day, so index 0 is 1 January and index 1 is 8
        // March.
        Schedule().Celeb[1].Zones = Zones({{0, 0, 2}, {9, 0, 4}, {21, 0, 2}});
        // Seasons count from zero, so index 2 is March, the same number as its row in SeasonView.
        TSeasonItem& march = Schedule().Season[2];
        march.Work = Zones({{0, 0, 2}, {7, 0, 1}, {10, 0, 3}, {17, 0, 1}, {21, 0, 3}, {23, 0, 2}});
        march.Sat = Zones({{0, 0, 2}, {8, 0, 1}, {22, 0, 2}});
        march.Sun = Zones({{0, 0, 2}, {10, 30, 5}, {20, 0, 2}});
        page->UpdatePage();
        // Selects March and 8 March, the two entries filled above, because the zone lists and
        // their buttons work on the selected rows. Tests that call RealSchedule rely on this
        // selection.
        page->SeasonView->SetItemIndex(2);
        page->CelebView->SetItemIndex(1);
    }

    PageHost host;
    TPage5Tariff* page = nullptr;
};

// The acceptance check: the page selects the end of the list after an add, as it always
// has, even where the sort has put the new date elsewhere.
TEST_F(Page5Edit, AddingFirstMarchAfterFifthMaySortsItFirstAndSelectsTheLastRow) {
    AddHoliday(5, 5);
    AddHoliday(1, 3);
    // The leading 0 comes from the hidden Idx column, as PaintedRow skips no column.
    EXPECT_EQ(PaintedRows(page->CelebView), QStringList({"0 1 Март", "0 5 Май"}));
    // Row 1 is 5 May, not the 1 March just added, which has sorted to row 0.
    EXPECT_EQ(page->CelebView->ItemIndex(), 1);
    // A holiday added to an empty list starts with one zone, tariff 1 from 00:00.
    EXPECT_EQ(PaintedRows(View(ZoneListKind::Celeb)), QStringList({"00 00 1"}));
    EXPECT_TRUE(page->DelCelebBtn->isEnabled());
    EXPECT_TRUE(page->Zones(ZoneListKind::Celeb).Add->isEnabled());
    EXPECT_TRUE(host.ui.Boxes().empty());
}

TEST_F(Page5Edit, DialogValuesAreAppliedAndTheDialogsShowWhatIsEdited) {
    RealSchedule();
    // Counts the dialogs over all four edits below. The hooks that check values count for
    // themselves and the others are handed the pointer, so each opening is counted once.
    int opened = 0;
    // A holiday's new date: the dialog shows the old one, the list re-sorts, the zones go along.
    page->ExecTariffDialog = [&](TTariffEditDlg& dlg) {
        ++opened;
        EXPECT_FALSE(dlg.bNewItem);
        dlg.Load();
        EXPECT_EQ(dlg.DayCombo->currentText(), "8");
        EXPECT_EQ(dlg.MonthCombo->currentText(), "Март");
        EXPECT_EQ(dlg.windowTitle(), "Даты праздничных дней");
        // ChooseDate loads the dialog again before it chooses, so the checks above cannot disturb
        // the answer. It gets no counter, since this hook has already counted.
        return ChooseDate(31, 12)(dlg);
    };
    page->CelebViewDblClick();
    EXPECT_EQ(PaintedRows(page->CelebView), QStringList({"0 1 Январь", "0 31 Декабрь"}));
    page->CelebView->SetItemIndex(1);
    // These are the zones given to 8 March, so they moved with the holiday to its new date.
    EXPECT_EQ(PaintedRows(View(ZoneListKind::Celeb)), QStringList({"00 00 2", "09 00 4", "21 00 2"}));

    // A zone's new time and tariff: the dialog presses the zone's buttons, the list re-sorts.
    page->Zones(ZoneListKind::Work).View->SetItemIndex(2);
    // Row 2 of March's working days is 10:00 with tariff 3, which is what the dialog must show as
    // pressed.
    page->ExecZoneDialog = [&](TZoneEditDlg& dlg) {
        ++opened;
        dlg.Load();
        EXPECT_EQ(dlg.HourButtons->checkedId(), 10);
        EXPECT_EQ(dlg.MinButtons->checkedId(), 0);
        EXPECT_EQ(dlg.TarifButtons->checkedId(), 3);
        EXPECT_EQ(dlg.windowTitle(), "Начало тарифных зон");
        // The button ids are the values themselves, not positions: half past is id 30.
        return ChooseZone(6, 30, 8)(dlg);
    };
    page->WeekViewDblClick();
    EXPECT_EQ(PaintedRows(View(ZoneListKind::Work)),
              QStringList({"00 00 2", "06 30 8", "07 00 1", "17 00 1", "21 00 3", "23 00 2"}));
    // The selection keeps its row number, not its zone: the edited zone is now at row 1, and row 2
    // holds 07:00.
    EXPECT_EQ(View(ZoneListKind::Work)->ItemIndex(), 2) << "the refresh keeps the row selected";

    // An added zone sorts into place and the last row is selected.
    page->ExecZoneDialog = ChooseZone(12, 30, 7, &opened);
    page->AddSunBtnClick();
    EXPECT_EQ(PaintedRows(View(ZoneListKind::Sun)), QStringList({"00 00 2", "10 30 5", "12 30 7", "20 00 2"}));
    // The new 12:30 zone is at row 2, while row 3, the last one, is 20:00.
    EXPECT_EQ(View(ZoneListKind::Sun)->ItemIndex(), 3);

    // Cancelling changes nothing.
    page->ExecZoneDialog = [&](TZoneEditDlg&) { return ++opened, false; };
    // The comma expression counts the opening and then returns false, which is how a hook reports
    // a cancelled dialog.
    page->AddSatBtnClick();
    EXPECT_EQ(View(ZoneListKind::Sat)->RowCount(), 3);
    EXPECT_EQ(opened, 4);
    EXPECT_TRUE(host.ui.Boxes().empty());
}

TEST_F(Page5Edit, EachRefusalShowsItsBoxAndLeavesTheListsAsTheyWere) {
    RealSchedule();
    auto selectZone = [&](ZoneListKind kind, int row) { View(kind)->SetItemIndex(row); };
    // Each case pairs an action with the one box it must raise. The actions assume the loop's
    // selection, March and 8 March, and change it themselves where they need another row.
    const struct {
        const char* name;
        std::function<void()> action;
        const char* box;
    } cases[] = {
        {"add a date that exists", [&] { AddHoliday(1, 1); }, DateExistsMessage},
        {"move a date onto another",
         [&] {
             page->ExecTariffDialog = ChooseDate(1, 1);
             page->CelebViewDblClick();
         },
         DateExistsMessage},
        {"add a time that exists",
         [&] {
             // The selected 8 March already has a zone at 09:00. The different tariff makes no
             // difference, as the time alone decides.
             page->ExecZoneDialog = ChooseZone(9, 0, 1);
             page->AddCelebZonesBtnClick();
         },
         TimeExistsMessage},
        {"move a zone onto another",
         [&] {
             // Row 2 is Saturday's 22:00 zone, and 08:00 is taken by row 1.
             selectZone(ZoneListKind::Sat, 2);
             page->ExecZoneDialog = ChooseZone(8, 0, 1);
             page->SatViewDblClick();
         },
         TimeExistsMessage},
        {"move 00:00",
         [&] {
             selectZone(ZoneListKind::Work, 0);
             page->ExecZoneDialog = ChooseZone(6, 0, 2);
             page->WeekViewDblClick();
         },
         TimeFixedMessage},
        {"delete 00:00",
         [&] {
             selectZone(ZoneListKind::Sun, 0);
             page->DelSunBtnClick();
         },
         TimeKeptMessage},
        {"delete the only zone",
         [&] {
             // January still has the single zone it started with, unlike March.
             page->SeasonView->SetItemIndex(0);
             page->DelWorkBtnClick();
         },
         LastZoneMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have moved a selection, so the lists and both selections are set up
        // afresh before the events are cleared. The box check then sees only what this action
        // caused.
        page->UpdatePage();
        page->SeasonView->SetItemIndex(2);
        page->CelebView->SetItemIndex(1);
        host.ui.Events.clear();
        // Held by value, so that the action cannot change what the lists are compared with.
        const TTariffList before = Schedule();
        c.action();
        EXPECT_EQ(host.ui.Boxes(), std::vector<std::string>{"error: " + std::string(c.box)});
        EXPECT_EQ(Schedule().CelebCount, before.CelebCount);
        for (ZoneListKind kind : {ZoneListKind::Celeb, ZoneListKind::Work, ZoneListKind::Sat, ZoneListKind::Sun}) {
            // Index 1 is 8 March for the holiday list and 2 is March for the others. ZoneListAt
            // returns a pointer, hence the assertion before the counts are read.
            const TZoneList* now = ZoneListAt(Schedule(), kind, kind == ZoneListKind::Celeb ? 1 : 2);
            const TZoneList* was = ZoneListAt(before, kind, kind == ZoneListKind::Celeb ? 1 : 2);
            ASSERT_TRUE(now && was);
            EXPECT_EQ(now->Count, was->Count);
        }
    }
    // The last case left January selected.
    EXPECT_FALSE(page->Zones(ZoneListKind::Work).Del->isEnabled()) << "January's one zone";

    // The last holiday cannot go: its button is disabled, and the handler refuses anyway.
    page->CelebView->SetItemIndex(0);
    host.ui.Events.clear();
    // Of the two holidays this removes the first without a box. Only the second call, with one
    // left, is refused, so exactly one message is expected from both.
    page->DelCelebBtnClick();
    EXPECT_EQ(page->CelebView->RowCount(), 1);
    EXPECT_FALSE(page->DelCelebBtn->isEnabled());
    page->DelCelebBtnClick();
    EXPECT_EQ(host.ui.Boxes(), std::vector<std::string>{"error: " + std::string(LastCelebMessage)});
}

TEST_F(Page5Edit, WithFortyNineHolidaysOrTwoHundredFiftyFiveZonesAddOpensNoDialog) {
    int opened = 0;
    for (int i = 0; i < MaxCelebsAdded; ++i) {
        // Gives a different date each time: i = 0 is 1 January, 27 is 28 January, 28 is 1 February
        // and 48 is 21 February. Staying within 28 days keeps each date valid, and the rising
        // order makes the newest the last row.
        page->ExecTariffDialog = ChooseDate(1 + i % 28, 1 + i / 28, &opened);
        page->AddCelebBtnClick();
    }
    EXPECT_EQ(page->CelebView->RowCount(), 49);
    EXPECT_EQ(page->CelebView->ItemIndex(), 48);
    // The one word on the way: the 21st holiday is more than the meter keeps.
    EXPECT_EQ(host.ui.Boxes(), std::vector<std::string>{"info: " + std::string(CelebPastMeterMessage)});
    host.ui.Events.clear();
    page->AddCelebBtnClick();
    // Still 49, so the fiftieth click stopped before the dialog. The button stays enabled, which
    // means the handler keeps the limit.
    EXPECT_EQ(opened, 49);
    EXPECT_TRUE(page->AddCelebBtn->isEnabled());

    Schedule().Season[0].Work.Count = MaxZonesAdded;  // only a hand-edited template gets there
    page->UpdatePage();
    // Shares the counter with the date dialogs, so an unchanged 49 below shows that the zone
    // dialog did not open either.
    page->ExecZoneDialog = ChooseZone(12, 0, 2, &opened);
    page->AddWorkBtnClick();
    EXPECT_EQ(opened, 49);
    EXPECT_TRUE(host.ui.Boxes().empty());
}

TEST_F(Page5Edit, AHolidayWithoutZonesTakesAFirstZoneAtAnyTime) {
    AddHoliday(9, 5);
    Schedule().Celeb[0].Zones = {};  // as read from a meter slot without a table
    page->UpdatePage();
    EXPECT_EQ(View(ZoneListKind::Celeb)->RowCount(), 0);
    EXPECT_FALSE(page->Zones(ZoneListKind::Celeb).Del->isEnabled());
    EXPECT_TRUE(page->Zones(ZoneListKind::Celeb).Add->isEnabled());
    page->ExecZoneDialog = ChooseZone(14, 30, 6);
    page->AddCelebZonesBtnClick();
    // The first zone keeps its own time; no 00:00 zone is put in front of it.
    EXPECT_EQ(PaintedRows(View(ZoneListKind::Celeb)), QStringList({"14 30 6"}));
}

TEST_F(Page5Edit, TheStripsFollowTheSelectedMonthAndHolidayAndTheEdits) {
    RealSchedule();
    const auto& strips = page->Glance->Strips();
    // Strip 0 is working days, 2 is Sunday and 3 the selected holiday. The assertion guards the
    // fixed indexes used below.
    ASSERT_EQ(strips.size(), 4u);
    EXPECT_EQ(strips[0].Label, "Рабочие");
    EXPECT_EQ(strips[3].Label, "Праздник 08.03");
    // A strip has one slot per half hour: 10:30 is 10 * 2 + 30 / 30 = 21. The strips are fetched
    // anew at each call, so the result reflects the latest edit or selection.
    auto slot = [&](std::size_t strip, int hour, int minute) {
        return static_cast<int>(page->Glance->Strips()[strip].Slots[static_cast<std::size_t>(hour * 2 + minute / 30)]);
    };
    // Slot 13, the last one before the 07:00 zone, still belongs to the zone from 00:00.
    EXPECT_EQ(slot(0, 6, 30), 2);
    EXPECT_EQ(slot(0, 7, 0), 1);
    EXPECT_EQ(slot(0, 10, 0), 3);
    EXPECT_EQ(slot(0, 23, 30), 2);
    EXPECT_EQ(slot(2, 10, 30), 5);
    EXPECT_EQ(slot(3, 9, 0), 4);

    page->ExecZoneDialog = ChooseZone(12, 0, 8);
    page->AddWorkBtnClick();
    // The new zone cuts the 10:00 one short: slot 23 keeps tariff 3 and slot 24 takes 8.
    EXPECT_EQ(slot(0, 11, 30), 3);
    EXPECT_EQ(slot(0, 12, 0), 8);

    page->CelebView->SetItemIndex(0);
    EXPECT_EQ(page->Glance->Strips()[3].Label, "Праздник 01.01");
    page->SeasonView->SetItemIndex(0);
    EXPECT_EQ(page->ZonePanel->text(), " Январь");
    // January has tariff 1 all day, so the 8 added at noon went into March alone.
    EXPECT_EQ(slot(0, 12, 0), 1);
}

// A picture of the page on a schedule with holidays and several zones a day, to look at.
TEST_F(Page5Edit, ShotWithARealSchedule) {
    RealSchedule();
    ASSERT_TRUE(host.Show());
    ExpectFitsWithoutClipping(page);
    // The layout must leave the strips at least the width they ask for.
    EXPECT_GE(page->Glance->width(), page->Glance->minimumSizeHint().width());
    EXPECT_TRUE(host.SaveShot("page5-schedule.png"));
}

}  // namespace
}  // namespace lumenor::test
