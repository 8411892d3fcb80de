#pragma once
// "Текущие параметры": identification, limits, state, summer/winter dates and constants read in
// one operation, and the texts the page shows for them.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/Session.h"
#include "pages/PageView.h"

namespace lumenor {

// "Считать данные": reads into InfoData; refresh (the page's redraw) runs after a full success.
OperationResult ReadParameters(Session& s, const std::function<void()>& refresh = {});

// The page's fields, labels and check boxes in page order.
PageView Page3View(const TInfoData& info);

// One row of a summer/winter date list: year cell, summer cell, winter cell.
using DateRowTexts = std::array<std::string, 3>;
std::vector<DateRowTexts> SummerWinterRows(const TCounterSummerWinterDates& dates);
// "25.03   02 ч.", or empty when the word says no change is made.
std::string SummerWinterCellText(Word word);
// The clock period 1 + correction / 2^32 that a 48-bit clock constant stands for.
double ClockPeriod(std::int64_t constClock);

}  // namespace lumenor
