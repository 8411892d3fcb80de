/*
 * Holds the columns, rows and selection of a list control and turns keys, clicks and header drags
 * into changes of them. FRows keeps the cells, with a row number in column 0, and FSelection runs
 * beside it with one flag per row, so both must gain and lose rows together. Changes to columns,
 * rows and cells end in Changed, which recomputes the layout through Update while FUpdating is
 * set. Adding a column or clearing the header also discards the rows and the current row, and
 * makes column numbers held across a callback stale.
 */
#include "BeListView.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace lumenor {
namespace {

constexpr int MinColumnWidth = 16;
constexpr int ColumnPadding = 4;
constexpr int BorderGrip = 3;  // pixels either side of a header border that start a resize
constexpr int RowNumberColumn = 0;

// The target may lie outside the list, because SetItemIndex clamps it: Up on row 0 gives -1 and
// stays on row 0, and Down with no current row (-1) goes to row 0.
struct KeyMove {
    int key;
    int (*target)(int focused, int rows, int page);
};

// Where a row number goes when a row is deleted: rows below move up; the deleted row's number
// passes to the row that took its place, or to the new last row.
int AfterDelete(int row, int deleted, int rowsLeft) {
    // With five rows, deleting row 2 turns row 4 into 3 and leaves 2 as it is; deleting row 4
    // while it is current gives 3. Deleting the only row gives -1, which means no current row.
    return row > deleted || row >= rowsLeft ? row - 1 : row;
}

constexpr KeyMove KeyMoves[] = {
    {Qt::Key_Up, [](int f, int, int) { return f - 1; }},
    {Qt::Key_Down, [](int f, int, int) { return f + 1; }},
    {Qt::Key_Home, [](int, int, int) { return 0; }},
    {Qt::Key_End, [](int, int rows, int) { return rows - 1; }},
    {Qt::Key_PageUp, [](int f, int, int page) { return f - page; }},
    {Qt::Key_PageDown, [](int f, int, int page) { return f + page; }},
};

}  // namespace

TBeListView::TBeListView(QWidget* parent) : TBeScrollView(parent), FHeaderFont(font()) {
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends move events only while a button is down, and the resize cursor
    // would not appear on hovering.
    setMouseTracking(true);
    FRows.SetColumns(1);
    FRows.SetColumnType(RowNumberColumn, dtInteger);
    FSelection.SetColumns(1);
    FSelection.SetColumnType(0, dtByte);
    // Sets the row height, by which the row and scroll calculations divide.
    Update();
}

// --- columns --------------------------------------------------------------------------------

bool TBeListView::AddHeaderItem(const QString& name, const QString& caption, int width, bool visible,
                                int dataType) {
    if (FHeader.Count() >= TBeListViewHeader::MaxItems) return false;
    FHeader.Items.push_back({name, caption, std::max(MinColumnWidth, width), 0, visible, dataType});
    // The new item is already in the header, so Count() is its column number, and one more column
    // is needed for the row number in column 0.
    FRows.SetColumns(FHeader.Count() + 1);
    FRows.SetColumnType(FHeader.Count(), dataType);  // empties the rows
    HeaderChanged();
    // The rows are gone at this point, so the selection flags and the current row must go too.
    ResetRows();
    Changed();
    return true;
}

void TBeListView::ClearHeader() {
    UnselectAll();
    FHeader.Items.clear();
    FSelectedColumn = 0;
    FRows.SetColumns(1);
    FRows.Clear();
    HeaderChanged();
    ResetRows();
    Changed();
}

// Header columns count from 1, which leaves 0 free to mean that no column has this name.
int TBeListView::FieldByName(const QString& fieldName) const {
    for (int c = 1; c <= FHeader.Count(); ++c)
        if (FHeader.Item(c).Name == fieldName) return c;
    return 0;
}

// A border drag in progress, or a column number held across a callback, belongs to the old
// columns.
void TBeListView::HeaderChanged() {
    FResizing = 0;
    // ClickHeader compares this number before and after its callback.
    ++FHeaderGeneration;
}

// --- rows -----------------------------------------------------------------------------------

void TBeListView::ResetRows() {
    FSelection.Clear();
    FFocusedItem = -1;
    FLastFocusedItem = -1;
}

