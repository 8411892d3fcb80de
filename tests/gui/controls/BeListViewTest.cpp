/*
 * Drives a list view through simulated clicks, keys, wheel turns and direct calls, then checks the
 * current row, the selection flags, the scroll position and the header. A fixture builds a fresh
 * view with two columns for each test, and a counter fed by the change callback shows how often
 * the view signalled. Helpers turn a row number into a widget point and back from the scroll
 * position, so the tests hold no fixed row height. Columns count from 1, because column 0 carries
 * the row number, while rows count from 0. A derived fixture replaces the header in the middle of
 * a mouse action.
 */
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <utility>

#include "VariantPrinter.h"
#include "WidgetSupport.h"
#include "controls/BeListView.h"

namespace lumenor {
namespace {

class ListView : public ::testing::Test {
protected:
    // The columns must exist before rows are added, since adding a column later drops all rows. A
    // failed assertion here keeps the test body from running, so no test sends keys or clicks to a
    // window that did not come up.
    void SetUp() override {
        view.resize(300, 200);
        view.AddHeaderItem("Year", "Год", 40, true, dtInteger);
        view.AddHeaderItem("Summer", "Перех. на ЛВ", 84, true, dtString);
        view.OnChange = [this] { ++changes; };
        ASSERT_TRUE(ShowActive(view));
        view.setFocus();
    }

    // Row i gets the number 2000 + i and the text "row i", which lets a test recognise a row after
    // it has moved. Column 0 is left alone because the list numbers rows itself. The cells go
    // through a one-row buffer that AddLine appends, and Update comes after EndUpdate so that
    // scroll ranges are current when a test reads them.
    void AddRows(int count) {
        view.BeginUpdate();
        for (int i = 0; i < count; ++i) {
            view.SetBufferCell(1, TVariant::Integer(2000 + i));
            view.SetBufferCell(2, TVariant::String("row " + std::to_string(i)));
            view.AddLine();
        }
        view.EndUpdate();
        view.Update();
    }

    // The scroll position is in pixels, so it is divided by the row height. The result is exact
    // only while the position is a whole number of rows.
    int TopRow() const { return view.VertScrollBar().Position() / view.RowHeight(); }

    // A point inside a row that is in view, in the given column's cell.
    QPoint RowPoint(int row, int x = 10) const {
        // Adds the header height and the rows scrolled past, then 2 pixels to get inside the row.
        // Nothing checks that the row exists or is in view, so a row beyond the last one gives a
        // point in the empty area below.
        return {view.ClientArea().left() + x,
                view.ClientArea().top() + view.ActualHeaderHeight() + (row - TopRow()) * view.RowHeight() + 2};
    }

    // Collects in ascending order, so the result can be compared directly with a literal list
    // whatever the order of the clicks.
    std::vector<int> SelectedRows() const {
        std::vector<int> rows;
        for (int r = 0; r < view.RowCount(); ++r)
            if (view.IsSelected(r)) rows.push_back(r);
        return rows;
    }

