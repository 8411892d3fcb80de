#pragma once
// How one operation on a meter ended, for whoever called it: the command line's exit status, a
// round's table of meters and its summary read it instead of asking the session afterwards.
#include <cstdint>
#include <optional>
#include <string>

#include "link/Exchange.h"

namespace lumenor {

enum class OperationEnd : std::uint8_t {
    Done,           // the operation took its normal ending
    Refused,        // a field was refused before anything was sent (Field names it)
    AnsweredNo,     // the person answered a question No
    NoPort,         // the line did not open, or no port was chosen
    NoAnswer,       // a command was not answered in time, every try
    DeviceError,    // the meter refused a command with its error bits
    AccessRefused,  // the meter did not accept the password
    PortLost,       // the line went away during the operation
    Cancelled,      // the person pressed "Прервать"
    Failed,         // the operation's own ending (a file that could not be written, ...)
};

struct OperationResult {
    OperationEnd End = OperationEnd::Done;
    // The meter the requests went to, once the operation had resolved it.
    std::optional<MeterTarget> Target;
    // With Refused: the caption of the field refused, or why the operation could not start (a
    // report's folder that takes no file). With Failed: the operation's own words, where it gave
    // them (the round's table shows them).
    std::string Detail;

    explicit operator bool() const { return End == OperationEnd::Done; }
    // Whether the operation reached the line: nothing was sent when it ended before.
    bool ReachedLine() const {
        return End != OperationEnd::Refused && End != OperationEnd::AnsweredNo && End != OperationEnd::NoPort;
    }

    static OperationResult Ok() { return {}; }
    static OperationResult Ended(OperationEnd end, std::optional<MeterTarget> target = {}) {
        return {end, target, {}};
    }
    static OperationResult RefusedField(std::string caption) { return {OperationEnd::Refused, {}, std::move(caption)}; }
    static OperationResult Declined() { return {OperationEnd::AnsweredNo, {}, {}}; }
    static OperationResult FailedWith(std::string words = {}) { return {OperationEnd::Failed, {}, std::move(words)}; }
};

// What an exchange's failure makes of the operation it ended.
constexpr OperationEnd EndOf(ExchangeOutcome outcome) {
    switch (outcome) {
        case ExchangeOutcome::Done: return OperationEnd::Done;
        case ExchangeOutcome::NoAnswer: return OperationEnd::NoAnswer;
        case ExchangeOutcome::DeviceError: return OperationEnd::DeviceError;
        case ExchangeOutcome::PortLost:
        case ExchangeOutcome::NoPort: return OperationEnd::PortLost;
        case ExchangeOutcome::Cancelled: return OperationEnd::Cancelled;
    }
    return OperationEnd::Failed;
}

}  // namespace lumenor
