#pragma once
// "Считать состояние счетчика...": the state word and the live values, which the parameters and the
// readings records keep in fields of the same names; Valid3 marks them read.
#include "meter/Records.h"

namespace lumenor {

struct OperationContext;

bool ReadStateStep(OperationContext& c, TInfoData& info);
bool ReadStateStep(OperationContext& c, TVariablesData& vars);

}  // namespace lumenor
