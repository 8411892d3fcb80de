// Renders the controls together offscreen and keeps the picture in the build folder, so that
// their look can be checked by eye.
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "WidgetSupport.h"
#include "controls/BeDateTime.h"
#include "controls/BeListView.h"
#include "gui/TestOutput.h"

namespace lumenor {
namespace {

// Besides writing the picture, the test checks one pixel and the time text, so it can fail without
// anyone looking at the image.
TEST(Screenshot, ListViewDateAndTimeFieldsRender) {
    QWidget window;
    window.resize(560, 330);
    // The layout and the controls have the window as parent, and it deletes them when it goes out
    // of scope.
    auto* layout = new QVBoxLayout(&window);
    auto* list = new TBeListView(&window);
    list->setObjectName("ListView6");
    list->AddHeaderItem("Type", "", 20, true, dtInteger);
    list->AddHeaderItem("Status1", "", 20, false, dtInteger);
    list->AddHeaderItem("Date", "Дата", 64, true, dtInteger);
    list->AddHeaderItem("Time", "Время", 60, true, dtDateTime);
    list->AddHeaderItem("T1", "Т1", 45, true, dtDouble);
    list->AddHeaderItem("Note", "Примечание", 140, true, dtString);
    list->BeginUpdate();
    for (int i = 0; i < 12; ++i) {
        list->SetBufferCell(1, TVariant::Integer(i % 3));
        // The buffer index is 3 because the hidden second column keeps its number; its own cell is
        // not set.
        list->SetBufferCell(3, TVariant::Integer(i + 1));
        // Date-times count in days, so each row is half an hour later: row 1 shows 00:30.
        list->SetBufferCell(4, TVariant::DateTime(i / 48.0));
        list->SetBufferCell(5, TVariant::Double(1234.5 + i * 0.25));
        list->SetBufferCell(6, TVariant::String(i % 2 ? "Сумма по тарифу" : "Срез получасовой"));
        list->AddLine();
    }
    list->EndUpdate();
    list->SetGridLines(true);
    list->Update();
    layout->addWidget(list, 1);

    auto* dateLabel = new QLabel("Дата:", &window);
    auto* date = new TBeDateTime(&window);
    date->setObjectName("BeDate2");
    date->SetDate(1, 1, 2014);
    auto* time = new TBeDateTime(&window);
    time->setObjectName("BeTime2");
    time->SetMask("hh:nn:ss");
    time->SetTime(12, 34, 56);
    for (QWidget* w : {static_cast<QWidget*>(dateLabel), static_cast<QWidget*>(date), static_cast<QWidget*>(time)})
        layout->addWidget(w, 0, Qt::AlignLeft);

    ASSERT_TRUE(ShowActive(window));
    // Taking the focus away from the list is what makes its current row appear in the grayed
    // colour checked below.
    time->setFocus();
    QTest::keyClick(time, Qt::Key_Right);  // the minutes box
    list->SetItemIndex(2);
    // Lets pending painting finish before the window is grabbed.
    Flush();

    const QImage shot = window.grab().toImage();
    const QString path = TestOutputFile("controls-screenshot.png");
    ASSERT_TRUE(shot.save(path));
    // Without the focus the current row is drawn in the selected-grayed colour.
    const QPoint inRow = list->mapTo(&window, QPoint(list->ClientArea().left() + 12,
                                                     list->ClientArea().top() + list->ActualHeaderHeight() +
                                                         2 * list->RowHeight() + 1));
    // The point is 12 pixels into the first column and one pixel under the upper edge of row 2,
    // the row made current above. This holds only while the list is not scrolled.
    EXPECT_EQ(shot.pixelColor(inRow), list->Colors().ItemSelectedGrayedBk);
    // Moving between the boxes with the arrow key must leave the time as it was set.
    EXPECT_EQ(time->Text(), "12:34:56");
}

}  // namespace
}  // namespace lumenor