// Fills a cell of the row that the next AddLine or InsertLine stores; a column outside the header
// is ignored.
void TBeListView::SetBufferCell(int column, const TVariant& value) {
    if (column >= 0 && column <= FHeader.Count()) FRows.SetBufferCell(column, value);
}

void TBeListView::AddLine() {
    // Overwrites whatever the caller put into column 0 of the buffer.
    FRows.SetBufferCell(RowNumberColumn, TVariant::Integer(RowCount() + 1));
    FRows.AddLine();
    FSelection.SetBufferCell(0, TVariant::Byte(0));
    FSelection.AddLine();
    Changed();
}

void TBeListView::InsertLine(int index) {
    // An index equal to RowCount() does nothing here; AddLine is the way to append.
    if (index < 0 || index >= RowCount()) return;
    // The number continues from the row count, not from the position: a row inserted at 0 into a
    // list of three gets number 4, and the others keep theirs.
    FRows.SetBufferCell(RowNumberColumn, TVariant::Integer(RowCount() + 1));
    FRows.InsertLine(index);
    FSelection.SetBufferCell(0, TVariant::Byte(0));
    FSelection.InsertLine(index);
    // The current and the previous current row stay the same rows.
    if (FFocusedItem >= index) ++FFocusedItem;
    if (FLastFocusedItem >= index) ++FLastFocusedItem;
    Changed();
}

void TBeListView::DeleteLine(int index) {
    if (index < 0 || index >= RowCount()) return;
    FRows.DeleteLine(index);
    FSelection.DeleteLine(index);
    // RowCount() must be the count after the deletion, so the row is removed first.
    FFocusedItem = AfterDelete(FFocusedItem, index, RowCount());
    FLastFocusedItem = AfterDelete(FLastFocusedItem, index, RowCount());
    Changed();
}

void TBeListView::Clear() {
    FRows.Clear();
    ResetRows();
    Changed();
}

void TBeListView::SetCellValue(int column, int row, const TVariant& value) {
    FRows.SetCellValue(column, row, value);
    Changed();
}

// --- selection ------------------------------------------------------------------------------

void TBeListView::SetFlags(int from, int to, bool selected) {
    // The ends may come in either order, as when a Shift click goes upwards. On an empty list the
    // upper end becomes -1 and the loop does not run. Repainting is left to the caller.
    if (from > to) std::swap(from, to);
    from = std::max(from, 0);
    to = std::min(to, RowCount() - 1);
    for (int r = from; r <= to; ++r) FSelection.SetCellValue(0, r, TVariant::Byte(selected ? 1 : 0));
}

void TBeListView::Select(int from, int to) {
    SetFlags(from, to, true);
    Changed();
}

void TBeListView::UnselectAll() {
    SetFlags(0, RowCount() - 1, false);
    Changed();
}

void TBeListView::SetSelectedColumn(int column) {
    FSelectedColumn = column;
    update();
}

void TBeListView::ScrollIntoView(int row) {
    TInnerScrollBar& bar = VertScrollBar();
    // The last row goes to the end of the bar, even when it is already in view.
    if (row == RowCount() - 1) {
        bar.SetPosition(bar.Max());
        return;
    }
    // With a page of 0 the top row would count as below the view and be scrolled out of it.
    const int page = std::max(1, FRowsPerPage);
    const int top = bar.Position() / FRowHeight;
    // Moves just far enough to show the row. With 20-pixel rows, a page of 5 and row 0 at the top,
    // row 7 gives (7 - 5 + 1) * 20 = 60, so rows 3 to 7 show.
    if (row < top) bar.SetPosition(row * FRowHeight);
    else if (row >= top + page) bar.SetPosition((row - page + 1) * FRowHeight);
}

void TBeListView::FocusRow(int row) {
    ScrollIntoView(row);
    // Focusing the same row again scrolls to it but keeps the previous current row.
    if (row == FFocusedItem) return;
    FLastFocusedItem = FFocusedItem;
    FFocusedItem = row;
}

// Clamps the index, so -1 goes to the first row. OnChange fires even if the row stays the same or
// the list is empty.
void TBeListView::SetItemIndex(int index) {
    if (RowCount() > 0) {
        const int row = std::clamp(index, 0, RowCount() - 1);
        if (row != FFocusedItem && FMultiSelect) {
            SetFlags(0, RowCount() - 1, false);
            SetFlags(row, row, true);
        }
        FocusRow(row);
        update();
    }
    if (OnChange) OnChange();
}

