/*
 * Paints a TBeListView into an image and checks what was drawn in two ways. PaintLog hooks
 * OnItemPaint and records the cells the view asks for with their texts, while other tests compare
 * single pixels with the view's colour table. Rows are filled through a buffer: SetBufferCell sets
 * a cell by its column number, counted from 1, and AddLine appends the row, whose number counts
 * from 0. Since grab paints at once, a test may read the log or the image right after Render.
 */
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>
#include <map>

#include "WidgetSupport.h"
#include "controls/BeListView.h"

namespace lumenor {
namespace {

// Records what each painted cell showed.
struct PaintLog {
    int cells = 0;
    // The start values lie outside any row, so the first painted cell sets both; with nothing
    // painted, the smallest row stays above the largest.
    int minRow = INT32_MAX, maxRow = -1;
    std::map<std::pair<int, int>, QString> texts;  // (column, row) -> text

    // The handler keeps a pointer to this log, so the log must stay at its address for as long as
    // the view paints.
    void Attach(TBeListView& view) {
        view.OnItemPaint = [this](TItemPaintArgs& a) {
            ++cells;
            minRow = std::min(minRow, a.Row);
            maxRow = std::max(maxRow, a.Row);
            texts[{a.Column, a.Row}] = a.Text;
        };
    }
    // Assigning in place clears the counts but keeps the address, so an attached handler goes on
    // working.
    void Reset() { *this = PaintLog{}; }
};

QImage Render(TBeListView& view) { return view.grab().toImage(); }

// The column type decides the wording. A date column shows only the time for 0.5, only the date
// for the whole number 41640, and both for 41640.75, where .75 of a day is 18:00. A column of type
// dtNone shows nothing even when it holds a value.
TEST(ListViewPaint, DefaultTextsPerDataType) {
    TBeListView view;
    view.resize(900, 200);
    const struct {
        int type;
        TVariant value;
        const char* text;
    } cells[] = {
        {dtByte, TVariant::Integer(200), "200"},
        {dtShortInt, TVariant::Integer(-5), "-5"},
        {dtWord, TVariant::Integer(65535), "65535"},
        {dtSmallInt, TVariant::Integer(-300), "-300"},
        {dtDWord, TVariant::Comp(4000000000LL), "4000000000"},
        {dtInteger, TVariant::Integer(-2000000000), "-2000000000"},
        {dtSingle, TVariant::Double(0.1), "0.1"},
        {dtReal, TVariant::Double(2.5), "2.5"},
        {dtDouble, TVariant::Double(12.34), "12.34"},
        {dtExtended, TVariant::Double(0.25), "0.25"},
        {dtComp, TVariant::Integer(123), "123"},
        {dtCurrency, TVariant::Double(1.5), "1.5"},
        {dtDateTime, TVariant::Double(0.5), "12:00:00"},
        {dtDateTime, TVariant::Double(41640), "01.01.2014"},
        {dtDateTime, TVariant::Double(41640.75), "01.01.2014 18:00:00"},
        {dtString, TVariant::String("Сумма"), "Сумма"},
        {dtBoolean, TVariant::Integer(1), "1"},
        {dtBoolean, TVariant::Integer(0), "0"},
        {dtNone, TVariant::Integer(7), ""},
    };
    // One column per case, one row.
    int column = 0;
    // The columns are kept narrow so that they fit side by side in the 900 pixels; a column out of
    // view might not be painted and would be missing from the log.
    for (const auto& c : cells) view.AddHeaderItem(QString::number(++column), "", 16, true, c.type);
    column = 0;
    for (const auto& c : cells) view.SetBufferCell(++column, c.value);
    view.AddLine();
    PaintLog log;
    log.Attach(view);
    Render(view);
    column = 0;
    for (const auto& c : cells) {
        ++column;
        EXPECT_EQ(log.texts[std::make_pair(column, 0)].toStdString(), c.text) << "column " << column;
    }
}

// 100 000 rows: each repaint reads only the rows in view and four on either side.
TEST(ListViewPaint, ARepaintReadsOnlyTheRowsInView) {
    TBeListView view;
    view.resize(400, 300);
    view.AddHeaderItem("Date", "Дата", 64, true, dtDateTime);
    view.AddHeaderItem("Hidden", "", 20, false, dtInteger);
    view.AddHeaderItem("Sum", "Сумма", 50, true, dtDouble);
    view.BeginUpdate();
    for (int i = 0; i < 100000; ++i) {
        // The hidden column 2 keeps its number, so the sum goes into column 3. Dividing by 48
        // makes the rows half an hour apart.
        view.SetBufferCell(1, TVariant::DateTime(41640 + i / 48.0));
        view.SetBufferCell(3, TVariant::Double(i * 0.01));
        view.AddLine();
    }
    view.EndUpdate();
    view.Update();
    ASSERT_TRUE(ShowActive(view));

    PaintLog log;
    log.Attach(view);
    // Rounds up so that a partly visible last row counts: 270 pixels of rows 16 high give (270 +
    // 15) / 16 = 17.
    const int visibleRows = (view.ClientArea().height() - view.ActualHeaderHeight() + view.RowHeight() - 1) / view.RowHeight();
    const int visibleColumns = 2;
    // With 17 rows in view and two visible columns, at most (17 + 8) * 2 = 50 cells may be
    // painted. The last row allowed is first + 17 - 1 + 4, which is the + 3 in the bound below.
    auto checkRepaint = [&](const char* where, int firstInView) {
        log.Reset();
        Render(view);
        EXPECT_GT(log.cells, 0) << where;
        EXPECT_LE(log.cells, (visibleRows + 8) * visibleColumns) << where;
        EXPECT_GE(log.minRow, firstInView - 4) << where;
        EXPECT_LE(log.maxRow, firstInView + visibleRows + 3) << where;
        EXPECT_TRUE(log.texts.count({3, firstInView})) << where;
    };
    checkRepaint("top", 0);
    view.SetItemIndex(50000);
    // The scroll position is in pixels; dividing by the row height gives the first row in view,
    // even one partly scrolled out.
    checkRepaint("middle", view.VertScrollBar().Position() / view.RowHeight());
    EXPECT_TRUE(log.texts.count({1, 50000}));
    QTest::keyClick(&view, Qt::Key_PageDown);
    checkRepaint("page down", view.VertScrollBar().Position() / view.RowHeight());
    view.SetItemIndex(99999);
    checkRepaint("end", view.VertScrollBar().Position() / view.RowHeight());
    // The four extra rows must not run past the end of the data.
    EXPECT_EQ(log.maxRow, 99999);
}

TEST(ListViewPaint, NothingIsRepaintedBetweenBeginUpdateAndUpdate) {
    TBeListView view;
    view.resize(300, 200);
    view.AddHeaderItem("Year", "Год", 40, true, dtInteger);
    ASSERT_TRUE(ShowActive(view));
    PaintLog log;
    log.Attach(view);
    // Paints still pending from showing the window are let through first, so that they are not
    // counted against the update.
    Flush();
    log.Reset();
    const int emptyMax = view.VertScrollBar().Max();
    view.BeginUpdate();
    for (int i = 0; i < 1000; ++i) view.AddLine();
    view.EndUpdate();
    Flush();
    // EndUpdate alone neither paints nor moves the scroll range; both wait for Update.
    EXPECT_EQ(log.cells, 0);
    EXPECT_EQ(view.VertScrollBar().Max(), emptyMax);
    view.Update();
    Flush();
    EXPECT_GT(log.cells, 0);
    // The range covers one row more than the 1000 added, plus the header, rounded down to whole
    // rows. With rows of 16 and a header of 20, 16036 becomes 1002 * 16 = 16032.
    EXPECT_EQ(view.VertScrollBar().Max(), (1001 * view.RowHeight() + view.ActualHeaderHeight()) / view.RowHeight() * view.RowHeight());
}

// A text too long for its column ends with an ellipsis inside the cell and keeps clear of the
// cell's last pixels, so it never runs into the next column.
TEST(ListViewPaint, ALongCellTextStaysInsideItsCell) {
    TBeListView view;
    view.resize(300, 200);
    view.AddHeaderItem("Event", "Событие", 40, true, dtString);
    view.AddHeaderItem("Empty", "", 40, true, dtString);
    view.SetBufferCell(2, TVariant::String(""));
    view.SetBufferCell(1, TVariant::String("IIIIIIIIIIIIIIIIIIIIIIIIIIIIII"));
    view.AddLine();
    const QImage image = Render(view);
    const int top = view.ClientArea().top() + view.ActualHeaderHeight();
    const int left = view.ClientArea().left();
    // Ink is any pixel that differs from the normal row background; the right bound x1 is not
    // included.
    auto inkIn = [&](int x0, int x1, int row) {
        int ink = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = top + row * view.RowHeight(); y < top + (row + 1) * view.RowHeight(); ++y)
                if (image.pixelColor(x, y) != view.Colors().ItemNormalBk) ++ink;
        return ink;
    };
    EXPECT_GT(inkIn(left, left + 42, 0), 0);
    // The first cell ends at left + 43, so the range takes its last two pixels and the 44 after
    // them.
    EXPECT_EQ(inkIn(left + 42, left + 88, 0), 0);  // the right margin and the next column
    // The text ends with the ellipsis' last dot: the rightmost ink is a few pixels tall, where a
    // letter cut at the edge would stand the full letter height.
    int lastX = left + 43;  // the cell's last pixel
    while (lastX > left && inkIn(lastX, lastX + 1, 0) == 0) --lastX;
    // Guards the height check below: the text must reach well into the cell, and the leftward
    // search must not have run through an empty one.
    ASSERT_GT(lastX, left + 20);
    int highest = INT32_MAX, lowest = -1;
    for (int y = top; y < top + view.RowHeight(); ++y)
        if (image.pixelColor(lastX, y) != view.Colors().ItemNormalBk) {
            highest = std::min(highest, y);
            lowest = std::max(lowest, y);
        }
    // For a row 16 pixels high the last ink column may span 4 pixels, enough for a dot but not for
    // a capital I.
    EXPECT_LE(lowest - highest + 1, view.RowHeight() / 4);
}

// Gives five rows in three states: row 1 is current and selected, row 3 is selected only, and the
// others are neither. The second window is shown first, so that a test can later activate it to
// take the focus from the view.
class RowColours : public ::testing::Test {
protected:
    void SetUp() override {
        view.resize(300, 200);
        view.AddHeaderItem("Year", "Год", 40, true, dtInteger);
        for (int i = 0; i < 5; ++i) view.AddLine();
        view.SetMultiSelect(true);
        ASSERT_TRUE(ShowActive(other));
        ASSERT_TRUE(ShowActive(view));
        view.setFocus();
        view.SetItemIndex(1);  // current and selected
        view.Select(3, 3);     // selected only
    }

