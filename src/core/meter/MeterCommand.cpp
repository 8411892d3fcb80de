#include "meter/Meter.h"

#include "meter/AnswerNeeds.h"

namespace lumenor {

ExchangeResult Meter::Command(std::uint8_t code, std::span<const std::uint8_t> data, const MeterTarget& target,
                              Answer& answer) {
    const CommandInfo* info = FindCommand(code);
    const bool erase = info && info->Wait == AnswerWait::Erase;
    ExchangeRequest request;
    request.Code = code;
    request.Data = data;
    request.Target = target;
    request.TimeoutMs = erase ? link_.Line().EraseTimeout : link_.Line().MaxTimeout;
    const ExchangeResult result = link_.Exchange(request, answer);
    // A cut answer that lacks what was asked for is no answer to it: tried again, then failed.
    if (result && answer.DataLength < NeededAnswerLength(code, data)) return {ExchangeOutcome::NoAnswer, code};
    return result;
}

}  // namespace lumenor