    TBeListView view;
    int changes = 0;
};

// The requested width of 5 is raised to 16. With three columns present, the loop adds 295 more to
// reach 298, and the next request returns false and leaves the count as it was.
TEST_F(ListView, ColumnsAreAtLeast16WideAndStopAt298) {
    view.AddHeaderItem("Narrow", "", 5, true, dtInteger);
    EXPECT_EQ(view.Header().Item(3).Width, 16);
    for (int i = view.Header().Count(); i < 298; ++i) EXPECT_TRUE(view.AddHeaderItem("C", "", 20, false, dtByte));
    EXPECT_FALSE(view.AddHeaderItem("Extra", "", 20, true, dtByte));
    EXPECT_EQ(view.Header().Count(), 298);
}

// A wrong case or a mere prefix counts as no match. The answer 0 for that is unambiguous because
// header columns start at 1.
TEST_F(ListView, FieldByNameIsExact) {
    EXPECT_EQ(view.FieldByName("Year"), 1);
    EXPECT_EQ(view.FieldByName("Summer"), 2);
    EXPECT_EQ(view.FieldByName("year"), 0);
    EXPECT_EQ(view.FieldByName("Yea"), 0);
}

// Cells are addressed as column, then row. Column 0 holds the row number counted from 1, so row 2
// reads 3, and column 3, which does not exist yet, reads as a byte zero.
TEST_F(ListView, RowsCarryTheirNumberAndTypedCells) {
    AddRows(3);
    EXPECT_EQ(view.GetCellValue(0, 2), TVariant::Integer(3));
    EXPECT_EQ(view.GetCellValue(1, 1), TVariant::Integer(2001));
    EXPECT_EQ(view.GetCellValue(2, 0), TVariant::String("row 0"));
    EXPECT_EQ(view.GetCellValue(2, 3), TVariant::Byte(0));
    // A further column changes the layout of the rows, so the three present ones are dropped.
    view.AddHeaderItem("Winter", "", 84, true, dtInteger);
    EXPECT_EQ(view.RowCount(), 0);
}

// The height of 120 is there to make ten rows overflow the page; without that the scroll checks
// would prove nothing, hence the assertion on RowsPerPage. Index 100 is limited to 9, and -5 to 0
// rather than to "no row".
TEST_F(ListView, ItemIndexIsClampedScrolledIntoViewAndAlwaysSignalled) {
    view.resize(300, 120);
    AddRows(10);
    ASSERT_LT(view.RowsPerPage(), 10);
    view.SetItemIndex(100);
    EXPECT_EQ(view.ItemIndex(), 9);
    EXPECT_EQ(view.VertScrollBar().Position(), view.VertScrollBar().Max() - view.VertScrollBar().PageSize());
    view.SetItemIndex(-5);
    EXPECT_EQ(view.ItemIndex(), 0);
    EXPECT_EQ(view.LastFocusedItem(), 9);
    EXPECT_EQ(view.VertScrollBar().Position(), 0);
    // Row 0 is current already, yet the call signals again, which makes three signals for three
    // calls.
    view.SetItemIndex(0);
    EXPECT_EQ(changes, 3);
}

// A row below the view becomes the last visible one, and a row above it becomes the first. With a
// page of 8, going to row 50 puts row 43 on top; row 44 is then in view and moves nothing, while
// row 10 scrolls up until it is on top.
TEST_F(ListView, ScrollsJustEnoughToShowTheRow) {
    AddRows(100);
    const int page = view.RowsPerPage();
    view.SetItemIndex(50);
    EXPECT_EQ(TopRow(), 50 - page + 1);
    view.SetItemIndex(50 - page + 2);
    EXPECT_EQ(TopRow(), 50 - page + 1);
    view.SetItemIndex(10);
    EXPECT_EQ(TopRow(), 10);
}

// Each step starts from the row the step before it left, so the order of the table matters. The
// first Down goes from no current row to row 0, Down with Shift leaves the row unchanged, and
// moves past either end stop at rows 49 and 0.
TEST_F(ListView, KeysMoveTheCurrentRow) {
    AddRows(50);
    const int page = view.RowsPerPage();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int expected;
    } steps[] = {
        {Qt::Key_Down, Qt::NoModifier, 0},         {Qt::Key_Down, Qt::NoModifier, 1},
        {Qt::Key_PageDown, Qt::NoModifier, 1 + page}, {Qt::Key_Down, Qt::ShiftModifier, 1 + page},
        {Qt::Key_End, Qt::NoModifier, 49},        {Qt::Key_PageDown, Qt::NoModifier, 49},
        {Qt::Key_PageUp, Qt::NoModifier, 49 - page}, {Qt::Key_Up, Qt::NoModifier, 48 - page},
        {Qt::Key_Home, Qt::NoModifier, 0},        {Qt::Key_Up, Qt::NoModifier, 0},
    };
    for (const auto& s : steps) {
        QTest::keyClick(&view, s.key, s.modifiers);
        EXPECT_EQ(view.ItemIndex(), s.expected) << "key " << s.key;
        // After each key the view starts on a whole row and the current row lies inside the page.
        EXPECT_EQ(view.VertScrollBar().Position() % view.RowHeight(), 0);
        EXPECT_LE(TopRow(), view.ItemIndex());
        EXPECT_LT(view.ItemIndex(), TopRow() + view.RowsPerPage());
    }
}

// In single selection the shortcut sets no flags and sends no signal. With several rows allowed it
// flags all five but signals once, not once per row.
TEST_F(ListView, CtrlASelectsAllRowsOnlyWhereSeveralMayBeSelected) {
    AddRows(5);
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(SelectedRows().empty());  // no click or key would clear them again
    EXPECT_EQ(changes, 0);
    view.SetMultiSelect(true);
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(SelectedRows().size(), 5u);
    EXPECT_EQ(changes, 1);
}

// The bounds may come in either order, and the far end is cut at the last row: 3 to 1 flags rows 1
// to 3, and 4 to 9 adds row 4. The second call keeps what the first one flagged.
TEST_F(ListView, SelectTakesRangesEitherWay) {
    AddRows(5);
    view.UnselectAll();
    view.Select(3, 1);
    view.Select(4, 9);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{1, 2, 3, 4}));
}

