// Reordering rows by a column when header clicks sort (SortEnabled).
#include <algorithm>
#include <numeric>

#include "BeListView.h"
#include "CellText.h"

namespace lumenor {
namespace {

// A copy of the table with its rows in the given order.
TMultiTypeList Reordered(const TMultiTypeList& table, const std::vector<int>& order) {
    TMultiTypeList result;
    result.SetColumns(table.ColCount());
    for (int c = 0; c < table.ColCount(); ++c) result.SetColumnType(c, table.ColumnType(c));
    for (int row : order) {
        for (int c = 0; c < table.ColCount(); ++c) result.SetBufferCell(c, table.GetCellValue(c, row));
        result.AddLine();
    }
    return result;
}

}  // namespace

void TBeListView::SortBy(int column) {
    TBeListViewHeaderItem& clicked = FHeader.Item(column);
    const int sort = clicked.Sort == 1 ? 2 : 1;
    for (TBeListViewHeaderItem& item : FHeader.Items) item.Sort = 0;
    clicked.Sort = sort;
    std::vector<TVariant> keys(RowCount());
    for (int r = 0; r < RowCount(); ++r) keys[r] = FRows.GetCellValue(column, r);
    std::vector<int> order(RowCount());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = CompareCells(keys[a], keys[b]);
        return sort == 1 ? c < 0 : c > 0;
    });
    Reorder(order);
}

void TBeListView::Reorder(const std::vector<int>& order) {
    FRows = Reordered(FRows, order);
    FSelection = Reordered(FSelection, order);
    // The current and the previous current row follow their rows to their new places.
    std::vector<int> placeOf(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) placeOf[order[i]] = static_cast<int>(i);
    if (FFocusedItem >= 0) FFocusedItem = placeOf[FFocusedItem];
    if (FLastFocusedItem >= 0 && FLastFocusedItem < RowCount()) FLastFocusedItem = placeOf[FLastFocusedItem];
    Changed();
}

}  // namespace lumenor
