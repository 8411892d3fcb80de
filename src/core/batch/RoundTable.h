#pragma once
// The table of a round: one row per meter of the list, in its order, with its status and values.
// The window's round and lumenor-cli's round fill their tables from here, so both give the same.
#include <functional>

#include "batch/RoundCsv.h"
#include "batch/SerialList.h"

namespace lumenor {

// The status a table shows for a meter: why it was not read, or that it was, with the note its
// values carry (the meter's clock impossible).
std::string RoundStatus(const MeterResult& result, const RoundValues& values);

// Runs the round over the list as RunBatch does, events included; row gets each meter's row as soon
// as it is known: a meter's right after its Finished, then those of the meters the round ended
// before (all of them when the first meter's operation was refused before it reached the line).
BatchOutcome RunRound(Session& s, const MeterList& meters, const RoundChoices& choices, const BatchEvents& events,
                      const std::function<void(const RoundRow&)>& row);

}  // namespace lumenor