// The first column takes 44 pixels (40 plus 4), so x = 60 falls in the second and the callback
// gets column 2, row 3. A click on a row also resets the selected header column to 0.
TEST_F(ListView, AClickMakesTheRowCurrent) {
    AddRows(20);
    std::vector<std::pair<int, int>> clicks;
    view.OnItemClick = [&](int column, int row) { clicks.emplace_back(column, row); };
    view.SetSelectedColumn(2);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, RowPoint(3, 60));
    EXPECT_EQ(view.ItemIndex(), 3);
    EXPECT_EQ(view.SelectedColumn(), 0);
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], std::make_pair(2, 3));
    EXPECT_TRUE(SelectedRows().empty());  // single selection keeps no flags
}

// Each click builds on the flags left by the one before. Shift extends from row 1, clicked just
// before, to row 3; a plain click drops the others; Ctrl flips one row and leaves the rest, so it
// adds row 1 and later removes row 5.
TEST_F(ListView, MultiSelectClicksWithCtrlAndShift) {
    AddRows(20);
    view.SetMultiSelect(true);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, RowPoint(1));
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ShiftModifier, RowPoint(3));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{1, 2, 3}));
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, RowPoint(5));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{5}));
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ControlModifier, RowPoint(1));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{1, 5}));
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ControlModifier, RowPoint(5));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{1}));
    // Setting the row from code acts like a plain click and replaces the flags with that one row.
    view.SetItemIndex(7);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{7}));
    EXPECT_EQ(view.ItemIndex(), 7);
}

// With two rows the point lies three rows under the last. The index stays at -1, its value while
// no row is current, instead of being limited to the last row.
TEST_F(ListView, ClickBelowTheLastRowChangesNothing) {
    AddRows(2);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, RowPoint(5));
    EXPECT_EQ(view.ItemIndex(), -1);
    EXPECT_EQ(changes, 0);
}

// Qt sends ordinary press and release events along with a double click; these must not raise the
// count above one.
TEST_F(ListView, DoubleClickFiresOnDblClick) {
    AddRows(2);
    int doubleClicks = 0;
    view.OnDblClick = [&] { ++doubleClicks; };
    QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, RowPoint(1));
    EXPECT_EQ(doubleClicks, 1);
}

