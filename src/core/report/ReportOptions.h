#pragma once
// What the "Сохранить как текст" dialog decides about the optional parts of a text report.
#include <array>

#include "meter/Records.h"

namespace lumenor {

struct ReportOptions {
    // Month-end archive: first and last month 1..12, years minus 2000.
    bool Months = true;
    Byte FirstMonth = 1, FirstYear = 13;
    Byte LastMonth = 1, LastYear = 13;
    // Half-hour slices from the first day 00:00 to the end of the last day.
    bool Slices = true;
    TDateTime SliceFrom = 0, SliceTo = 0;
    // Event logs of the checked entries of the event-type list (by list index), from 00:00 of one
    // date to 23:59:59 of the other.
    std::array<bool, TRegistryList::Capacity> EventChecked{};
    TDateTime EventFrom = 0, EventTo = 0;
};

}  // namespace lumenor
