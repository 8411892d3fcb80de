// Pages 6 and 7 reading from the simulated meter: the lists, their painted texts, the kept
// selections and the load chart; pictures of both pages with data go to the build folder.
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>

#include "SimPageSupport.h"
#include "meter/Encodings.h"
#include "controls/BeDateTime.h"
#include "controls/BeListView.h"
#include "pages/LoadChart.h"
#include "pages/Page6Archive.h"
#include "pages/Page7Events.h"
#include "gui/TestOutput.h"

namespace lumenor::test {
namespace {

// Asks the list's paint handler for one cell's text, with column and row as its input. Nothing is
// drawn, so the row need not be scrolled into view; without a handler the text stays at its
// default.
QString Painted(TBeListView* list, int column, int row) {
    TItemPaintArgs a;
    a.Column = column;
    a.Row = row;
    if (list->OnItemPaint) list->OnItemPaint(a);
    return a.Text;
}

// QImage::save picks the format from the file's extension and returns false when it cannot write.
bool SaveShot(QWidget* w, const char* file) {
    return w->grab().toImage().save(TestOutputFile(file));
}

class Page6ArchiveSim : public SimPageTest<TPage6Archive> {
protected:
    // Midnight two days back: date-times count in days, and DateOf drops the time. The whole day
    // is past, so its 48 half-hours have ended.
    TDateTime day = DateOf(Now()) - 2;
};

TEST_F(Page6ArchiveSim, ReadFillsTheListAndTheChartAndKeepsTheSelectedRow) {
    Build();
    ASSERT_TRUE(ShowActive(*window));
    Find<TBeDateTime>("Date6")->SetDateTime(day);
    Click("ReadBtn6");
    auto* list = Find<TBeListView>("ListView6");
    // Fifteen rows precede the day's 48 half-hours, so half-hour i sits in row 15 + i. A failed
    // read would show here, with its message boxes printed.
    ASSERT_EQ(list->RowCount(), 15 + 48) << ::testing::PrintToString(ui.Boxes());
    EXPECT_EQ(Painted(list, 1, 0), "М");
    // The expected text is formatted from the session's own records, so no meter reading is
    // written into the test.
    EXPECT_EQ(Painted(list, 6, 0), QString::fromStdString(ArchiveCellText(UpdatePage6Rows(session->Records->ArchData)[0],
                                                                          ArchiveColumn::T1)));
    EXPECT_EQ(Painted(list, 1, 15), "С");
    EXPECT_EQ(Painted(list, 4, 15), QString::fromStdString(FormatDateTime("dd.mm.yyyy", day)));
    // Row 62 is half-hour 47, which starts 47 * 30 minutes after midnight, at 23:30.
    EXPECT_EQ(Painted(list, 5, 62), "23:30:00");
    EXPECT_EQ(Painted(list, 13, 62), "--");
    EXPECT_EQ(list->ItemIndex(), 0);

    auto* chart = Find<TLoadChart>("LoadChart6");
    ASSERT_EQ(chart->Bars().size(), 48u);
    const QPoint middle = chart->BarRect(20).center();
    // The event goes to the chart directly, so the result does not depend on moving the real
    // pointer. Bar 20 starts 600 minutes into the day, hence 10:00.
    QMouseEvent move(QEvent::MouseMove, middle, chart->mapToGlobal(middle), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(chart, &move);
    EXPECT_EQ(chart->Hovered(), 20);
    const QString hovered = Find<QLabel>("ChartValue6")->text();
    EXPECT_TRUE(hovered.startsWith(QString::fromStdString(FormatDateTime("dd.mm.yyyy", day)) + " 10:00–10:30: "))
        << hovered.toStdString();
    EXPECT_EQ(chart->toolTip(), hovered);
    EXPECT_TRUE(SaveShot(window.get(), "page6-archive-data.png"));

    // A slice chosen in the list is the bar the chart marks.
    list->SetItemIndex(15 + 30);
    // Row 45 minus the 15 leading rows gives bar 30.
    EXPECT_EQ(chart->Selected(), 30);
    // With the pointer gone the label tells of the selected bar: 30 half-hours are 15:00.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(chart, &leave);
    EXPECT_TRUE(Find<QLabel>("ChartValue6")->text().contains(QStringLiteral(" 15:00–15:30: ")));
    // Row 3 is among the leading 15 and has no bar.
    list->SetItemIndex(3);
    EXPECT_EQ(chart->Selected(), -1);

    list->SetItemIndex(40);
    Click("ReadBtn6");
    EXPECT_EQ(list->ItemIndex(), 40);
    EXPECT_EQ(chart->Selected(), 40 - 15);
}

TEST_F(Page6ArchiveSim, MissingHalfHoursAreAbsentFromTheChart) {
    sim::SimState state = sim::DefaultState();
    state.SlicesSince = ConvertDateTime(day + 0.5);  // the meter's data begin at noon
    Build(state);
    Find<TBeDateTime>("Date6")->SetDateTime(day);
    Click("ReadBtn6");
    auto* chart = Find<TLoadChart>("LoadChart6");
    ASSERT_EQ(chart->Bars().size(), 48u);
    // Half-hour 23 runs from 11:30 to 12:00 and 24 starts at noon, so the border falls between
    // them. A bar without data keeps its place, which holds the count at 48.
    EXPECT_FALSE(chart->Bars()[23].HasValue);
    EXPECT_TRUE(chart->Bars()[24].HasValue);
    EXPECT_EQ(Painted(Find<TBeListView>("ListView6"), 14, 15 + 23), "--");
}

TEST_F(Page6ArchiveSim, EmptyDateIsRefusedBeforeThePort) {
    Build();
    auto* date = Find<TBeDateTime>("Date6");
    date->SetDateTime(0);
    Click("ReadBtn6");
    EXPECT_EQ(ui.Boxes(), (std::vector<std::string>{"error: Введите дату для суточных срезов"}));
    EXPECT_FALSE(PortOpened());
}

class Page7EventsSim : public SimPageTest<TPage7Events> {};

TEST_F(Page7EventsSim, ReadListsTheChosenTypeNewestFirstAndKeepsTheChoices) {
    Build();
    ASSERT_TRUE(ShowActive(*window));
    Find<QComboBox>("RegCombo8")->setCurrentIndex(9);  // "10. Отключение нагрузки"
    Find<QComboBox>("RegCombo8_1")->setCurrentIndex(0);  // "Год"
    Click("ReadBtn8");
    auto* list = Find<TBeListView>("ListView8");
    ASSERT_EQ(list->RowCount(), 3) << ::testing::PrintToString(ui.Boxes());
    const std::vector<EventRow> rows = UpdatePage8Rows(session->Records->RegistryData);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(Painted(list, 2, r), QString::fromStdString(rows[r].DateText));
    EXPECT_EQ(list->GetCellValue(3, 0).Text(), "Причина отключения:  превышен лимит мощ. нагрузки");
    EXPECT_EQ(list->GetCellValue(4, 0).Text(), " 01 00 00 00");
    EXPECT_GT(rows[0].Packed, rows[1].Packed);
    EXPECT_EQ(Find<QComboBox>("RegCombo8")->currentIndex(), 9);
    // A read must not add the 14 types again or lose the choice.
    EXPECT_EQ(Find<QComboBox>("RegCombo8")->count(), 14);
    EXPECT_TRUE(SaveShot(window.get(), "page7-events-data.png"));

    list->SetItemIndex(2);
    Click("ReadBtn8");
    EXPECT_EQ(list->ItemIndex(), 2);
}

TEST_F(Page7EventsSim, WeekWithoutEventsGivesAnEmptyList) {
    Build();
    Find<QComboBox>("RegCombo8")->setCurrentIndex(0);
    Click("ReadBtn8");
    // Valid tells a read that found nothing from a read that failed; the row count alone could
    // not.
    EXPECT_TRUE(session->Records->RegistryData.Valid);
    EXPECT_EQ(Find<TBeListView>("ListView8")->RowCount(), 0);
    EXPECT_EQ(ui.Boxes(), std::vector<std::string>{});
}

}  // namespace
}  // namespace lumenor::test
