#include "pages/ListViewSetup.h"

namespace lumenor {
namespace {

const QColor SelectedRowColour(92, 116, 151);
constexpr int ColumnPadding = 4;  // the list view's own spacing per column
constexpr int Border = 2;

}  // namespace

void SetUpListView(TBeListView& view, std::span<const ListColumn> columns) {
    view.BeginUpdate();
    view.ClearHeader();
    for (const ListColumn& c : columns)
        view.AddHeaderItem(QString::fromUtf8(c.Name), QString::fromUtf8(c.Caption), c.Width, c.Visible, c.DataType);
    view.Clear();
    view.EndUpdate();
    view.Colors().ItemSelectedBk = SelectedRowColour;
    view.Update();
}

int WidthForColumns(const TBeListView& view) {
    int width = Border + TBeScrollBar::Thickness;
    for (const TBeListViewHeaderItem& item : view.Header().Items)
        if (item.Visible) width += item.Width + ColumnPadding;
    return width;
}

}  // namespace lumenor
