/*
 * Sets up a list view's columns and matches its header font and width to them. SetUpListView
 * replaces the columns, empties the list and has FitHeaderCaptions shrink the font where a caption
 * is too wide. Hidden columns count neither for the font nor in WidthForColumns.
 */
#include "pages/ListViewSetup.h"

#include <QFontInfo>
#include <QFontMetrics>

namespace lumenor {
namespace {

const QColor SelectedRowColour(92, 116, 151);
constexpr int ColumnPadding = 4;  // the list view's own spacing per column
constexpr int Border = 2;
constexpr int HeaderIndents = 5;  // the header's text indent on both sides and its border line
constexpr int SmallestHeaderPixels = 8;

bool CaptionsFit(const TBeListView& view, const QFont& font) {
    const QFontMetrics metrics(font);
    // A column of width 50 leaves 50 + 4 - 5 = 49 pixels for its caption.
    for (const TBeListViewHeaderItem& item : view.Header().Items)
        if (item.Visible && metrics.horizontalAdvance(item.Caption) > item.Width + ColumnPadding - HeaderIndents)
            return false;
    return true;
}


}  // namespace

void SetUpListView(TBeListView& view, std::span<const ListColumn> columns) {
    view.BeginUpdate();
    view.ClearHeader();
    for (const ListColumn& c : columns)
        view.AddHeaderItem(QString::fromUtf8(c.Name), QString::fromUtf8(c.Caption), c.Width, c.Visible, c.DataType);
    view.Clear();
    // Has to follow the adding of the columns, whose captions and widths it measures.
    FitHeaderCaptions(view);
    view.EndUpdate();
    view.Colors().ItemSelectedBk = SelectedRowColour;
    view.Update();
}

void FitHeaderCaptions(TBeListView& view) {
    QFont font = view.HeaderFont();
    if (CaptionsFit(view, font)) return;
    // Goes down a pixel at a time and stops at the first size that fits. If none does, the
    // smallest size tried is used.
    for (int pixels = QFontInfo(font).pixelSize() - 1; pixels >= SmallestHeaderPixels; --pixels) {
        font.setPixelSize(pixels);
        if (CaptionsFit(view, font)) break;
    }
    view.SetHeaderFont(font);
}

int WidthForColumns(const TBeListView& view) {
    // Visible columns of 100 and 50 need 2 + 104 + 54 = 160 pixels plus the scroll bar, whose room
    // is always counted.
    int width = Border + TBeScrollBar::Thickness;
    for (const TBeListViewHeaderItem& item : view.Header().Items)
        if (item.Visible) width += item.Width + ColumnPadding;
    return width;
}

}  // namespace lumenor
