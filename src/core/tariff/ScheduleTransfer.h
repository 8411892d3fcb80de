#pragma once
// "Тарифное расписание" "Считать данные" / "Записать данные": the whole schedule between the
// program and the meter, one operation each.
#include <functional>

#include "app/Session.h"

namespace lumenor {

// Reads the holiday dates, the 20 holiday tables and the 12 month tables into TariffList; the holiday
// list and month zone lists are rebuilt only once every table has arrived.
OperationResult ReadBtn5Click(Session& s, const std::function<void()>& refresh = {});
// Asks first when the meter does not count 8 tariffs, then clears the meter's holidays and writes every
// holiday, every month and an empty reserve month table. TariffList is not changed.
OperationResult WriteBtn5Click(Session& s, const std::function<void()>& refresh = {});

// The holiday dates, the 20 holiday tables and the 12 month tables into TariffList's meter tables, each
// with its wait text; false at the first table that did not arrive. The lists are not rebuilt.
bool ReadScheduleTables(OperationContext& c, TTariffList& t);

// More holidays than the meter keeps: writing would clear the meter's holidays and stop at the
// first one past its slots, leaving the schedule half written.
inline constexpr char TooManyCelebsMessage[] = "В счетчик можно записать не более 20 праздничных дней";
// False, after the error box, when the schedule cannot be written whole.
bool ScheduleFitsMeter(const TTariffList& t, UserInterface& ui);

// The question before writing to a meter counting tariffCount tariffs; empty when there is none.
const char* TariffCountQuestion(int tariffCount);

}  // namespace lumenor
