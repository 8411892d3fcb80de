#pragma once
// The reads of the meter's parameters into InfoData, one step each, shared by the parameters page
// and the text report: wait text, command, and the validity flag set once the step succeeded.
// A step that returns false has shown its failure already.
#include "meter/Records.h"
#include "pages/StateStep.h"

namespace lumenor {

struct OperationContext;

// Every group at once, the group address included, so that a read that fails part-way never shows
// the previous meter's values as this meter's.
void InvalidateParameters(TInfoData& d);

bool ReadIdsStep(OperationContext& c, TInfoData& d);
bool ReadVarsStep(OperationContext& c, TInfoData& d);
bool ReadSummerWinterStep(OperationContext& c, TInfoData& d);
bool ReadMetroConstsStep(OperationContext& c, TInfoData& d);

// A meter without a group address still gives complete parameters: the caller goes on either way.
// The page passes over a failure in silence; the report's last try says why.
enum class GroupAddressFailure { Silent, Shown };
bool ReadGroupAddressStep(OperationContext& c, TInfoData& d, GroupAddressFailure failure);

}  // namespace lumenor