// --- geometry -------------------------------------------------------------------------------

void TBeListView::SetHeaderHeight(int value) {
    FHeaderHeightMin = value;
    Update();
}

void TBeListView::SetHeaderFont(const QFont& font) {
    FHeaderFont = font;
    Update();
}

void TBeListView::SetDrawHeader(bool value) {
    FDrawHeader = value;
    Update();
}

void TBeListView::SetGridLines(bool value) {
    FGridLines = value;
    // Grid lines do not enter the layout, so a repaint is enough.
    update();
}

// Hidden columns take no room but keep their numbers: widths 50, hidden and 30 give column 1 at 0
// with 54 pixels and column 3 at 54 with 34.
std::vector<TBeListView::ColumnSpan> TBeListView::VisibleColumns() const {
    std::vector<ColumnSpan> spans;
    int left = 0;
    for (int c = 1; c <= FHeader.Count(); ++c) {
        const TBeListViewHeaderItem& item = FHeader.Item(c);
        if (!item.Visible) continue;
        spans.push_back({c, left, item.Width + ColumnPadding});
        left += item.Width + ColumnPadding;
    }
    return spans;
}

void TBeListView::Update() {
    // A height of 0 without a header makes the mouse code treat the whole client area as rows.
    FHeaderHeight = FDrawHeader ? std::max(QFontMetrics(FHeaderFont).height() + 7, FHeaderHeightMin) : 0;
    FRowHeight = fontMetrics().height() + 3;
    const auto columns = VisibleColumns();
    TInnerScrollBar& horz = HorzScrollBar();
    horz.SetSmallChange(1);
    horz.SetLargeChange(10);
    horz.SetMinKnobSize(30);
    horz.SetMax(columns.empty() ? 0 : columns.back().left + columns.back().width);
    TInnerScrollBar& vert = VertScrollBar();
    vert.SetSmallChange(FRowHeight);
    vert.SetLargeChange(5 * FRowHeight);
    vert.SetMinKnobSize(30);
    // Leaves room for one extra row and the header, rounded down to whole rows: 10 rows of 20
    // pixels and a 27-pixel header give 247, hence 240.
    vert.SetMax(((RowCount() + 1) * FRowHeight + FHeaderHeight) / FRowHeight * FRowHeight);
    LayoutScrollBars();
    // Measured after the bars are laid out; 0 when the header leaves no room for a row.
    FRowsPerPage = std::max(0, (ClientArea().height() - FHeaderHeight) / FRowHeight);
    update();
}

void TBeListView::Changed() {
    // While FUpdating is off, many changes can be made without a layout pass for each; the layout
    // then stays old until Update runs.
    if (FUpdating) Update();
}

int TBeListView::ColumnAt(int x) const {
    const int offset = x - ClientArea().left() + HorzScrollBar().Position();
    for (const ColumnSpan& s : VisibleColumns())
        if (offset >= s.left && offset < s.left + s.width) return s.column;
    return 0;
}

// Finds a column by its right border: one ending at 54 is caught from 51 to 57, so the grip
// reaches into the next column.
int TBeListView::ResizeBorderAt(int x) const {
    const int offset = x - ClientArea().left() + HorzScrollBar().Position();
    for (const ColumnSpan& s : VisibleColumns())
        if (std::abs(offset - (s.left + s.width)) <= BorderGrip) return s.column;
    return 0;
}

int TBeListView::RowAt(int y) const {
    const int inRows = y - ClientArea().top() - FHeaderHeight;
    if (inRows < 0) return -1;
    // With 20-pixel rows, scrolled by 40, a point 25 pixels below the header is 65 / 20 = row 3.
    const int row = (VertScrollBar().Position() + inRows) / FRowHeight;
    return row < RowCount() ? row : -1;
}

// --- keyboard and mouse ---------------------------------------------------------------------

void TBeListView::keyPressEvent(QKeyEvent* event) {
    // Qt marks arrows and Home or End from the numeric keypad with this modifier; dropping it
    // makes them work like the main keys.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Selecting all is for lists that keep several rows selected: a single-selection list has no
    // click or key that would clear the flags again.
    if (event->key() == Qt::Key_A && modifiers == Qt::ControlModifier && FMultiSelect) {
        SetFlags(0, RowCount() - 1, true);
        update();
        if (OnChange) OnChange();
        return;
    }
    if (modifiers == Qt::NoModifier) {
        for (const KeyMove& move : KeyMoves) {
            if (move.key != event->key()) continue;
            SetItemIndex(move.target(FFocusedItem, RowCount(), FRowsPerPage));
            return;
        }
    }
    TBeScrollView::keyPressEvent(event);
}

