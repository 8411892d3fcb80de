#pragma once
// Someone who watches the exchanges of a MeterLink as they pass: every request and every batch of
// answer bytes, just as the exchange log has it, secrets masked the same way, and how each
// exchange ended.
#include <cstdint>
#include <span>

#include "base/DateTime.h"
#include "link/Exchange.h"

namespace lumenor {

struct LoggedBytes {
    // Else received bytes: those that came while an answer was awaited, or, after an exchange has
    // ended, those that came since (taken before the next request's purge or the close).
    bool Request;
    std::span<const std::uint8_t> Bytes;   // as on the wire
    // How each byte is shown, a LogMask per byte (base/ExchangeLog.h); bytes past its end are shown.
    std::span<const std::uint8_t> Mask;
    TDateTime Stamp;                       // the log line's time stamp
};

class ExchangeObserver {
public:
    virtual ~ExchangeObserver() = default;
    // Called right after the log line is written; the spans live only for the call.
    virtual void Logged(const LoggedBytes& logged) = 0;
    // Called as an exchange ends: an addressed one after its answer (if any) was logged, a group
    // request as soon as it has left.
    virtual void Ended(const ExchangeResult& /*result*/) {}
};

}  // namespace lumenor