// With sorting off a header click only selects the column. With it on, repeated clicks on one
// column go from Sort 1 to Sort 2, and the latter puts 2002 on top. Whole rows move, so the text
// column follows. Clicking another column resets the first one to 0, and the callback fires for
// all four clicks, sorted or not.
TEST_F(ListView, HeaderClickSelectsTheColumnAndSortsOnlyWhenEnabled) {
    AddRows(3);
    std::vector<int> headerClicks;
    view.OnHeaderClick = [&](Qt::MouseButton, Qt::KeyboardModifiers, int column) { headerClicks.push_back(column); };
    // The second column starts at 44, and 20 more pixels keep the click clear of the border, where
    // a press would begin a resize.
    const QPoint secondHeader(view.ClientArea().left() + 44 + 20, view.ClientArea().top() + 3);
    const QPoint firstHeader(view.ClientArea().left() + 10, view.ClientArea().top() + 3);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, firstHeader);
    EXPECT_EQ(view.SelectedColumn(), 1);
    EXPECT_EQ(view.GetCellValue(1, 0), TVariant::Integer(2000));
    view.SetSortEnabled(true);
    view.SetItemIndex(0);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, firstHeader);
    EXPECT_EQ(view.Header().Item(1).Sort, 1);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, firstHeader);
    EXPECT_EQ(view.Header().Item(1).Sort, 2);
    EXPECT_EQ(view.GetCellValue(1, 0), TVariant::Integer(2002));
    EXPECT_EQ(view.GetCellValue(2, 0), TVariant::String("row 2"));
    EXPECT_EQ(view.ItemIndex(), 2);  // the current row moved with its data
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, secondHeader);
    EXPECT_EQ(view.Header().Item(1).Sort, 0);
    EXPECT_EQ(view.Header().Item(2).Sort, 1);
    EXPECT_EQ(headerClicks, (std::vector<int>{1, 1, 1, 2}));
}

// The width follows the distance dragged: 40 plus 30 gives 70.
TEST_F(ListView, DraggingAHeaderBorderResizesTheColumn) {
    int resized = 0;
    view.OnHeaderResize = [&](int column) { resized = column; };
    const int y = view.ClientArea().top() + 3;
    const int border = view.ClientArea().left() + 44;  // first column is 40 + 4 wide
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(border, y));
    QTest::mouseMove(&view, QPoint(border + 30, y));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(border + 30, y));
    EXPECT_EQ(view.Header().Item(1).Width, 70);
    EXPECT_EQ(resized, 1);
    // The border now sits 30 pixels further right, so this drag covers 130 pixels to the left.
    // That would take the width from 70 to below zero, and it stops at the minimum of 16.
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(border + 30, y));
    QTest::mouseMove(&view, QPoint(border - 100, y));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(border - 100, y));
    EXPECT_EQ(view.Header().Item(1).Width, 16);
    EXPECT_EQ(view.SelectedColumn(), 0);  // a resize is no header click
}

// A hidden column keeps its number but adds nothing to the scroll range, which is 54 + 84 = 138.
// The clicks at x = 5 and x = 60 therefore report columns 2 and 3, not 1 and 2.
TEST_F(ListView, HiddenColumnsTakeNoRoom) {
    view.BeginUpdate();
    view.ClearHeader();
    view.AddHeaderItem("Idx", "Idx", 50, false, dtInteger);
    view.AddHeaderItem("Day", "День", 50, true, dtInteger);
    view.AddHeaderItem("Month", "Месяц", 80, true, dtInteger);
    view.EndUpdate();
    view.Update();
    EXPECT_EQ(view.HorzScrollBar().Max(), 54 + 84);
    AddRows(1);
    std::vector<int> columns;
    view.OnItemClick = [&](int column, int) { columns.push_back(column); };
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, RowPoint(0, 5));
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, RowPoint(0, 60));
    EXPECT_EQ(columns, (std::vector<int>{2, 3}));
}

