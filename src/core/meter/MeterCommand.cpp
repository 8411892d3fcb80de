/*
 * Builds the request for an addressed command and picks its timeout from the command table before
 * handing it to the link.
 */
#include "meter/Meter.h"

namespace lumenor {

ExchangeResult Meter::Command(std::uint8_t code, std::span<const std::uint8_t> data, const MeterTarget& target,
                              Answer& answer) {
    const CommandInfo* info = FindCommand(code);
    // A code missing from the table gets the ordinary timeout.
    const bool erase = info && info->Wait == AnswerWait::Erase;
    ExchangeRequest request;
    request.Code = code;
    request.Data = data;
    request.Target = target;
    request.TimeoutMs = erase ? link_.Line().EraseTimeout : link_.Line().MaxTimeout;
    return link_.Exchange(request, answer);
}

}  // namespace lumenor
