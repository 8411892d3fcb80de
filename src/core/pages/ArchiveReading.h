#pragma once
// The loops that read the meter's two energy archives into ArchData: month-end registers in pages
// with continuation, and half-hour slices over a range of days. The archive page and the text
// report both run them inside their operation.
#include "app/Session.h"

namespace lumenor {

// Month archive from first (month, year-2000) on; goes on while the answer says more and the next first month
// is before stopBefore (the page: the current month), or not after it when includeStop is true (the report).
bool ReadMonthArchive(OperationContext& c, TArchiveData& a, Byte firstMonth, Byte firstYear,
                      Byte lastMonth, Byte lastYear, bool includeLast);
// Slices from 00:00 of firstDay until endOfRange (exclusive), count slices asked per request.
bool ReadSliceArchive(OperationContext& c, TArchiveData& a, TDateTime firstDay, TDateTime endOfRange, Byte count);

// Both parts emptied, as every read starts.
void ClearMonthArchive(TArchiveData& a);
void ClearSliceArchive(TArchiveData& a);

}  // namespace lumenor
