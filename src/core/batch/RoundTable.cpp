#include "batch/RoundTable.h"

#include "batch/MeterFailureText.h"

namespace lumenor {

std::string RoundStatus(const MeterResult& result, const RoundValues& values) {
    std::string status = MeterStatusText(result);
    if (const auto note = values.find(RoundNote); result.Read && note != values.end())
        status += " (" + note->second + ")";
    return status;
}

BatchOutcome RunRound(Session& s, const MeterList& meters, const RoundChoices& choices, const BatchEvents& events,
                      const std::function<void(const RoundRow&)>& row) {
    RoundValues values;
    std::size_t rows = 0;
    BatchEvents round = events;
    round.Finished = [&](const MeterResult& r) {
        if (events.Finished) events.Finished(r);
        row({r.Serial, RoundStatus(r, values), values, r.Read});
        ++rows;
    };
    const BatchOutcome outcome = RunBatch(s, meters, RoundOperation(choices, values), round);
    for (std::size_t i = rows; outcome.PortOpened && i < meters.Serials.size(); ++i)
        row({meters.Serials[i], NotTriedStatus, {}});
    return outcome;
}

}  // namespace lumenor
