/*
 * Turns a cell value into its shown text, and orders two cells as text when both hold strings and
 * by number otherwise.
 */
#include "CellText.h"

namespace lumenor {

QString DefaultCellText(const TVariant& value, int dataType) {
    if (!IsKnownDataType(dataType)) return {};
    if (dataType == dtBoolean) return value.IntValue() != 0 ? QStringLiteral("1") : QStringLiteral("0");
    return QString::fromStdString(value.ToText());
}

int CompareCells(const TVariant& a, const TVariant& b) {
    if (a.Type() == dtString && b.Type() == dtString) return a.Text().compare(b.Text());
    long double x = 0, y = 0;
    a.ToFloat(x);
    b.ToFloat(y);
    return x < y ? -1 : (y < x ? 1 : 0);
}

}  // namespace lumenor
