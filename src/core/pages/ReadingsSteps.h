#pragma once
// The reads of the meter's clock and energy registers into VarData, one step each, shared by the
// readings page, the text report and the round over the meters of a line. A step that returns
// false has shown its failure already.
#include "meter/Records.h"

namespace lumenor {

struct OperationContext;

// Valid1 is set only for a clock that forms a time of day and a calendar date: an impossible one
// is read (true) but not kept.
bool ReadClockStep(OperationContext& c, TVariablesData& d);
// All eight tariff registers and their sum (Valid2).
bool ReadRegistersStep(OperationContext& c, TVariablesData& d);

}  // namespace lumenor
