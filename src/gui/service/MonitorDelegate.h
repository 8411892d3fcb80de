#pragma once
// Paints the monitor's cells plainly: the text on one line, cut at the cell's edge (the tip shows
// it whole). The list repaints while exchanges run, so a cell costs one shaped line of text and
// none of the line breaking and eliding of the usual delegate.
#include <QStyledItemDelegate>

namespace lumenor {

class TMonitorDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace lumenor
