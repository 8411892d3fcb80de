/*
 * One template serves both records, which share field names but not a type; the two overloads only
 * choose the record.
 */
#include "pages/StateStep.h"

#include "app/Session.h"

namespace lumenor {
namespace {

template <typename Record>
bool ReadState(OperationContext& c, Record& d) {
    if (!c.Step("Считать состояние счетчика...", [&] {
            return c.S.Commands.ReadCounterState(c.Target, d.StateBits, d.LoadPwr, d.Voltage, d.RemPwrLimit,
                                                 d.RemRelay, d.RemTimeOff);
        }))
        return false;
    // Set only after a successful exchange, because the command is given the record's own fields
    // to fill, with no local copy in between.
    d.Valid3 = true;
    return true;
}

}  // namespace

bool ReadStateStep(OperationContext& c, TInfoData& info) { return ReadState(c, info); }

bool ReadStateStep(OperationContext& c, TVariablesData& vars) { return ReadState(c, vars); }

}  // namespace lumenor