void TBeListView::ClickRow(int row, int column, Qt::KeyboardModifiers modifiers) {
    // Taken before FocusRow replaces it, as the start of a Shift range.
    const int previous = FFocusedItem;
    FocusRow(row);
    FSelectedColumn = 0;
    if (FMultiSelect) {
        if (modifiers & Qt::ControlModifier) {
            SetFlags(row, row, !IsSelected(row));
        } else if ((modifiers & Qt::ShiftModifier) && previous >= 0) {
            // Adds to the selection without clearing it, from the row that was current before this
            // click: after row 2, Shift on 5 selects 2 to 5, and the next range starts at 5. With
            // no current row, Shift acts as a plain click.
            SetFlags(previous, row, true);
        } else {
            SetFlags(0, RowCount() - 1, false);
            SetFlags(row, row, true);
        }
    }
    Update();
    if (OnItemClick) OnItemClick(column, row);
    if (OnChange) OnChange();
}

void TBeListView::ClickHeader(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int column) {
    FSelectedColumn = column;
    update();
    const unsigned generation = FHeaderGeneration;
    if (OnHeaderClick) OnHeaderClick(button, modifiers, column);
    // The handler may have rebuilt the header: the clicked column is then gone.
    if (generation != FHeaderGeneration || !FHeader.Has(column)) return;
    // Any button selects the column and reaches the handler, but only the left one sorts.
    if (FSortEnabled && button == Qt::LeftButton) SortBy(column);
}

void TBeListView::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (!ClientArea().contains(pos)) return;
    const bool inHeader = pos.y() < ClientArea().top() + FHeaderHeight;
    if (inHeader) {
        // A left press on a border starts a drag and ends here, so resizing neither selects nor
        // sorts a column.
        if (event->button() == Qt::LeftButton && (FResizing = ResizeBorderAt(pos.x())) != 0) {
            FResizeStartX = pos.x();
            FResizeStartWidth = FHeader.Item(FResizing).Width;
            return;
        }
        if (const int column = ColumnAt(pos.x())) ClickHeader(event->button(), event->modifiers(), column);
        return;
    }
    const int row = RowAt(pos.y());
    // The column is 0 when the click lies to the right of the last column.
    if (event->button() == Qt::LeftButton && row >= 0) ClickRow(row, ColumnAt(pos.x()), event->modifiers());
}

void TBeListView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (FResizing != 0 && FHeader.Has(FResizing)) {
        // Computed from the width and position at the press, not from the last move, so the border
        // meets the pointer again after the minimum: from 50 at x 100, x 60 gives 16 and x 90
        // gives 40.
        const int width = std::max(MinColumnWidth, FResizeStartWidth + pos.x() - FResizeStartX);
        if (width != FHeader.Item(FResizing).Width) {
            FHeader.Item(FResizing).Width = width;
            Update();
        }
        return;
    }
    const bool overBorder = FDrawHeader && pos.y() >= ClientArea().top() &&
                            pos.y() < ClientArea().top() + FHeaderHeight && ResizeBorderAt(pos.x()) != 0;
    setCursor(overBorder ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void TBeListView::mouseReleaseEvent(QMouseEvent*) {
    if (FResizing == 0) return;
    const int column = FResizing;
    // The drag is over before the callback runs. It is told only of a width that differs from the
    // one at the press, so a border dragged back to its start reports nothing.
    FResizing = 0;
    if (FHeader.Has(column) && FHeader.Item(column).Width != FResizeStartWidth && OnHeaderResize) OnHeaderResize(column);
}

void TBeListView::focusInEvent(QFocusEvent* event) {
    TBeScrollView::focusInEvent(event);
    update();
}

void TBeListView::focusOutEvent(QFocusEvent* event) {
    TBeScrollView::focusOutEvent(event);
    update();
}

void TBeListView::changeEvent(QEvent* event) {
    TBeScrollView::changeEvent(event);
    // The row height comes from the widget's font; the header keeps its own font.
    if (event->type() == QEvent::FontChange) Update();
}

}  // namespace lumenor
