#pragma once
// "Текущие показания": the meter's clock, registers and state, and the grid the page draws.
#include <array>
#include <functional>
#include <string>

#include "app/Session.h"
#include "pages/PageView.h"

namespace lumenor {

OperationResult ReadReadings(Session& s, const std::function<void()>& refresh = {});
// A clock answer that forms a time of day and a calendar date; an impossible one is not shown.
bool PlausibleClock(const TCounterDateTime& t);

struct Page4View {
    static constexpr int Rows = 19;
    std::array<std::array<std::string, 2>, Rows> Grid;  // row 0 is the fixed header
    std::array<bool, Rows> Grey{};  // registers of tariffs the meter does not use
    PageView Items;                 // CB4_1 ... CB4_8 and Edit4_1 ... Edit4_4
};

Page4View UpdatePage4View(const TVariablesData& v);

}  // namespace lumenor
