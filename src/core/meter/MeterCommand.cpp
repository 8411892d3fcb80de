#include "meter/Meter.h"

namespace lumenor {

bool Meter::Command(std::uint8_t code, std::span<const std::uint8_t> data, Cardinal serial,
                    std::string_view title, Answer& answer) {
    const bool erase = code == Cmd::WriteCounterClearData || code == Cmd::WriteCounterClearAllCelebs;
    ExchangeRequest request;
    request.Code = code;
    request.Data = data;
    request.Address = serial;
    request.TimeoutMs = erase ? link_.Settings.EraseTimeout : link_.Settings.MaxTimeout;
    request.Title = title;
    return link_.Exchange(request, answer);
}

}  // namespace lumenor