// The vertical range covers one row more than the 40 present plus the header, rounded down to
// whole rows. With a row height of 16 and a header of 20 that would be 676 / 16 = 42 rows, or 672
// pixels.
TEST_F(ListView, ScrollRangesFollowRowsAndColumns) {
    AddRows(40);
    const int rh = view.RowHeight(), hh = view.ActualHeaderHeight();
    EXPECT_EQ(view.VertScrollBar().Max(), ((41 * rh + hh) / rh) * rh);
    EXPECT_EQ(view.VertScrollBar().SmallChange(), rh);
    EXPECT_EQ(view.VertScrollBar().LargeChange(), 5 * rh);
    EXPECT_EQ(view.HorzScrollBar().Max(), 44 + 88);
    EXPECT_FALSE(view.HorzScrollBar().Visible());
    EXPECT_TRUE(view.VertScrollBar().Visible());

    view.resize(100, 200);
    ASSERT_TRUE(view.HorzScrollBar().Visible());
    view.HorzScrollBar().SetPosition(20);
    EXPECT_EQ(view.HorzScrollBar().Position(), 20);
    // When the columns fit again the bar disappears, and its position must return to 0; otherwise
    // the columns would stay shifted with no bar to bring them back.
    view.resize(400, 200);
    EXPECT_FALSE(view.HorzScrollBar().Visible());
    EXPECT_EQ(view.HorzScrollBar().Position(), 0);
}

// Qt reports one notch as 120 and a turn towards the user as negative. So -120 goes to row 2, -240
// adds four rows to reach 6, and 120 goes back to 4.
TEST_F(ListView, TheWheelMovesTwoRowsPerNotch) {
    AddRows(40);
    auto wheel = [&](int delta) {
        const QPointF at = RowPoint(0);
        QWheelEvent event(at, view.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // sendEvent delivers at once, so the position can be read right after it.
        QApplication::sendEvent(&view, &event);
    };
    wheel(-120);
    EXPECT_EQ(TopRow(), 2);
    wheel(-240);
    EXPECT_EQ(TopRow(), 6);
    wheel(120);
    EXPECT_EQ(TopRow(), 4);
}

// The index follows the data: inserting at 0 moves it from 2 to 3. Deleting the current row leaves
// the index at 3, which now means "row 3", and deleting row 0 brings that row to index 2.
TEST_F(ListView, RowEditsKeepTheCurrentRow) {
    AddRows(5);
    view.SetItemIndex(2);
    view.SetBufferCell(2, TVariant::String("new"));
    view.InsertLine(0);
    EXPECT_EQ(view.ItemIndex(), 3);
    // The new row sits on top but carries number 6, because numbers follow the order of adding and
    // not the position.
    EXPECT_EQ(view.GetCellValue(0, 0), TVariant::Integer(6));
    view.DeleteLine(3);
    EXPECT_EQ(view.ItemIndex(), 3);
    view.DeleteLine(0);
    EXPECT_EQ(view.ItemIndex(), 2);
    EXPECT_EQ(view.GetCellValue(2, 2), TVariant::String("row 3"));
    view.Clear();
    EXPECT_EQ(view.ItemIndex(), -1);
    EXPECT_EQ(view.Header().Count(), 2);
}

// The edits run one after another on the same list, so each expected pair depends on all edits
// before it. The first takes five rows to four and the previous row from 4 to 3; the insert at 0
// then shifts both indexes by one.
TEST_F(ListView, RowEditsKeepThePreviousCurrentRowInsideTheList) {
    AddRows(5);
    view.SetItemIndex(4);
    view.SetItemIndex(1);
    ASSERT_EQ(view.LastFocusedItem(), 4);
    const struct {
        bool insert;
        int index;
        int focused, lastFocused;
    } edits[] = {
        {false, 2, 1, 3},   // a row above moves it up
        {true, 0, 2, 4},    // a row inserted above moves it down
        {false, 4, 2, 3},   // its own row, the last: the new last row
        {false, 0, 1, 2},
        {true, 3, 1, 2},    // a row inserted below leaves it
        {false, 1, 1, 1},   // its own row: the row that took its place
    };
    for (const auto& e : edits) {
        if (e.insert) view.InsertLine(e.index);
        else view.DeleteLine(e.index);
        EXPECT_EQ(view.ItemIndex(), e.focused) << (e.insert ? "insert " : "delete ") << e.index;
        EXPECT_EQ(view.LastFocusedItem(), e.lastFocused) << (e.insert ? "insert " : "delete ") << e.index;
    }
    while (view.RowCount() > 0) view.DeleteLine(0);
    // Once the last row is gone neither index may point at a row, so both fall back to -1.
    EXPECT_EQ(view.ItemIndex(), -1);
    EXPECT_EQ(view.LastFocusedItem(), -1);
}

// Rebuilding the header while a column border is dragged or inside a header-click handler
// (run under the address sanitizer too).
class HeaderRebuild : public ListView {
protected:
    // Each new column takes 44 pixels, which the tests use to find borders. With 0 the header
    // stays empty.
    void Rebuild(int columns) {
        view.ClearHeader();
        for (int c = 1; c <= columns; ++c) view.AddHeaderItem(QString::number(c), "", 40, true, dtInteger);
    }

    int HeaderY() const { return view.ClientArea().top() + 3; }
};

// The header is replaced while the button is still down. The second column may then exist again as
// a new one (2) or be gone (1 and 0); in each case the move of 30 pixels must change no width and
// the release must report no resize.
TEST_F(HeaderRebuild, DuringABorderDragEndsTheDrag) {
    int resized = 0;
    view.OnHeaderResize = [&](int) { ++resized; };
    for (int columns : {2, 1, 0}) {
        Rebuild(2);
        const QPoint border(view.ClientArea().left() + 88, HeaderY());  // the second column's right border
        QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, border);
        Rebuild(columns);
        QTest::mouseMove(&view, border + QPoint(30, 0));
        QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, border + QPoint(30, 0));
        EXPECT_EQ(view.Header().Count(), columns);
        for (int c = 1; c <= columns; ++c) EXPECT_EQ(view.Header().Item(c).Width, 40) << columns << " columns";
    }
    EXPECT_EQ(resized, 0);
}