    // A pixel of the row's cell where no text is drawn.
    QColor CellColour(int row) {
        const QImage image = Render(view);
        const QPoint at(view.ClientArea().left() + 40,
                        view.ClientArea().top() + view.ActualHeaderHeight() + row * view.RowHeight() + 1);
        return image.pixelColor(at);
    }

    TBeListView view;
    QWidget other;
};

// Without the focus the two selected rows part: the current one takes the selected-grayed colour
// and the other the plain grayed one, while an unselected row does not change.
TEST_F(RowColours, DependOnRowStateAndFocus) {
    const TBeListViewColors& c = view.Colors();
    ASSERT_TRUE(view.hasFocus());
    EXPECT_EQ(CellColour(0), c.ItemNormalBk);
    EXPECT_EQ(CellColour(1), c.ItemSelectedBk);
    EXPECT_EQ(CellColour(3), c.ItemSelectedBk);
    other.activateWindow();
    // The window system switches windows asynchronously, so the colours are read only once the
    // other window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_FALSE(view.hasFocus());
    EXPECT_EQ(CellColour(0), c.ItemNormalBk);
    EXPECT_EQ(CellColour(1), c.ItemSelectedGrayedBk);
    EXPECT_EQ(CellColour(3), c.ItemGrayedBk);
}

// The handler runs before its cell is drawn: clearing Draw leaves the view's background showing,
// and a brush set on the canvas fills the cell.
TEST_F(RowColours, APaintHandlerCanSuppressOrRecolourACell) {
    view.OnItemPaint = [](TItemPaintArgs& a) {
        if (a.Row == 1) a.Draw = false;
        if (a.Row == 2) a.Canvas->setBrush(QColor(200, 0, 0));
    };
    EXPECT_EQ(CellColour(1), view.Colors().Background);
    EXPECT_EQ(CellColour(2), QColor(200, 0, 0));
}

TEST_F(RowColours, GridLinesSeparateRows) {
    view.Colors().GridLines = QColor(0, 160, 0);
    // The grid line is the last pixel row of row 0. It is checked with the lines off first, so
    // that the colour found afterwards can only come from the grid.
    const int lineY = view.ClientArea().top() + view.ActualHeaderHeight() + view.RowHeight() - 1;
    EXPECT_NE(Render(view).pixelColor(view.ClientArea().left() + 20, lineY), QColor(0, 160, 0));
    view.SetGridLines(true);
    EXPECT_EQ(Render(view).pixelColor(view.ClientArea().left() + 20, lineY), QColor(0, 160, 0));
}

}  // namespace
}  // namespace lumenor
