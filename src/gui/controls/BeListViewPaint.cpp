// Painting of TBeListView: rows in view plus four on each side, then grid lines and the header.
#include <QPainter>
#include <QPolygon>

#include "BeListView.h"
#include "CellText.h"

namespace lumenor {
namespace {

constexpr int RowsBeyondView = 4;
constexpr int TextIndent = 2;
constexpr int TextRightMargin = 2;  // keeps a cell's text off the next column
// Width taken from the caption of a sorted column at the right end of its header cell;
// PaintSortArrow centres the arrow in that same strip.
constexpr int SortArrowRoom = 12;
const QColor HeaderLine(160, 160, 160);

struct RowColors {
    QColor back, text;
};

// The current row and selected rows are highlighted; without the focus in grey tones.
RowColors ColorsFor(const TBeListViewColors& c, TItemStates state) {
    const bool current = state.testFlag(TItemState::Focused);
    const bool selected = state.testFlag(TItemState::Selected);
    if (!current && !selected) return {c.ItemNormalBk, c.ItemNormalText};
    if (!state.testFlag(TItemState::Grayed)) return {c.ItemSelectedBk, c.ItemSelectedText};
    // Tested before plain selection, so without the focus a row that is both current and selected
    // takes the current row's pair and, with the default colours, stands out from the other
    // selected rows.
    if (current) return {c.ItemSelectedGrayedBk, c.ItemSelectedGrayedText};
    return {c.ItemGrayedBk, c.ItemGrayedText};
}

// Leaves its own pen and brush in the painter, so it has to run between the caller's save and
// restore.
void PaintSortArrow(QPainter& p, const QRect& cell, int sort) {
    // With cell.right() at 99 the centre is 92 and the arrow spans 88 to 96, inside the last 12
    // pixels of the cell.
    const int cx = cell.right() - SortArrowRoom / 2 - 1;
    const int cy = cell.center().y();
    const int dir = sort == 1 ? -1 : 1;  // ascending points up
    const QPolygon arrow({QPoint(cx - 4, cy - 2 * dir), QPoint(cx + 4, cy - 2 * dir), QPoint(cx, cy + 2 * dir)});
    p.setPen(Qt::NoPen);
    p.setBrush(HeaderLine);
    p.drawPolygon(arrow);
}

}  // namespace

void TBeListView::PaintClient(QPainter& p, const QRect& area) {
    p.fillRect(area, FColors.Background);
    const auto columns = VisibleColumns();
    const int x0 = area.left() - HorzScrollBar().Position();
    const QRect rowsArea(area.left(), area.top() + FHeaderHeight, area.width(), area.height() - FHeaderHeight);
    if (RowCount() > 0 && rowsArea.height() > 0) {
        // The position is in pixels and is cut down to a whole row, so a row starts exactly at the
        // top edge: with rows of 20 pixels, position 45 gives top 2, drawn at offset 0 and not at
        // -5.
        const int top = VertScrollBar().Position() / FRowHeight;
        // Rounded up to count a partly visible last row: 105 pixels hold 6 rows of 20. With top at
        // 10, rows 6 to 19 are then painted, if the table has that many.
        const int inView = (rowsArea.height() + FRowHeight - 1) / FRowHeight;
        const int first = std::max(0, top - RowsBeyondView);
        const int last = std::min(RowCount() - 1, top + inView - 1 + RowsBeyondView);
        p.save();
        // Keeps the extra rows from painting outside rowsArea. The restore must come before
        // PaintHeader, because the header lies outside this clip.
        p.setClipRect(rowsArea, Qt::IntersectClip);
        for (int r = first; r <= last; ++r) PaintRow(p, r, rowsArea.top() + (r - top) * FRowHeight, x0, columns);
        // The row backgrounds fill whole cells and would cover grid lines drawn earlier.
        if (FGridLines)
            PaintGrid(p, rowsArea, x0, rowsArea.top() + (first - top) * FRowHeight,
                      rowsArea.top() + (last - top + 1) * FRowHeight, columns);
        p.restore();
    }
    if (FDrawHeader) PaintHeader(p, area, x0, columns);
}

// Gives each cell its own save and restore, so a font, pen or brush set by a handler does not
// reach the next cell. OnItemPaint is also called for the extra rows that the clip hides.
void TBeListView::PaintRow(QPainter& p, int row, int y, int x0, const std::vector<ColumnSpan>& columns) {
    TItemStates state;
    if (IsSelected(row)) state |= TItemState::Selected;
    if (row == FFocusedItem) state |= TItemState::Focused;
    if (!hasFocus()) state |= TItemState::Grayed;
    const RowColors colors = ColorsFor(FColors, state);
    for (const ColumnSpan& s : columns) {
        const int type = FHeader.Item(s.column).DataType;
        TItemPaintArgs cell;
        cell.Column = s.column;
        cell.Row = row;
        cell.Canvas = &p;
        cell.Rect = QRect(x0 + s.left, y, s.width, FRowHeight);
        cell.State = state;
        cell.DataType = type;
        cell.Value = FRows.GetCellValue(s.column, row);
        cell.Text = DefaultCellText(cell.Value, type);
        p.save();
        // Pen and brush are set before the handler and used after it, so a handler can recolour
        // the cell by changing them on Canvas.
        p.setPen(colors.text);
        p.setBrush(colors.back);
        if (OnItemPaint) OnItemPaint(cell);
        if (cell.Draw) {
            p.fillRect(cell.Rect, p.brush());
            // The handler may have changed the font, so the text is measured with the painter's.
            const QRect textRect = cell.Rect.adjusted(TextIndent, 0, -TextRightMargin, -1);
            // The text gets exactly the column's Width: a Width of 96 makes a span of 100, less 2
            // pixels on each side. The lowest pixel line stays free because PaintGrid draws there.
            p.drawText(textRect, Qt::AlignLeft | Qt::AlignBottom,
                       p.fontMetrics().elidedText(cell.Text, Qt::ElideRight, textRect.width()));
        }
        p.restore();
    }
}

void TBeListView::PaintGrid(QPainter& p, const QRect& rows, int x0, int firstY, int lastY,
                            const std::vector<ColumnSpan>& columns) const {
    if (columns.empty()) return;
    p.setPen(FColors.GridLines);
    const int right = x0 + columns.back().left + columns.back().width - 1;
    // Each line lies on the last pixel line of its row: a first row at 30 with a height of 20
    // gives lines at 49, 69 and so on.
    for (int y = firstY + FRowHeight - 1; y < lastY; y += FRowHeight) p.drawLine(x0, y, right, y);
    for (const ColumnSpan& s : columns) {
        const int x = x0 + s.left + s.width - 1;
        p.drawLine(x, rows.top(), x, rows.bottom());
    }
}

void TBeListView::PaintHeader(QPainter& p, const QRect& area, int x0, const std::vector<ColumnSpan>& columns) {
    const QRect header(area.left(), area.top(), area.width(), FHeaderHeight);
    p.fillRect(header, FColors.HeaderBk);
    for (const ColumnSpan& s : columns) {
        const TBeListViewHeaderItem& item = FHeader.Item(s.column);
        const bool selected = s.column == FSelectedColumn;
        THeaderPaintArgs cell{s.column, &p, QRect(x0 + s.left, header.top(), s.width, FHeaderHeight), item.Caption, true};
        if (selected) p.fillRect(cell.Rect, FColors.HeaderSelectedBk);
        p.save();
        p.setFont(FHeaderFont);
        p.setPen(selected ? FColors.HeaderSelectedText : FColors.HeaderText);
        if (OnHeaderPaint) OnHeaderPaint(cell);
        if (cell.Draw) {
            const int arrowRoom = item.Sort == 1 || item.Sort == 2 ? SortArrowRoom : 0;
            // In a cell 100 pixels wide the caption has 95 pixels, or 83 when an arrow stands
            // beside it.
            const QRect textRect = cell.Rect.adjusted(TextIndent + 1, 0, -arrowRoom - TextIndent, 0);
            p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                       p.fontMetrics().elidedText(cell.Text, Qt::ElideRight, textRect.width()));
            if (arrowRoom != 0) PaintSortArrow(p, cell.Rect, item.Sort);
        }
        p.restore();
        // Drawn after the restore, so the handler's painter settings do not affect the separator,
        // and also when the handler has cleared Draw.
        p.setPen(HeaderLine);
        p.drawLine(cell.Rect.right(), cell.Rect.top() + 2, cell.Rect.right(), cell.Rect.bottom() - 2);
    }
    p.setPen(HeaderLine);
    p.drawLine(header.left(), header.bottom(), header.right(), header.bottom());
}

}  // namespace lumenor
