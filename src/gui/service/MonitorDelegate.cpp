/*
 * Paints a cell in two steps, first the background and then a single clipped line of text.
 * Colours, text and alignment come from the model's roles, with the view's palette as the fallback
 * for text. Selection overrides the model's colours.
 */
#include "service/MonitorDelegate.h"

#include <QPainter>

namespace lumenor {
namespace {

constexpr int Margin = 4;

}  // namespace

void TMonitorDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    const QVariant background = index.data(Qt::BackgroundRole);
    if (selected)
        painter->fillRect(option.rect, palette.brush(QPalette::Highlight));
    else if (background.isValid())
        painter->fillRect(option.rect, background.value<QColor>());
    const QVariant foreground = index.data(Qt::ForegroundRole);
    const QColor ink = selected ? palette.color(QPalette::HighlightedText)
                                : foreground.isValid() ? foreground.value<QColor>() : palette.color(QPalette::Text);
    const QString text = index.data(Qt::DisplayRole).toString();
    // Checked only after the fill, so an empty cell still shows its background.
    if (text.isEmpty()) return;
    const QFontMetrics& metrics = option.fontMetrics;
    const QRect area = option.rect.adjusted(Margin, 0, -Margin, 0);
    const bool right = index.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight;
    // QRect::right() is the last pixel inside, hence the + 1. A right-aligned text wider than the
    // area starts left of it and loses its beginning to the clip.
    const int x = right ? area.right() + 1 - metrics.horizontalAdvance(text) : area.left();
    // Centres the text by its baseline: with height 20, ascent 11 and descent 3 the offset is 14,
    // so the text spans 3 to 17.
    const int y = area.top() + (area.height() + metrics.ascent() - metrics.descent()) / 2;
    painter->save();
    painter->setClipRect(area);
    painter->setPen(ink);
    painter->drawText(QPoint(x, y), text);
    painter->restore();
}

}  // namespace lumenor
