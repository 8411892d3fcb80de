#pragma once
// The program's table control: a header of named, typed columns over a scrolling list of rows,
// painted entirely by the control. Only the rows in view (and four more on each side) are read
// when painting, so the row count does not slow it down.
#include <QFont>
#include <functional>

#include "BeListViewTypes.h"
#include "BeScrollView.h"
#include "MTypeList.h"

namespace lumenor {

class TBeListView : public TBeScrollView {
    Q_OBJECT
public:
    explicit TBeListView(QWidget* parent = nullptr);

    // Columns. A new column empties the rows; widths below 16 become 16. False when 298 exist.
    bool AddHeaderItem(const QString& name, const QString& caption, int width, bool visible, int dataType);
    void ClearHeader();
    // 1-based number of the first column named exactly so; 0 when none.
    int FieldByName(const QString& fieldName) const;
    TBeListViewHeader& Header() { return FHeader; }
    const TBeListViewHeader& Header() const { return FHeader; }

    // Rows. Column 0 holds the row number, columns 1 ... Count the header's columns.
    void SetBufferCell(int column, const TVariant& value);
    void AddLine();
    void InsertLine(int index);
    void DeleteLine(int index);
    void Clear();
    TVariant GetCellValue(int column, int row) const { return FRows.GetCellValue(column, row); }
    void SetCellValue(int column, int row, const TVariant& value);
    int RowCount() const { return FRows.RowCount(); }

    // The current row, -1 when none. Setting it clamps, scrolls it into view and fires OnChange.
    int ItemIndex() const { return FFocusedItem; }
    void SetItemIndex(int index);
    int LastFocusedItem() const { return FLastFocusedItem; }
    bool IsSelected(int row) const { return FSelection.GetCellValue(0, row).IntValue() != 0; }
    void Select(int from, int to);
    void UnselectAll();
    int SelectedColumn() const { return FSelectedColumn; }
    void SetSelectedColumn(int column);

    // Between BeginUpdate and EndUpdate the operations above do not repaint; EndUpdate does not
    // repaint by itself, Update does.
    void BeginUpdate() { FUpdating = false; }
    void EndUpdate() { FUpdating = true; }
    void Update();

    int HeaderHeight() const { return FHeaderHeightMin; }
    void SetHeaderHeight(int value);
    QFont HeaderFont() const { return FHeaderFont; }
    void SetHeaderFont(const QFont& font);
    bool DrawHeader() const { return FDrawHeader; }
    void SetDrawHeader(bool value);
    bool GridLines() const { return FGridLines; }
    void SetGridLines(bool value);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool value) { FMultiSelect = value; }
    bool SortEnabled() const { return FSortEnabled; }
    void SetSortEnabled(bool value) { FSortEnabled = value; }
    // Changing colours takes effect at the next repaint.
    TBeListViewColors& Colors() { return FColors; }

    // The geometry that Update computed.
    int ActualHeaderHeight() const { return FHeaderHeight; }
    int RowHeight() const { return FRowHeight; }
    int RowsPerPage() const { return FRowsPerPage; }

    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int column)> OnHeaderClick;
    std::function<void(int column)> OnHeaderResize;
    std::function<void(int column, int row)> OnItemClick;
    std::function<void(TItemPaintArgs&)> OnItemPaint;
    std::function<void(THeaderPaintArgs&)> OnHeaderPaint;

protected:
    void PaintClient(QPainter& painter, const QRect& area) override;
    void Resized() override { Update(); }
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct ColumnSpan {
        int column;  // 1-based header column
        int left;    // from the left edge of the first column
        int width;   // Width + 4
    };

    std::vector<ColumnSpan> VisibleColumns() const;
    int ColumnAt(int x) const;         // header column under a client x, 0 when none
    int ResizeBorderAt(int x) const;   // column whose right border is under x, 0 when none
    int RowAt(int y) const;            // row under a client y, -1 when none
    void Changed();                    // repaints unless updates are suspended
    void HeaderChanged();
    void ResetRows();
    void FocusRow(int row);
    void ScrollIntoView(int row);
    void SetFlags(int from, int to, bool selected);
    void ClickRow(int row, int column, Qt::KeyboardModifiers modifiers);
    void ClickHeader(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int column);
    void SortBy(int column);
    void Reorder(const std::vector<int>& order);

    // Painting (BeListViewPaint.cpp).
    void PaintRow(QPainter& p, int row, int y, int x0, const std::vector<ColumnSpan>& columns);
    void PaintGrid(QPainter& p, const QRect& rows, int x0, int firstY, int lastY,
                   const std::vector<ColumnSpan>& columns) const;
    void PaintHeader(QPainter& p, const QRect& area, int x0, const std::vector<ColumnSpan>& columns);

    TBeListViewHeader FHeader;
    TMultiTypeList FRows;
    TMultiTypeList FSelection;
    TBeListViewColors FColors;
    QFont FHeaderFont;

    int FFocusedItem = -1;
    int FLastFocusedItem = -1;
    int FSelectedColumn = 0;
    int FHeaderHeightMin = 0;
    int FHeaderHeight = 0;
    int FRowHeight = 1;
    int FRowsPerPage = 0;
    bool FUpdating = true;
    bool FDrawHeader = true;
    bool FGridLines = false;
    bool FMultiSelect = false;
    bool FSortEnabled = false;

    int FResizing = 0;  // column whose border is being dragged
    int FResizeStartX = 0;
    int FResizeStartWidth = 0;
    unsigned FHeaderGeneration = 0;  // counts header rebuilds
};

}  // namespace lumenor