// The click at x = 60 hits the second column, and its handler replaces the header before the click
// has been fully handled. Afterwards no new column may carry a sort mark or be selected, even if
// one has the clicked number.
TEST_F(HeaderRebuild, InAHeaderClickHandlerSortsNothing) {
    AddRows(3);
    view.SetSortEnabled(true);
    for (int columns : {2, 1, 0}) {
        // The handler refers to the loop variable, which lives for one pass only, so each pass
        // installs its own before clicking.
        view.OnHeaderClick = [&](Qt::MouseButton, Qt::KeyboardModifiers, int) { Rebuild(columns); };
        Rebuild(2);
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(view.ClientArea().left() + 60, HeaderY()));
        EXPECT_EQ(view.Header().Count(), columns);
        for (int c = 1; c <= columns; ++c) EXPECT_EQ(view.Header().Item(c).Sort, 0) << columns << " columns";
        EXPECT_EQ(view.SelectedColumn(), 0) << columns << " columns";
    }
}

// Any index outside 1 to Count, including 0 and negatives, gives an item that can be written to
// without effect: the 999 is gone at the next read, which shows the minimum width of 16. The real
// columns keep their widths.
TEST_F(HeaderRebuild, ColumnsOutsideTheHeaderReadBlankAndTakeNoWrites) {
    for (int column : {0, 3, 300, -1}) {
        view.Header().Item(column).Width = 999;
        EXPECT_EQ(view.Header().Item(column).Width, 16) << column;
        EXPECT_EQ(std::as_const(view).Header().Item(column).Name, "") << column;
    }
    EXPECT_EQ(view.Header().Count(), 2);
    EXPECT_EQ(view.Header().Item(2).Width, 84);
}

}  // namespace
}  // namespace lumenor
