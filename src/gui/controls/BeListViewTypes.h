#pragma once
// The header, colours and callback arguments of TBeListView.
#include <QColor>
#include <QFlags>
#include <QRect>
#include <QString>
#include <vector>

#include "Variant.h"

class QPainter;

namespace lumenor {

struct TBeListViewHeaderItem {
    QString Name;     // the column's key for FieldByName
    QString Caption;  // shown in the header
    int Width = 16;   // pixels, at least 16; the column takes Width + 4
    int Sort = 0;     // 0 none, 1 ascending, 2 descending
    bool Visible = true;
    int DataType = dtNone;
};

struct TBeListViewHeader {
    static constexpr int MaxItems = 298;

    int Count() const { return static_cast<int>(Items.size()); }
    bool Has(int column) const { return column >= 1 && column <= Count(); }
    // Columns are numbered from 1. A column that does not exist gives a blank item, and what is
    // written to it is dropped, so a stale column number can never reach past the columns.
    TBeListViewHeaderItem& Item(int column) {
        if (Has(column)) return Items[column - 1];
        Spare = {};
        return Spare;
    }
    const TBeListViewHeaderItem& Item(int column) const {
        static const TBeListViewHeaderItem blank;
        return Has(column) ? Items[column - 1] : blank;
    }

    std::vector<TBeListViewHeaderItem> Items;

private:
    TBeListViewHeaderItem Spare;
};

struct TBeListViewColors {
    QColor Background = Qt::white;
    QColor HeaderBk = QColor(240, 240, 240);  // button face
    QColor HeaderText = Qt::black;
    QColor HeaderSelectedBk = QColor(171, 211, 255);
    QColor HeaderSelectedText = Qt::black;
    QColor ItemNormalBk = Qt::white;
    QColor ItemNormalText = Qt::black;
    QColor ItemSelectedBk = QColor(92, 116, 151);
    QColor ItemSelectedText = Qt::white;
    QColor ItemGrayedBk = QColor(230, 230, 230);
    QColor ItemSelectedGrayedBk = QColor(210, 210, 210);
    QColor ItemGrayedText = Qt::black;
    QColor ItemSelectedGrayedText = Qt::black;
    QColor GridLines = QColor(240, 240, 240);  // button face
};

enum class TItemState { Selected = 1, Focused = 2, Grayed = 4 };
Q_DECLARE_FLAGS(TItemStates, TItemState)
Q_DECLARE_OPERATORS_FOR_FLAGS(TItemStates)

// What OnItemPaint receives for one cell; Value, Text and Draw may be changed. The painter's font
// and pens may be changed too: they are restored after the cell.
struct TItemPaintArgs {
    int Column = 0;  // 1-based header column
    int Row = 0;
    QPainter* Canvas = nullptr;
    QRect Rect;
    TItemStates State;
    int DataType = dtNone;
    TVariant Value;
    QString Text;
    bool Draw = true;
};

// What OnHeaderPaint receives for one header cell; Text and Draw may be changed.
struct THeaderPaintArgs {
    int Column = 0;
    QPainter* Canvas = nullptr;
    QRect Rect;
    QString Text;
    bool Draw = true;
};

}  // namespace lumenor
