#pragma once
// The text a list view cell shows for a stored value when no paint handler changes it.
#include <QString>

#include "Variant.h"

namespace lumenor {

// Integers in decimal; floating types in the shortest general form with "."; date-times as a
// time, a date and time or a date; text as it is; booleans as "1" or "0"; code 0 as "".
QString DefaultCellText(const TVariant& value, int dataType);

// Orders two cells of one column: numbers by value, texts by their characters.
int CompareCells(const TVariant& a, const TVariant& b);

}  // namespace lumenor
